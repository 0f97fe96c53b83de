/*
 * Fills one friend-list row from a relation state and an optional display record, and turns its
 * button clicks into the callbacks it was given. Setup stores the callbacks and the state, then
 * runs the Apply methods, some of which read that stored state to choose what shows. The click
 * handlers only forward to the callbacks, so the row itself changes no friend data. For a mutual
 * friend the dismiss button is hidden, and the same dismiss callback is reached through the bubble
 * of the "more" button.
 */
#include "ui/windows/friends/FriendCell.h"

#include "core/text/Format.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/ProfileCell.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/friends/SocialWindows.h"

namespace qm {

QM_COMPONENT(FriendCell);

void FriendCell::Bind(Fields& fields) {
    fields.Required("_profileCell", _profileCell);
    fields.Optional("_scoreText", _scoreText);
    fields.Optional("_infoGroup", _infoGroup);
    fields.Optional("_levelText", _levelText);
    fields.Optional("_lastAccessText", _lastAccessText);
    fields.Optional("_visitButton", _visitButton);
    fields.Optional("_dismissButton", _dismissButton);
    fields.Optional("_moreButton", _moreButton);
    fields.Optional("_acceptButton", _acceptButton);
    fields.Optional("_waitingSpinner", _waitingSpinner);
}

// Clicks are bound to the handlers and not to the callbacks, so Setup can replace the callbacks
// later without touching a subscription.
void FriendCell::OnInitialize() {
    if (_visitButton) _visitButton->OnClick.Subscribe(this, &FriendCell::HandleVisitClicked);
    if (_dismissButton) _dismissButton->OnClick.Subscribe(this, &FriendCell::HandleDismissClicked);
    if (_acceptButton) _acceptButton->OnClick.Subscribe(this, &FriendCell::HandleAcceptClicked);
    if (_moreButton) _moreButton->OnClick.Subscribe(this, &FriendCell::HandleMoreClicked);
}

// Covers the same four buttons as OnInitialize; a button added there has to be added here too.
void FriendCell::OnDestroy() {
    for (const Handle<Button>& button : {_visitButton, _dismissButton, _acceptButton, _moreButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
}

void FriendCell::Setup(FriendRelationState state, const FriendDisplaySnapshot* display, Action onVisitClicked,
                       Action onDismissClicked, Action onAcceptClicked) {
    _onVisitClicked = std::move(onVisitClicked);
    _onDismissClicked = std::move(onDismissClicked);
    _onAcceptClicked = std::move(onAcceptClicked);
    // Has to be stored before the Apply calls below: ApplyScore and ApplyActionVisibility read
    // _state, not the parameter.
    _state = state;
    SocialWindows::SetupProfile(*_profileCell, display);
    ApplyScore(display);
    SetActive(_infoGroup, state == FriendRelationState::Mutual);
    ApplyLevel(display);
    ApplyLastAccess(display);
    ApplyActionVisibility();
}

void FriendCell::ApplyScore(const FriendDisplaySnapshot* display) {
    if (!_scoreText) return;
    const bool isShown = display && _state == FriendRelationState::Mutual;
    SetActive(_scoreText, isShown);
    if (isShown) _scoreText->SetText(FormatNumber(display->Score, "N0"));
}

void FriendCell::ApplyLevel(const FriendDisplaySnapshot* display) {
    if (!_levelText) return;
    // Level 0 or less counts as no level and hides the label; 1 is the first that shows.
    const bool isShown = display && display->Level > 0;
    SetActive(_levelText, isShown);
    if (isShown) _levelText->SetText(std::to_string(display->Level));
}

void FriendCell::ApplyLastAccess(const FriendDisplaySnapshot* display) {
    if (!_lastAccessText) return;
    // A default DateTime stands for no recorded visit; without this check the row would show the
    // time elapsed since that default date.
    const bool isShown = display && display->LastActiveAtUtc != DateTime{};
    SetActive(_lastAccessText, isShown);
    if (isShown) {
        _lastAccessText->SetText(
            TimeFormatUtil::FormatElapsedTimeLargestUnit(ServerTimeProvider::UtcNow() - display->LastActiveAtUtc));
    }
}

// Received shows visit, dismiss and accept; Requested shows visit, dismiss and the spinner; Mutual
// shows visit alone of these. The "more" button stays visible in all states but can be pressed
// only for Mutual.
void FriendCell::ApplyActionVisibility() {
    const bool isMutual = _state == FriendRelationState::Mutual;
    SetActive(_visitButton, true);
    SetActive(_dismissButton, !isMutual);
    if (_moreButton) {
        _moreButton->Object().SetActive(true);
        _moreButton->SetInteractable(isMutual);
    }
    SetActive(_acceptButton, _state == FriendRelationState::Received);
    SetActive(_waitingSpinner, _state == FriendRelationState::Requested);
}

void FriendCell::HandleVisitClicked() {
    // Calling an empty std::function throws, so a row set up without this callback ignores the
    // click.
    if (_onVisitClicked) _onVisitClicked();
}

void FriendCell::HandleDismissClicked() {
    if (_onDismissClicked) _onDismissClicked();
}

void FriendCell::HandleAcceptClicked() {
    if (_onAcceptClicked) _onAcceptClicked();
}

void FriendCell::HandleMoreClicked() {
    ShowMoreBubbleAsync().Forget();
}

// The anchor and a copy of the dismiss callback are taken before the wait. If Setup gives the row
// to another player while the bubble opens, the remove button still acts on the friend whose row
// was tapped.
Task<> FriendCell::ShowMoreBubbleAsync() {
    if (_state != FriendRelationState::Mutual || !UIManager::HasInstance() || !_moreButton || !_onDismissClicked) {
        co_return;
    }
    const Vec2 anchor = _moreButton->GetComponent<UIRect>()->ScreenBounds().Center();
    TooltipBubbleWindow::Buttons buttons{{Localize("UI/Friend/RemoveButton"), _onDismissClicked, false, true}};
    const auto bubble = co_await UIManager::Instance()->Push<TooltipBubbleWindow>(WindowIds::TooltipBubble);
    if (bubble) bubble->SetContent(buttons, anchor);
}

}  // namespace qm
