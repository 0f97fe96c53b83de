/*
 * Shows three pieces of a mission board: a mission's row, a stage's box with its slots, and a
 * stage's tab. Each first picks up its widgets by name in Bind(Fields&) and is then filled through
 * a second Bind and its setters. The row works out for itself whether it can be claimed, while the
 * box and the tab show the state they are given. Taps on a row or a tab go back to the owner
 * through callbacks.
 */
#include "events/missionboard/windows/MissionBoardCells.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ui/cells/GameItemCell.h"
#include "ui/cells/LiveOpsRotationRewardCellBinder.h"

namespace qm {

QM_COMPONENT(MissionBoardMissionCell);
QM_COMPONENT(MissionBoardStageBox);
QM_COMPONENT(MissionBoardStageTab);

namespace {

constexpr int PunchVibrato = 6;
constexpr float PunchElasticity = 0.5f;

void ShowSprite(const Handle<Image>& image, const SpriteRef& sprite, bool isEnabled) {
    if (!image) return;
    image->SetSprite(sprite);
    // A missing sprite disables the image even when isEnabled is true.
    image->SetEnabled(sprite && isEnabled);
}

}  // namespace

// A mission's row.

void MissionBoardMissionCell::Bind(Fields& fields) {
    LiveOpsMissionCell::Bind(fields);
    fields.Optional("_rewardIcon", _rewardIcon);
    // The second name is a fallback, tried only when the first bound nothing, so it cannot replace
    // an icon already found.
    if (!_rewardIcon) fields.Optional("_fishRewardIcon", _rewardIcon);
    fields.Optional("_claimableRewardIcon", _claimableRewardIcon);
    if (!_claimableRewardIcon) fields.Optional("_claimableFishRewardIcon", _claimableRewardIcon);
    fields.Optional("_claimedObject", _claimedObject);
}

Handle<UIRect> MissionBoardMissionCell::RewardIconRect() const {
    return _rewardIcon ? _rewardIcon->GetComponent<UIRect>() : nullptr;
}

void MissionBoardMissionCell::Bind(const Content& content, Callback onClaim, Callback onShortcut) {
    // A claimed or locked row offers neither a claim nor a shortcut. A locked mission at 5 of 5
    // therefore still cannot be claimed.
    const bool isOpen = !content.IsClaimed && !content.IsLocked;
    BindRow({.MissionIndex = content.MissionIndex,
             .Title = content.Title,
             .CurrentAmount = content.CurrentAmount,
             .TargetAmount = content.TargetAmount,
             .IsClaimable = isOpen && content.CurrentAmount >= content.TargetAmount,
             .IsShortcut = isOpen && content.IsShortcutInteractable},
            std::move(onClaim), std::move(onShortcut));
    ShowSprite(_missionIcon, content.MissionIcon, true);
    // This icon goes away once the mission is claimed; the claimable one keeps its sprite enabled
    // in every state.
    ShowSprite(_rewardIcon, content.RewardSprite, !content.IsClaimed);
    ShowSprite(_claimableRewardIcon, content.RewardSprite, true);
    SetActive(_claimedObject, content.IsClaimed);
}

// Lasts only until the next Bind, which sets both icons again from the content.
void MissionBoardMissionCell::SetRewardIconVisible(bool isVisible) {
    if (_rewardIcon) _rewardIcon->SetEnabled(isVisible);
    if (_claimableRewardIcon) _claimableRewardIcon->SetEnabled(isVisible);
}

// A stage's box.

void MissionBoardStageBox::Bind(Fields& fields) {
    fields.Optional("_boxRect", _boxRect);
    fields.Optional("_slots", _slots);
    fields.Optional("_slotFrames", _slotFrames);
    fields.Optional("_rewardCell", _rewardCell);
    fields.Optional("_claimedObject", _claimedObject);
}

bool MissionBoardStageBox::IsSlotActive(int slotIndex) const {
    // An index out of range or an empty slot counts as inactive, so callers need no range check of
    // their own.
    return slotIndex >= 0 && slotIndex < SlotCount() && _slots[slotIndex] && _slots[slotIndex]->IsActiveSelf();
}

void MissionBoardStageBox::Bind(int stage, const GameItem& stageReward) {
    _stage = stage;
    _reward = stageReward;
    if (_rewardCell) {
        // An amount of 0 or less passes an empty text instead of a number.
        LiveOpsRotationRewardCellBinder::Bind(*_rewardCell, stageReward,
                                              stageReward.Amount > 0 ? fmt::format("{}", stageReward.Amount) : "");
    }
    // Every slot starts off, so RefreshSlots has to follow for claimed missions to show.
    for (const auto& slot : _slots) SetActive(slot, false);
}

void MissionBoardStageBox::RefreshSlots(int claimedCount) {
    // Slots fill from index 0 by number, not by which missions were claimed: with a count of 2 and
    // 4 slots, 0 and 1 are on while 2 and 3 are off. A count above the number of slots turns them
    // all on.
    for (int slot = 0; slot < SlotCount(); ++slot) SetActive(_slots[slot], slot < claimedCount);
}

void MissionBoardStageBox::SetClaimed(bool isClaimed) {
    SetActive(_claimedObject, isClaimed);
}

void MissionBoardStageBox::SetSlotActive(int slotIndex, bool isActive) {
    if (slotIndex >= 0 && slotIndex < SlotCount()) SetActive(_slots[slotIndex], isActive);
}

void MissionBoardStageBox::SetSlotCount(int count) {
    // Frames show how many places the stage has, while RefreshSlots shows how many of them are
    // filled. A count above the number of frames adds none.
    for (int slot = 0; slot < std::ssize(_slotFrames); ++slot) SetActive(_slotFrames[slot], slot < count);
}

void MissionBoardStageBox::PlayPunch(float punchScale, Seconds punchDuration) {
    if (punchScale <= 1 || !_boxRect) return;
    // The tween is given the change in scale, not the final scale: a punchScale of 1.2 is passed
    // as 0.2. That is why values of 1 or less return above.
    Tween::PunchScale(_boxRect->Object(), punchScale - 1, punchDuration, PunchVibrato, PunchElasticity).SetUnscaled();
}

Vec2 MissionBoardStageBox::GetScreenPosition() const {
    // Without a box rect the result is (0, 0), which the caller cannot tell from a real position
    // there.
    return _boxRect ? _boxRect->LocalToScreen(_boxRect->LocalRect().Center()) : Vec2(0);
}

void MissionBoardStageBox::KillTweens() {
    if (!_boxRect) return;
    Tween::KillAll(_boxRect->Object());
    // A punch stopped midway could leave the box larger or smaller than normal, so the scale is
    // put back to 1.
    _boxRect->Object().SetLocalScale(1);
}

// A tab.

void MissionBoardStageTab::Bind(Fields& fields) {
    fields.Optional("_button", _button);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_selectedObject", _selectedObject);
    fields.Optional("_clearedObject", _clearedObject);
}

void MissionBoardStageTab::OnLoaded() {
    if (_button)
        _button->OnClick.Subscribe(this, [this] {
            // The stage and the callback are read when the tap comes, so the one subscription made
            // in OnLoaded serves every later Bind.
            if (_onClicked) _onClicked(_stage);
        });
}

void MissionBoardStageTab::OnDestroy() {
    if (_button) _button->OnClick.Unsubscribe(this);
    _onClicked = nullptr;
}

bool MissionBoardStageTab::IsSelected() const {
    // The object's active state is the only record of the selection. Without a _selectedObject the
    // answer is false, whatever SetSelected was given.
    return _selectedObject && _selectedObject->IsActiveSelf();
}

void MissionBoardStageTab::Bind(int stage, std::string title, Callback onClicked) {
    _stage = stage;
    _onClicked = std::move(onClicked);
    if (_titleText) _titleText->SetText(std::move(title));
}

void MissionBoardStageTab::SetSelected(bool isSelected) {
    SetActive(_selectedObject, isSelected);
}

void MissionBoardStageTab::SetCleared(bool isCleared) {
    SetActive(_clearedObject, isCleared);
}

void MissionBoardStageTab::SetInteractable(bool isInteractable) {
    if (_button) _button->SetInteractable(isInteractable);
}

}  // namespace qm
