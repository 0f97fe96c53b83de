/*
 * Runs a card of three buttons that stay grey for a short wait after the show. OnShow sets the
 * opening time, Update pushes it back while a tapping finger is down and then opens the buttons,
 * and a click must still pass TakesPress before it has any effect. The buttons are live when the
 * wait is over and the opener allows it, two flags that RefreshButtons joins.
 */
#include "ui/windows/puzzle/ReviveWindow.h"

#include <optional>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/input/Input.h"

namespace qm {

QM_COMPONENT(ReviveWindow);

void ReviveWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_defaultRoot", _defaultRoot);
    fields.Required("_winStreakRoot", _winStreakRoot);
    fields.Required("_addChanceButton", _addChanceButton);
    fields.Required("_rewardedAddChanceButton", _rewardedAddChanceButton);
    fields.Required("_doLaterButton", _doLaterButton);
}

void ReviveWindow::OnInitialize() {
    _addChanceButton->OnClick.Subscribe(this, [this] { Spend(OnAddChanceClicked, "free revive"); });
    _rewardedAddChanceButton->OnClick.Subscribe(this, [this] { Spend(OnRewardedAddChanceClicked, "rewarded revive"); });
    _doLaterButton->OnClick.Subscribe(this, &ReviveWindow::OnDoLaterButtonClicked);
}

void ReviveWindow::OnShow() {
    ShowWinStreakWarning(false);
    const double now = Time::UnscaledNow();
    const std::optional<double> lastPress = Input::LastPressTime();
    // With a show at 10.0, a last press at 9.4 counts as still tapping (0.6 s is under 1.0) and
    // one at 8.5 does not; a touch held down counts whatever its age.
    _isFingerStillTapping = Input::TouchCount() > 0 || (lastPress && now - *lastPress < StillTappingSeconds);
    _buttonsOpenAt = now + ButtonsOpenAfterSeconds;
    const double sincePress = Input::TouchCount() > 0 ? 0 : lastPress ? now - *lastPress : Infinity;
    Log::Debug("[ReviveWindow] The buttons open in {:.2f} s{}; the last press began {:.2f} s before the show",
               ButtonsOpenAfterSeconds, _isFingerStillTapping ? " after the last press of a finger still tapping" : "",
               sincePress);
    OpenButtons(false);
}

void ReviveWindow::Update() {
    if (_areButtonsOpen) return;
    const double now = Time::UnscaledNow();
    if (_isFingerStillTapping && Input::TouchCount() > 0) {
        if (Input::AnyTouchBegan()) Log::Debug("[ReviveWindow] A finger still tapping holds the buttons shut");
        // The wait restarts on each frame with a touch down: last seen down at 11.2, the buttons
        // open at 11.95.
        _buttonsOpenAt = now + ButtonsOpenAfterSeconds;
    }
    if (now >= _buttonsOpenAt) {
        // Moved from the planned moment to this frame, so that a press begun between the two, on
        // buttons still grey, is refused by TakesPress.
        _buttonsOpenAt = now;
        OpenButtons(true);
    }
}

void ReviveWindow::OpenButtons(bool isOpen) {
    _areButtonsOpen = isOpen;
    if (isOpen) Log::Debug("[ReviveWindow] The buttons take a press");
    RefreshButtons();
}

void ReviveWindow::RefreshButtons() {
    // Greyed until they take a press, so that a refused press is not a button that looked live and did nothing.
    const bool isLive = _areButtonsInteractable && _areButtonsOpen;
    for (const Handle<Button>& button : {_addChanceButton, _rewardedAddChanceButton, _doLaterButton})
        button->SetInteractable(isLive);
}

// With no press on record LastPressTime is an empty optional, which compares below any number, so
// the answer is false.
bool ReviveWindow::TakesPress(std::string_view what) const {
    // A press begun while they were shut does nothing as it lifts.
    if (_areButtonsOpen && Input::LastPressTime() >= _buttonsOpenAt) return true;
    Log::Debug("[ReviveWindow] The {} takes no press yet", what);
    return false;
}

void ReviveWindow::Spend(Event<>& clicked, std::string_view what) {
    if (!TakesPress(what)) return;
    Log::Debug("[ReviveWindow] The {} is pressed", what);
    clicked.Raise();
}

void ReviveWindow::SetUseRewardedReviveButton(bool useRewardedReviveButton) {
    SetActive(_rewardedAddChanceButton, useRewardedReviveButton);
    SetActive(_addChanceButton, !useRewardedReviveButton);
}

void ReviveWindow::SetButtonsInteractable(bool interactable) {
    _areButtonsInteractable = interactable;
    RefreshButtons();
}

void ReviveWindow::ShowWinStreakWarning(bool isShown) {
    SetActive(_defaultRoot, !isShown);
    SetActive(_winStreakRoot, isShown);
}

void ReviveWindow::OnDoLaterButtonClicked() {
    if (!TakesPress("give-up")) return;
    // With a streak active the first press swaps the roots and stops here; the second finds
    // _defaultRoot off and goes on. OnShow puts _defaultRoot back, so a later show warns again.
    if (_isWinStreakActive && _defaultRoot->IsActiveSelf()) return ShowWinStreakWarning(true);
    OnDoLaterClicked.Raise();
    PopIfTop().Forget();
}

}  // namespace qm
