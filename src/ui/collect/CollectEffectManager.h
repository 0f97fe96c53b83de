#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "engine/templates/Template.h"
#include "framework/core/MonoSingleton.h"
#include "ui/collect/CollectEffectTuning.h"

namespace qm {

class CollectEffectTarget;
class Graphic;
class UIRect;

/// What one caller may change about a flight.
struct CollectEffectOptions {
    float ScaleMultiplier = 1;
    /// Above 0, lowers the limit on the number of icons.
    int MaxSpawnCountOverride = 0;
    float SpeedMultiplier = 1;
    /// Runs once, when the first icon lands, or at once when nothing can fly. It may outlive its caller: capture
    /// handles.
    std::function<void()> OnArrived{};
    bool SuppressGainSfx = false;
    SpriteRef SpriteOverride{};
};

/// Shows what was just granted: its icons fly to the counter that holds it, or rise and fade where none is on screen.
/// It never changes an amount. Positions are screen pixels.
class CollectEffectManager final : public MonoSingleton<CollectEffectManager> {
public:
    using Callback = std::function<void()>;

    static bool IsFloatUpType(GameItemType type);
    /// Whether the amount is a number of days, which one icon stands for.
    static bool IsDurationAmountType(GameItemType type);

    /// These come before any target or icon that the kind has otherwise; none takes the override back.
    void RegisterTarget(GameItemType type, Handle<UIRect> target) { _targetOverrides[type] = std::move(target); }
    void RegisterSprite(GameItemType type, SpriteRef sprite) { _spriteOverrides[type] = std::move(sprite); }
    void RegisterTarget(Handle<CollectEffectTarget> target);
    void UnregisterTarget(const Handle<CollectEffectTarget>& target);
    bool HasCollectTarget(GameItemType type, int index = GameItem::NoIndex) const;

    /// From the middle of the screen.
    void PlayCollectEffect(const GameItem& reward) { PlayCollectEffect(reward, reward.Amount, SpriteRef()); }
    void PlayCollectEffect(const GameItem& reward, int amount, SpriteRef spriteOverride);
    void PlayCollectEffect(const GameItem& reward, Vec2 start, CollectEffectOptions options = {});
    /// Between two given points.
    void PlayCollectEffect(const GameItem& reward, int amount, Vec2 start, Vec2 target,
                           Handle<CollectEffectTarget> punchTarget = {}, CollectEffectOptions options = {});

    /// One icon, straight to its target and silently.
    void PlaySingleCollectEffect(GameItemType type, Vec2 start, bool applyScale, Callback onComplete = {});
    void PlaySingleCollectEffect(GameItemType type, Vec2 start, Vec2 target, bool applyScale, Callback onComplete = {});
    void PlaySingleCollectEffect(GameItemType type, Vec2 start, const Handle<UIRect>& target, bool applyScale,
                                 Callback onComplete = {});
    void PlaySingleCollectEffect(const GameItem& reward, Vec2 start, Vec2 target, bool applyScale,
                                 Callback onComplete = {});

    void PlayFloatUpEffect(const GameItem& reward);
    void PlayFloatUpEffect(const GameItem& reward, Vec2 start, SpriteRef spriteOverride = {});
    void PlayFloatUpText(std::string formattedText, Vec2 start);

    /// Whether any icon or label is still on its way.
    bool IsPlaying() const;

    /// Forgets every target and ends every effect, without its callback.
    void ResetForRestart();

private:
    /// A kind's icon and target, as the manager's scene gives them.
    struct RewardVisual {
        void Bind(Fields& fields);

        GameItemType Type = GameItemType::Coin;
        SpriteRef Sprite;
        Handle<UIRect> Target;
    };
    /// Idle icons, or idle labels.
    struct Pool {
        TemplateRef Prefab;
        int Capacity;
        std::deque<Handle<Graphic>> Idle{};
    };

    void Bind(Fields& fields) override;
    void OnAwake() override;
    /// The window stack, whose canvas holds the effects, is the last of its scene to wake.
    void OnStart() override { EnsureEffectRoot(); }

    bool EnsureEffectRoot();
    Handle<CollectEffectTarget> FindRegisteredTarget(GameItemType type, int index) const;
    std::optional<Vec2> FindTargetPosition(GameItemType type, int index) const;
    SpriteRef ResolveSprite(const GameItem& reward) const;

    int FlyingIconCount(const GameItem& reward, int amount, int maxSpawnCountOverride) const;
    float StartDelay(int icon, int count) const;
    void PopIn(const Handle<Graphic>& icon, float scale, float delay) const;
    Tween NewSequence(const Handle<Graphic>& graphic) const;
    void FlyHome(Tween flight, Handle<Graphic> icon, Vec2 from, Vec2 to, float speed, Callback onLanded);
    void FloatUp(Pool& pool, Handle<Graphic> graphic, float delay);

    Handle<Graphic> Take(Pool& pool, Vec2 position);
    Handle<Graphic> TakeIcon(SpriteRef sprite, Vec2 position);
    static void Release(Pool& pool, const Handle<Graphic>& graphic);

    CollectEffectTuning _tuning;
    Handle<UIRect> _effectRoot;
    SpriteRef _defaultSprite;
    std::vector<RewardVisual> _rewardVisuals;
    Pool _pool{nullptr, 64};
    Pool _textPool{nullptr, 8};

    std::map<GameItemType, SpriteRef> _spriteOverrides;
    std::map<GameItemType, Handle<UIRect>> _targetOverrides;
    std::vector<Handle<CollectEffectTarget>> _registeredTargets;
};

}  // namespace qm
