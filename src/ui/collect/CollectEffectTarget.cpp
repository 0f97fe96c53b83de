/*
 * Ties a counter on screen to the item kind it receives. Enabling the component registers it with
 * CollectEffectManager and disabling it takes it out again; in between, the manager asks it what
 * it accepts, which window it belongs to and where icons should land.
 */
#include "ui/collect/CollectEffectTarget.h"

#include "engine/canvas/UIRect.h"
#include "engine/scene/Fields.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {

QM_COMPONENT(CollectEffectTarget);

bool CollectEffectTarget::Accepts(GameItemType type, int index) const {
    // With _rewardIndex 3, index 3 is accepted and 4 is not; with NoIndex both are.
    return type == _rewardType && (_rewardIndex == GameItem::NoIndex || _rewardIndex == index);
}

Handle<UIRect> CollectEffectTarget::TargetTransform() const {
    return _targetTransform ? _targetTransform : GetComponent<UIRect>();
}

Handle<UIWindow> CollectEffectTarget::Window() const {
    // Inactive parents are searched too, so a hidden window is still found and the caller can test
    // its visibility.
    return Object().GetComponentInParent<UIWindow>(Inactive::Include);
}

Vec2 CollectEffectTarget::GetTargetScreenPosition() const {
    const auto target = TargetTransform();
    return target ? target->LocalToScreen(target->LocalRect().Center() + _targetLocalOffset) : Vec2(0);
}

void CollectEffectTarget::PlayPunch() {
    const auto target = TargetTransform();
    if (!target) return;
    StopPunch();
    // Stored at the first punch only, before any punch has altered it. Every later stop returns to
    // this value, so a scale set elsewhere in the meantime is lost.
    if (!_originalScale) _originalScale = target->Object().LocalScale();
    _punchTweener =
        Tween::PunchScale(target, _punchScale, _punchDuration, _punchVibrato, _punchElasticity).SetUnscaled();
}

void CollectEffectTarget::Bind(Fields& fields) {
    fields.Value("_rewardType", _rewardType);
    fields.Value("_rewardIndex", _rewardIndex);
    fields.Optional("_targetTransform", _targetTransform);
    fields.Value("_targetLocalOffset", _targetLocalOffset);
    fields.Value("_punchScale", _punchScale);
    fields.Value("_punchDuration", _punchDuration);
    fields.Value("_punchVibrato", _punchVibrato);
    fields.Value("_punchElasticity", _punchElasticity);
}

void CollectEffectTarget::OnEnable() {
    if (CollectEffectManager::HasInstance()) CollectEffectManager::Instance()->RegisterTarget(this);
}

void CollectEffectTarget::OnDisable() {
    if (CollectEffectManager::HasInstance()) CollectEffectManager::Instance()->UnregisterTarget(this);
    // Ends a punch halfway, so the counter is not left enlarged when it is enabled again.
    StopPunch();
}

void CollectEffectTarget::StopPunch() {
    _punchTweener.Kill();
    if (const auto target = TargetTransform(); target && _originalScale)
        target->Object().SetLocalScale(*_originalScale);
}

}  // namespace qm
