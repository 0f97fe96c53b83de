#include "ui/windows/puzzle/ReviveWindow.h"

#include "engine/canvas/controls/Button.h"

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
    _addChanceButton->OnClick.Subscribe(this, [this] { OnAddChanceClicked.Raise(); });
    _rewardedAddChanceButton->OnClick.Subscribe(this, [this] { OnRewardedAddChanceClicked.Raise(); });
    _doLaterButton->OnClick.Subscribe(this, &ReviveWindow::OnDoLaterButtonClicked);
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
