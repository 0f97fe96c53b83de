/*
 * Shows the granted prize and reports the confirm press through OnConfirmClicked without closing
 * itself. The listener has to call PlayCollectEffect while the window still stands, because the
 * items start from the confirm button's place on the screen, and remove the window afterwards.
 */
#include "events/winstreak/windows/WinStreakRewardWindow.h"

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "events/winstreak/WinStreakLogic.h"
#include "ui/collect/CollectEffectManager.h"

namespace qm {

QM_COMPONENT(WinStreakRewardWindow);

void WinStreakRewardWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_confirmButton", _confirmButton);
    fields.Optional("_rewardText", _rewardText);
}

void WinStreakRewardWindow::OnInitialize() {
    _confirmButton->OnClick.Subscribe(this, [this] { OnConfirmClicked.Raise(); });
    if (_rewardText) _rewardText->SetText(WinStreakLogic::RewardText(" "));
}

void WinStreakRewardWindow::OnDestroy() {
    if (_confirmButton) _confirmButton->OnClick.Unsubscribe(this);
}

void WinStreakRewardWindow::PlayCollectEffect() {
    if (!CollectEffectManager::HasInstance()) return;
    // Measured once before the loop, so that the items share one starting point.
    const Vec2 start = UIRect::ScreenCenterOf(_confirmButton.Get());
    for (const GameItem& item : WinStreakLogic::RewardItems())
        CollectEffectManager::Instance()->PlayCollectEffect(item, start);
}

}  // namespace qm
