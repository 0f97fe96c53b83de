#pragma once

#include <optional>

#include "data/types/GameItem.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace qm {

class UIRect;
class UIWindow;

/// Marks the counter that collected items of one kind fly to, for as long as it is enabled and its window shows.
class CollectEffectTarget final : public Component {
public:
    GameItemType RewardType() const { return _rewardType; }
    void SetRewardType(GameItemType type) { _rewardType = type; }
    /// `GameItem::NoIndex` takes every item of the kind.
    int RewardIndex() const { return _rewardIndex; }
    void SetRewardIndex(int index) { _rewardIndex = index; }
    bool Accepts(GameItemType type, int index) const;

    /// What the items land on: its own rectangle unless the template names another.
    Handle<UIRect> TargetTransform() const;
    Handle<UIWindow> Window() const;
    Vec2 GetTargetScreenPosition() const;

    /// Restarts from the resting scale, so a stream of landings cannot make it grow.
    void PlayPunch();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    void StopPunch();

    GameItemType _rewardType = GameItemType::Coin;
    int _rewardIndex = GameItem::NoIndex;
    Handle<UIRect> _targetTransform;
    /// From the target's centre.
    Vec2 _targetLocalOffset{0};
    Vec3 _punchScale{0.2f, 0.2f, 0};
    float _punchDuration = 0.25f;
    int _punchVibrato = 6;
    float _punchElasticity = 0.5f;

    Tween _punchTweener;
    std::optional<Vec3> _originalScale;
};

}  // namespace qm
