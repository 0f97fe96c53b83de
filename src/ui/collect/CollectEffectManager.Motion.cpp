/*
 * Animates rewards as pooled icons in the effect root's local space. The main effect bursts
 * several icons around a start point and then flies each home to a target; the single effect sends
 * one icon straight there; the float-up effects rise and fade in place and need no target. Public
 * overloads narrow down to one worker for each kind, which takes icons from the pool, builds a
 * sequence for each and gives the icon back when it completes. FlyHome is the shared last leg of
 * the burst and single effects.
 */
#include <algorithm>
#include <numbers>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/view/Screen.h"
#include "engine/text/Label.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/collect/CollectEffectTarget.h"

namespace qm {
namespace {

// Floor for the speed and scale multipliers. Delays are divided by the speed, so a multiplier of 0
// would otherwise divide by zero.
constexpr float SmallestMultiplier = 0.01f;

// The square root spreads the points evenly over the area. A random value of 0.25 gives half the
// radius, so a quarter of the points fall in the inner half, which is also a quarter of the disc;
// without the root they would crowd the centre.
Vec2 RandomPointInDisc(float radius) {
    const float angle = Random::Shared().Range(0.f, 2 * std::numbers::pi_v<float>);
    return Vec2(std::cos(angle), std::sin(angle)) * std::sqrt(Random::Shared().Value()) * radius;
}

/// No speed means a jump.
float TravelTime(Vec2 from, Vec2 to, float speed) {
    return speed > 0 ? glm::distance(from, to) / speed : 0;
}

const char* GainSfxKey(GameItemType type) {
    const bool isMoney = type == GameItemType::Coin || type == GameItemType::Gem;
    return isMoney ? "UI/sfx_ui_heart_get" : "UI/sfx_ui_button_click_ok";
}

void CallIfSet(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

void CollectEffectManager::PlayCollectEffect(const GameItem& reward, int amount, SpriteRef spriteOverride) {
    const auto target = FindTargetPosition(reward.Type, reward.Index);
    if (!target) return PlayFloatUpEffect(reward, Screen::Center(), std::move(spriteOverride));
    PlayCollectEffect(reward, amount, Screen::Center(), *target, FindRegisteredTarget(reward.Type, reward.Index),
                      {.SpriteOverride = std::move(spriteOverride)});
}

void CollectEffectManager::PlayCollectEffect(const GameItem& reward, Vec2 start, CollectEffectOptions options) {
    // Position and punch target are looked up separately, and the landing code tests the punch
    // target, so a position alone is enough to fly to.
    if (const auto target = FindTargetPosition(reward.Type, reward.Index)) {
        const auto punchTarget = FindRegisteredTarget(reward.Type, reward.Index);
        return PlayCollectEffect(reward, reward.Amount, start, *target, punchTarget, std::move(options));
    }
    PlayFloatUpEffect(reward, start, options.SpriteOverride);
    // Without a target nothing lands, so the callback runs at once and does not wait for the
    // float-up to finish.
    CallIfSet(options.OnArrived);
}

void CollectEffectManager::PlayCollectEffect(const GameItem& reward, int amount, Vec2 start, Vec2 target,
                                             Handle<CollectEffectTarget> punchTarget, CollectEffectOptions options) {
    if (amount < 1) return;
    if (!options.SuppressGainSfx) PlaySfx(GainSfxKey(reward.Type));
    const int count = FlyingIconCount(reward, amount, options.MaxSpawnCountOverride);
    // With no root or no icons to fly, the callback still runs, so that whoever waits for the
    // arrival can go on.
    if (!EnsureEffectRoot() || count < 1) return CallIfSet(options.OnArrived);

    const Vec2 from = _effectRoot->ScreenToLocal(start);
    const Vec2 to = _effectRoot->ScreenToLocal(target);
    const float speed = std::max(options.SpeedMultiplier, SmallestMultiplier);
    const float scale = std::max(options.ScaleMultiplier, SmallestMultiplier);
    const SpriteRef sprite = options.SpriteOverride ? options.SpriteOverride : ResolveSprite(reward);
    // Each icon's sequence gets its own copy of this lambda, but the copies share one callback
    // through the pointer. The first icon to land takes it out and leaves null behind, so with
    // five icons the target punches five times and OnArrived runs once.
    const auto onLanded = [punchTarget, onFirst = std::make_shared<Callback>(std::move(options.OnArrived))] {
        if (punchTarget) punchTarget->PlayPunch();
        CallIfSet(std::exchange(*onFirst, nullptr));
    };

    for (int i = 0; i < count; ++i) {
        const Handle<Graphic> icon = TakeIcon(sprite, from);
        const Vec2 burstPoint = from + RandomPointInDisc(_tuning.BurstRadius);
        const float burstTime = TravelTime(from, burstPoint, _tuning.BurstSpeed * speed);
        // The speed multiplier shortens the waits as well as the flights: at 2, a delay of 0.3 s
        // becomes 0.15 s. The pop-in and the burst share this delay, so an icon grows as it sets
        // off.
        const float delay = StartDelay(i, count) / speed;
        PopIn(icon, scale * Random::Shared().Range(_tuning.MinScale, _tuning.MaxScale), delay);
        const Tween flight = NewSequence(icon).AppendInterval(delay).Append(
            Tween::AnchoredMove(icon, burstPoint, burstTime).SetEase(_tuning.BurstEase));
        FlyHome(flight, icon, burstPoint, to, speed, onLanded);
    }
}

void CollectEffectManager::PlaySingleCollectEffect(GameItemType type, Vec2 start, bool applyScale,
                                                   Callback onComplete) {
    // With no target the icon heads for its own start: the flight takes no time, but the linger
    // still passes before onComplete runs.
    const Vec2 target = FindTargetPosition(type, GameItem::NoIndex).value_or(start);
    PlaySingleCollectEffect(type, start, target, applyScale, std::move(onComplete));
}

void CollectEffectManager::PlaySingleCollectEffect(GameItemType type, Vec2 start, Vec2 target, bool applyScale,
                                                   Callback onComplete) {
    PlaySingleCollectEffect(GameItem{type, 1}, start, target, applyScale, std::move(onComplete));
}

void CollectEffectManager::PlaySingleCollectEffect(GameItemType type, Vec2 start, const Handle<UIRect>& target,
                                                   bool applyScale, Callback onComplete) {
    // An empty rect falls back to the lookup by type, so a caller can pass a handle whose object
    // may be gone.
    if (!target) return PlaySingleCollectEffect(type, start, applyScale, std::move(onComplete));
    PlaySingleCollectEffect(type, start, target->ScreenBounds().Center(), applyScale, std::move(onComplete));
}

void CollectEffectManager::PlaySingleCollectEffect(const GameItem& reward, Vec2 start, Vec2 target, bool applyScale,
                                                   Callback onComplete) {
    if (!EnsureEffectRoot()) return CallIfSet(onComplete);
    const Vec2 from = _effectRoot->ScreenToLocal(start);
    const Handle<Graphic> icon = TakeIcon(ResolveSprite(reward), from);
    const float scale = Random::Shared().Range(_tuning.MinScale, _tuning.MaxScale);
    // Without the pop-in the icon gets its final size at once.
    applyScale ? PopIn(icon, scale, 0) : icon->Object().SetLocalScale(scale);

    const auto onLanded = [punchTarget = FindRegisteredTarget(reward.Type, reward.Index), onComplete] {
        if (punchTarget) punchTarget->PlayPunch();
        CallIfSet(onComplete);
    };
    // The empty sequence skips the burst, leaving only the linger and the flight home, at normal
    // speed.
    FlyHome(NewSequence(icon), icon, from, _effectRoot->ScreenToLocal(target), 1, onLanded);
}

void CollectEffectManager::PlayFloatUpEffect(const GameItem& reward) {
    PlayFloatUpEffect(reward, Screen::Center());
}

void CollectEffectManager::PlayFloatUpEffect(const GameItem& reward, Vec2 start, SpriteRef spriteOverride) {
    if (!EnsureEffectRoot()) return;
    // A duration or an amount below 1 still shows one icon. Otherwise an amount of 5 with a
    // maximum of 3 gives three, each starting one spawn interval after the last.
    const bool isSingle = IsDurationAmountType(reward.Type) || reward.Amount < 1;
    const int count = isSingle ? 1 : std::min(reward.Amount, _tuning.FloatUpMaxCount);
    const SpriteRef sprite = spriteOverride ? spriteOverride : ResolveSprite(reward);
    for (int i = 0; i < count; ++i) {
        FloatUp(_pool, TakeIcon(sprite, _effectRoot->ScreenToLocal(start)), _tuning.FloatUpSpawnInterval * i);
    }
}

void CollectEffectManager::PlayFloatUpText(std::string formattedText, Vec2 start) {
    if (formattedText.empty()) return;
    // The prefab is tested before anything is taken from the text pool, since it is wired by hand
    // in a scene and may be absent.
    if (!_textPool.Prefab) {
        return Log::Warning(
            "[CollectEffectManager] _floatUpTextPrefab이 배선되지 않아 페이드업 텍스트를 재생할 수 없습니다. (Manager "
            "씬 배선 필요)");
    }
    if (!EnsureEffectRoot()) return;
    const Handle<Graphic> label = Take(_textPool, _effectRoot->ScreenToLocal(start));
    label.As<Label>()->SetText(std::move(formattedText));
    FloatUp(_textPool, label, 0);
}

// The smallest limit wins: an amount of 20 with a maximum of 12 gives 12 icons, and an override of
// 5 brings that to 5. An override can lower the maximum but not raise it; 0 or less means none.
int CollectEffectManager::FlyingIconCount(const GameItem& reward, int amount, int maxSpawnCountOverride) const {
    if (IsDurationAmountType(reward.Type)) return 1;
    return std::min({amount, _tuning.MaxSpawnCount, maxSpawnCountOverride > 0 ? maxSpawnCountOverride : amount});
}

// Spreads the starts evenly over the span and adds jitter. With five icons and a span of 0.4 s the
// shares are 0, 0.1, 0.2, 0.3 and 0.4, and the clamp keeps the jitter from pushing the last past
// 0.4. A lone icon takes the jitter alone, which also avoids dividing by count - 1 when that is 0.
float CollectEffectManager::StartDelay(int icon, int count) const {
    const float jitter = Random::Shared().Range(_tuning.MinDelay, _tuning.MaxDelay);
    const float span = _tuning.BurstSpawnDuration;
    return count < 2 || span <= 0 ? jitter : Clamp(jitter + span * icon / (count - 1), 0.f, span);
}

void CollectEffectManager::PopIn(const Handle<Graphic>& icon, float scale, float delay) const {
    if (_tuning.SpawnScaleDuration <= 0) return icon->Object().SetLocalScale(scale);
    Tween::Scale(icon, scale, _tuning.SpawnScaleDuration).SetEase(_tuning.SpawnScaleEase).SetDelay(delay).SetUnscaled();
}

Tween CollectEffectManager::NewSequence(const Handle<Graphic>& graphic) const {
    return Tween::Sequence(graphic).SetOwner(this).SetUnscaled();
}

// Appends to whatever the flight already holds, so from must be the point where that part ends, or
// the travel time will not fit the distance. A distance of 600 at a homing speed of 1200 and a
// multiplier of 2 takes 0.25 s.
void CollectEffectManager::FlyHome(Tween flight, Handle<Graphic> icon, Vec2 from, Vec2 to, float speed,
                                   Callback onLanded) {
    const float homingTime = TravelTime(from, to, _tuning.HomingSpeed * speed);
    flight.AppendInterval(_tuning.LingerDuration / speed)
        .Append(Tween::AnchoredMove(icon, to, homingTime).SetEase(_tuning.HomingEase))
        .OnComplete([this, icon, onLanded] {
            // The icon goes back to the pool before the callback runs, so an effect started from
            // the callback can already reuse it.
            Release(_pool, icon);
            onLanded();
        });
}

// Insert places the tweens at fixed times, so growing and rising run together and the fade joins
// after its own delay. The pool is captured by reference and must outlive the sequence; the
// callers pass the manager's own pools. It must also be the pool that the graphic was taken from.
void CollectEffectManager::FloatUp(Pool& pool, Handle<Graphic> graphic, float delay) {
    const Vec2 top = graphic->Rect().AnchoredPosition() + Vec2(0, _tuning.FloatUpDistance);
    NewSequence(graphic)
        .Insert(delay, Tween::Scale(graphic, 1, _tuning.FloatUpAppearDuration).SetEase(_tuning.FloatUpAppearEase))
        .Insert(delay, Tween::AnchoredMove(graphic, top, _tuning.FloatUpMoveDuration).SetEase(_tuning.FloatUpMoveEase))
        .Insert(delay + _tuning.FloatUpFadeDelay, Tween::Fade(graphic, 0, _tuning.FloatUpFadeDuration))
        .OnComplete([&pool, graphic] { Release(pool, graphic); });
}

}  // namespace qm
