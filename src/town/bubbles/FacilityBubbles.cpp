/*
 * Sets what several town bubbles show, on top of the click handling they share through
 * WorldBubble. In the win streak's bubble, Refresh stores the state and switches the parts, Update
 * then rewrites the time left about once a second, and when none is left the bubble asks the game
 * logic for the state and refreshes itself. The codex, peddler and stray bubbles have no such
 * clock and change when their methods are called.
 */
#include "town/bubbles/FacilityBubbles.h"

#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {

QM_COMPONENT(WinStreakBubble);
QM_COMPONENT(CodexBubble);
QM_COMPONENT(FeedingStationBubble);
QM_COMPONENT(PeddlerBubble);
QM_COMPONENT(StrayFeedBubble);
QM_COMPONENT(MoleWorkshopBubble);
QM_COMPONENT(PaintWorkshopBubble);
QM_COMPONENT(CatBusBubble);

void WinStreakBubble::Bind(Fields& fields) {
    WorldBubble::Bind(fields);
    fields.Required("_readyButton", _readyButton);
    fields.Required("_activeButton", _activeButton);
    fields.Optional("_readyIconObject", _readyIconObject);
    fields.Optional("_activeIconObject", _activeIconObject);
    fields.Required("_remainingTimeText", _remainingTimeText);
}

// Both buttons feed the base's one click handler. OnDisable takes them off again, so that a bubble
// switched off and on does not handle a click twice.
void WinStreakBubble::OnEnable() {
    WorldBubble::OnEnable();
    AddClickListener(_readyButton);
    AddClickListener(_activeButton);
}

void WinStreakBubble::OnDisable() {
    WorldBubble::OnDisable();
    RemoveClickListener(_readyButton);
    RemoveClickListener(_activeButton);
}

void WinStreakBubble::Refresh(WinStreakState state) {
    // Stored first, since RefreshRemainingTime compares the game logic's state with it.
    _currentState = state;
    const bool isReady = state == WinStreakState::Ready;
    const bool isRunning = state == WinStreakState::Active;
    SetActive(_readyIconObject, isReady);
    SetActive(_readyButton, isReady);
    SetActive(_activeIconObject, isRunning);
    SetActive(_activeButton, isRunning);
    SetActive(_remainingTimeText, isRunning);
    Object().SetActive(isReady || isRunning);
    if (!isRunning) return;
    // Already past, so the next Update rewrites the text and counts its second from there.
    _nextTimeRefreshTime = 0;
    RefreshRemainingTime();
}

void WinStreakBubble::Update() {
    if (_currentState != WinStreakState::Active || Time::UnscaledNow() < _nextTimeRefreshTime) return;
    _nextTimeRefreshTime = Time::UnscaledNow() + 1;
    RefreshRemainingTime();
}

void WinStreakBubble::RefreshRemainingTime() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const TimeSpan remaining = GameLogic::WinStreak().GetActiveRemainingTime(*save);
    if (remaining <= TimeSpan()) {
        // _currentState is Active here, so a state that differs is not, and Refresh returns before
        // it would call this again. If the state is the same, the text is still written.
        if (const auto state = GameLogic::WinStreak().GetState(*save); state != _currentState) return Refresh(state);
    }
    _remainingTimeText->SetText(TimeFormatUtil::FormatRemainingTime(remaining));
}

void CodexBubble::Bind(Fields& fields) {
    WorldBubble::Bind(fields);
    fields.Required("_redDotContainer", _redDotContainer);
}

void CodexBubble::Bind() {
    _redDotContainer->ChangePath(CodexBookRedDotPath::CodexBook);
}

void PeddlerBubble::Bind(Fields& fields) {
    WorldBubble::Bind(fields);
    fields.Optional("_tutorialIndicatorObject", _tutorialIndicatorObject);
}

// The tutorial's state is read at the call, so the indicator stays as it is until the next one.
void PeddlerBubble::ApplyTutorialIndicator() {
    SetActive(_tutorialIndicatorObject, GameLogic::TutorialProgress().IsPeddlerResellTutorialActive());
}

void StrayFeedBubble::Bind(Fields& fields) {
    WorldBubble::Bind(fields);
    fields.Required("_feedIcon", _feedIcon);
    fields.Required("_catIcon", _catIcon);
}

void StrayFeedBubble::SetMode(BubbleMode mode) {
    SetActive(_feedIcon, mode == BubbleMode::Feed);
    SetActive(_catIcon, mode == BubbleMode::Cat);
}

}  // namespace qm
