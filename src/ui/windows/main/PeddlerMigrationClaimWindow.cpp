/*
 * Shows the peddler coins still owed to an old save and pays them out on one tap. TryOpenAsync
 * pushes the window only while a claim is pending, OnShow puts the owed sum on the label, and the
 * button's handler makes the claim, plays the coins' flight, refreshes the counter and closes.
 */
#include "ui/windows/main/PeddlerMigrationClaimWindow.h"

#include <utility>

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(PeddlerMigrationClaimWindow);

Task<Handle<PeddlerMigrationClaimWindow>> PeddlerMigrationClaimWindow::TryOpenAsync() {
    if (!UIManager::HasInstance() || !PeddlerMigrationLogic::HasPendingLegacyClaim(CurrentSave())) co_return nullptr;
    co_return co_await UIManager::Instance()->Push<PeddlerMigrationClaimWindow>(WindowIds::PeddlerMigrationClaim);
}

void PeddlerMigrationClaimWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_resourcePanel", _resourcePanel);
    fields.Required("_claimTotalText", _claimTotalText);
    fields.Required("_claimButton", _claimButton);
}

void PeddlerMigrationClaimWindow::OnInitialize() {
    _claimButton->OnClick.Subscribe(this, &PeddlerMigrationClaimWindow::OnClaimButtonClicked);
}

void PeddlerMigrationClaimWindow::OnShow() {
    _isClosing = false;
    const GameItem owed{GameItemType::PeddlerCoin, PeddlerMigrationLogic::GetPendingLegacyCoin(CurrentSave())};
    _claimTotalText->SetText(GameItemLogic::GetRichText(owed));
}

void PeddlerMigrationClaimWindow::OnClaimButtonClicked() {
    // The first tap sets the flag and goes on, and later taps return here. OnShow clears it, so a
    // window that is shown again can be used again.
    if (std::exchange(_isClosing, true)) return;
    // A claim that gives no value counts as 0: no coins fly, but the counter is still refreshed
    // and the window still closes.
    const int paid = PeddlerMigrationLogic::TryClaimLegacyRegistrations(CurrentSave()).value_or(0);
    if (paid > 0 && CollectEffectManager::HasInstance())
        CollectEffectManager::Instance()->PlayCollectEffect({GameItemType::PeddlerCoin, paid});
    _resourcePanel->Refresh();
    PopIfTop().Forget();
}

}  // namespace qm
