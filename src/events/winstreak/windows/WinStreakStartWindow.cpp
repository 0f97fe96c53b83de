/*
 * Offers the challenge and leaves what follows to its listener: the start button only raises
 * OnStartClicked, and neither starts the streak nor closes the window here. The close button pops
 * the window stack and raises nothing, so a listener does not hear of a refusal.
 */
#include "events/winstreak/windows/WinStreakStartWindow.h"

#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "events/winstreak/WinStreakLogic.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(WinStreakStartWindow);

void WinStreakStartWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_startButton", _startButton);
    fields.Required("_closeButton", _closeButton);
    fields.Optional("_rewardText", _rewardText);
}

void WinStreakStartWindow::OnInitialize() {
    _startButton->OnClick.Subscribe(this, [this] { OnStartClicked.Raise(); });
    _closeButton->OnClick.Subscribe(this, [] {
        if (UIManager::HasInstance()) UIManager::Instance()->Pop(true).Forget();
    });
    if (_rewardText) _rewardText->SetText(WinStreakLogic::RewardText(" "));
}

void WinStreakStartWindow::OnDestroy() {
    if (_startButton) _startButton->OnClick.Unsubscribe(this);
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
}

}  // namespace qm
