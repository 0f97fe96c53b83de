/*
 * Fills two kinds of event cell from data handed in by their owner: a stage's reward, and the
 * bonus quest with its claim button. Both have two Bind methods, one for the template's fields and
 * one for the content shown. Widgets are optional, so each is checked before it is used directly.
 * The quest cell keeps only the claim callback and whether a claim is due, and a click relies on
 * those two until the next content arrives.
 */
#include "events/frame/windows/LiveOpsEventCells.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/cells/LiveOpsRotationRewardCellBinder.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(LiveOpsEventRewardCell);
QM_COMPONENT(LiveOpsBonusQuestCell);

// A stage's reward.

void LiveOpsEventRewardCell::Bind(Fields& fields) {
    fields.Optional("_gameItemCell", _gameItemCell);
    fields.Optional("_stageText", _stageText);
    fields.Optional("_acquiredObject", _acquiredObject);
    fields.Optional("_lastRewardEffect", _lastRewardEffect);
    fields.Value("_currentStageColor", _currentStageColor);
    fields.Value("_notCurrentStageColor", _notCurrentStageColor);
}

void LiveOpsEventRewardCell::Bind(int stage, const GameItem& reward, std::string_view stageLabelOverride) {
    _stage = stage;
    _reward = reward;
    if (_gameItemCell) {
        // An amount below 1 leaves the text empty instead of showing "0".
        const std::string amount = reward.Amount < 1 ? "" : fmt::format("{}", reward.Amount);
        LiveOpsRotationRewardCellBinder::Bind(*_gameItemCell, reward, amount);
    }
    if (_stageText) {
        _stageText->SetText(!stageLabelOverride.empty() ? std::string(stageLabelOverride)
                                                        : Localize("UI/LiveOpsEvent/1/StageLabel", {{"VALUE", stage}}));
    }
    ApplyStageColor();
}

// Collecting hides the stage label unless keepStageText asks for both, and the acquired mark
// follows isAcquired alone.
void LiveOpsEventRewardCell::SetAcquired(bool isAcquired, bool keepStageText) {
    SetActive(_stageText, !isAcquired || keepStageText);
    SetActive(_acquiredObject, isAcquired);
    ApplyStageColor();
}

void LiveOpsEventRewardCell::SetCurrent(bool isCurrent) {
    _isCurrent = isCurrent;
    ApplyStageColor();
}

void LiveOpsEventRewardCell::SetLastReward(bool isLastReward) {
    if (_lastRewardEffect) _lastRewardEffect->SetEnabled(isLastReward);
}

void LiveOpsEventRewardCell::ApplyStageColor() {
    // With the override switched off the label is left untouched, so a colour set elsewhere
    // survives later state changes.
    if (_stageText && _applyStageTextColor)
        _stageText->SetColor(_isCurrent ? _currentStageColor : _notCurrentStageColor);
}

// The bonus quest.

void LiveOpsBonusQuestCell::Bind(Fields& fields) {
    fields.Optional("_titleText", _titleText);
    fields.Optional("_progressObject", _progressObject);
    fields.Optional("_progressBar", _progressBar);
    fields.Optional("_progressText", _progressText);
    fields.Optional("_statusText", _statusText);
    fields.Optional("_lockedObject", _lockedObject);
    fields.Optional("_lockedText", _lockedText);
    fields.Optional("_rewardCell", _rewardCell);
    fields.Optional("_claimableObject", _claimableObject);
    fields.Optional("_claimedObject", _claimedObject);
    fields.Optional("_claimButton", _claimButton);
}

void LiveOpsBonusQuestCell::OnLoaded() {
    if (_claimButton) _claimButton->OnClick.Subscribe(this, &LiveOpsBonusQuestCell::HandleClaimClicked);
}

void LiveOpsBonusQuestCell::OnDestroy() {
    if (_claimButton) _claimButton->OnClick.Unsubscribe(this);
    // Dropping the callback also releases whatever it captured.
    _onClaimClicked = nullptr;
}

void LiveOpsBonusQuestCell::Bind(const Content& content, std::function<void()> onClaim) {
    const State state = content.QuestState;
    _onClaimClicked = std::move(onClaim);
    // Kept for the click handler, which checks it again rather than trusting the button's state.
    _isClaimableNow = state == State::Claimable;

    if (_titleText) {
        _titleText->SetText(fmt::format("{} ({}/{})", content.QuestTitle, content.ClaimedCount, content.ClaimLimit));
    }
    if (_lockedText) _lockedText->SetText(content.LockedTitle);

    // The two finished states show no progress, only the claimed mark and a status when there is
    // one.
    const bool showsProgress = state == State::Locked || state == State::InProgress || state == State::Claimable;
    SetActive(_progressObject, showsProgress);
    if (_progressBar) {
        // A target below 1 gives an empty bar and avoids dividing by zero. Otherwise 3 of 12 gives
        // 0.25, and 15 of 12 is held at 1.
        const float ratio =
            content.TargetAmount < 1
                ? 0.f
                : std::clamp(static_cast<float>(content.ProgressAmount) / static_cast<float>(content.TargetAmount), 0.f,
                             1.f);
        // Set without notifying, since this is a display update and not the player's input.
        _progressBar->SetValueWithoutNotify(ratio);
    }
    if (_progressText) _progressText->SetText(fmt::format("{}/{}", content.ProgressAmount, content.TargetAmount));

    const bool isOver = state == State::CycleExhausted || state == State::Finished;
    // An empty status stays hidden, and RefreshStatusText then leaves it alone until the next
    // Bind.
    SetActive(_statusText, isOver && !content.StatusText.empty());
    if (_statusText) _statusText->SetText(content.StatusText);

    SetActive(_lockedObject, state == State::Locked);
    SetActive(_claimableObject, state == State::Claimable);
    SetActive(_claimedObject, isOver);
    if (_claimButton) _claimButton->SetInteractable(_isClaimableNow);

    // The reward comes last because the early returns from here on skip nothing else.
    if (!_rewardCell) return;
    const GameItem& reward = content.Reward;
    SetActive(_rewardCell, reward.Amount >= 1);
    if (reward.Amount < 1) return;
    _rewardCell->Setup(GameItemLogic::GetSprite(reward.Type, reward.Index), "", reward.Type, reward.Index);
    // The preview is set both ways, so a cell bound again after unlocking does not keep the locked
    // setting.
    if (state == State::Locked) {
        _rewardCell->DisableJustPreviewOnClick();
    } else {
        _rewardCell->EnableJustPreviewOnClick(reward);
    }
}

void LiveOpsBonusQuestCell::RefreshStatusText(std::string_view statusText) {
    if (_statusText && _statusText->Object().IsActiveSelf()) _statusText->SetText(std::string(statusText));
}

void LiveOpsBonusQuestCell::HandleClaimClicked() {
    if (_isClaimableNow && _onClaimClicked) _onClaimClicked();
}

}  // namespace qm
