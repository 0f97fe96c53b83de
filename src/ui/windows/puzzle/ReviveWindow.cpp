#include "ui/windows/puzzle/ReviveWindow.h"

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
    _spendingOpensIn.reset();
    _isSpendingOpen = false;
}

void ReviveWindow::Update() {
    if (_isSpendingOpen || !_spendingOpensIn) return;
    if (Input::TouchCount() > 0) {
        if (*_spendingOpensIn < SpendingButtonsAfterSeconds)
            Log::Debug("[ReviveWindow] A finger on the screen holds the buttons that spend shut");
        _spendingOpensIn = SpendingButtonsAfterSeconds;
    } else if ((*_spendingOpensIn -= Time::UnscaledDelta()) <= 0) {
        _spendingOpensIn.reset();
        _isSpendingOpen = true;
    }
}

void ReviveWindow::Spend(Event<>& clicked, std::string_view what) {
    if (!MaySpend()) return Log::Debug("[ReviveWindow] The {} takes no press yet", what);
    Log::Debug("[ReviveWindow] The {} is pressed", what);
    clicked.Raise();
}

void ReviveWindow::SetUseRewardedReviveButton(bool useRewardedReviveButton) {
    SetActive(_rewardedAddChanceButton, useRewardedReviveButton);
    SetActive(_addChanceButton, !useRewardedReviveButton);
}

void ReviveWindow::SetButtonsInteractable(bool interactable) {
    for (const auto& button : {_addChanceButton, _rewardedAddChanceButton, _doLaterButton}) {
        button->SetInteractable(interactable);
    }
}

void ReviveWindow::ShowWinStreakWarning(bool isShown) {
    SetActive(_defaultRoot, !isShown);
    SetActive(_winStreakRoot, isShown);
}

void ReviveWindow::OnDoLaterButtonClicked() {
    if (_isWinStreakActive && _defaultRoot->IsActiveSelf()) return ShowWinStreakWarning(true);
    PopIfTop().Forget();
    OnDoLaterClicked.Raise();
}

}  // namespace qm
