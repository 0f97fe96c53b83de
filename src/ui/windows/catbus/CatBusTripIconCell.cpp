/*
 * Shows one bus slot as an icon that follows the slot's state, and passes a click on with the
 * slot's index. Bind stores the index and state and redraws everything, and its first call also
 * subscribes to the button. Until an index is bound it is -1, and a click raises nothing.
 */
#include "ui/windows/catbus/CatBusTripIconCell.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/tween/TweenAnimation.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/windows/catbus/CatBusTripCells.h"

namespace qm {

QM_COMPONENT(CatBusTripIconCell);

void CatBusTripIconCell::Bind(Fields& fields) {
    fields.Optional("_idleIconRoot", _idleIconRoot);
    // The one icon that must be wired, because the other two states fall back on it.
    fields.Required("_runningIconRoot", _runningIconRoot);
    fields.Optional("_arrivedIconRoot", _arrivedIconRoot);
    fields.Optional("_statusText", _statusText);
    fields.Optional("_statusBackgroundImage", _statusBackgroundImage);
    fields.Value("_idleStatusColor", _idleStatusColor);
    fields.Value("_runningStatusColor", _runningStatusColor);
    fields.Value("_arrivedStatusColor", _arrivedStatusColor);
    fields.Optional("_shakeAnimation", _shakeAnimation);
    fields.Optional("_redDotContainer", _redDotContainer);
    fields.Required("_button", _button);
}

void CatBusTripIconCell::Bind(int slotIndex, CatBusSlotState state) {
    using enum CatBusSlotState;
    if (!std::exchange(_isListenerRegistered, true))
        _button->OnClick.Subscribe(this, &CatBusTripIconCell::HandleClicked);
    _slotIndex = slotIndex;
    _boundState = state;
    // The dot is lit by the bus's badge service; the cell only says which slot's it is.
    if (_redDotContainer) _redDotContainer->ChangePath(CatBusRedDotPath::MakeBusSlotPath(slotIndex));

    // A state whose optional icon isn't wired shows the running icon, so exactly one icon is on in
    // each state. An arrived bus without its own root keeps the running picture, while label and
    // colour still say arrived.
    const bool showsIdle = state == Idle && _idleIconRoot;
    const bool showsArrived = state == Arrived && _arrivedIconRoot;
    SetActive(_idleIconRoot, showsIdle);
    SetActive(_arrivedIconRoot, showsArrived);
    SetActive(_runningIconRoot, !showsIdle && !showsArrived);
    if (_statusText) _statusText->SetText(CatBusTripCells::StatusLabel(state));
    if (_statusBackgroundImage)
        _statusBackgroundImage->SetColor(state == Arrived   ? _arrivedStatusColor
                                         : state == Running ? _runningStatusColor
                                                            : _idleStatusColor);
    CatBusUiUtil::SetBusShaking(_shakeAnimation, state == Running);
}

void CatBusTripIconCell::PlayDepartPunch() {
    // The old punch is ended and the scale put back to 1 first, so a second departure soon after
    // the first doesn't start from a half-way size.
    _departPunchTween.Kill(true);
    Object().SetLocalScale(Vec3(1));
    _departPunchTween = Tween::PunchScale(Object(), DepartPunchScaleAmount, DepartPunchDurationSeconds,
                                          DepartPunchVibrato, DepartPunchElasticity)
                            .SetUnscaled();
}

void CatBusTripIconCell::SetInteractable(bool interactable) {
    _button->SetInteractable(interactable);
}

void CatBusTripIconCell::HandleClicked() {
    if (_slotIndex >= 0) OnClicked.Raise(_slotIndex);
}

void CatBusTripIconCell::OnDestroy() {
    if (_isListenerRegistered && _button) _button->OnClick.Unsubscribe(this);
    // The tween scales this object, so it must not outlive it.
    _departPunchTween.Kill();
    OnClicked.Clear();
}

}  // namespace qm
