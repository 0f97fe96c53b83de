/*
 * Gathers the small steps that the shop's cells and windows share: reading a balance, wording a
 * reward, choosing the current lesson, and giving feedback after a purchase. The functions keep no
 * state of their own and read the current save, the game tables and the logic services on each
 * call.
 */
#include "ui/windows/shop/Wares.h"

#include <fmt/format.h>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/sound/SoundManager.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/care/FeedLogic.h"
#include "ui/cells/GameItemVisual.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/text/ScriptLocalization.h"

namespace qm::Wares {

// Without a save the balance is 0 as well, so CanAfford refuses any price above 0 and accepts a
// price of 0.
int OwnedAmount(const GameItem& price) {
    const PlayerSaveData* save = FindCurrentSave();
    return save ? GameItemLogic::TryGetOwnedAmount(*save, price).value_or(0) : 0;
}

std::string WithQuantity(std::string_view name, int amount) {
    return fmt::format("{} {}", name, Localize("UI/Shop/Feed/RewardQuantity", {{"AMOUNT", amount}}));
}

std::string FormatHappinessGain(int feedIndex) {
    const FeedData* feed = GameDataContainer::FeedsByIndex().Find(feedIndex);
    if (!feed) return {};
    const auto [least, most] = FeedLogic::GetHappinessGainRange(*feed);
    const std::string text = fmt::format(R"(<sprite="spr_happiness_up" index=0> +{})", least);
    // A gain of 3 to 5 reads "+3 ~ 5" after the icon; when both ends are 3 it is just "+3".
    return least == most ? text : fmt::format("{} ~ {}", text, most);
}

int GuidedTutorialIndex() {
    using namespace GameConstants;
    const TutorialProgressLogic& tutorials = GameLogic::TutorialProgress();
    PlayerSaveData* save = FindCurrentSave();
    // The free peddler entry is tested before the lessons' own states, so it wins even while the
    // cushion or costume lesson is active. It needs a save; the later tests do not look at one
    // here.
    if (save && GameLogic::Peddler().TryGetTutorialFreePoolEntry(*save, ServerTimeProvider::UtcNow()))
        return TutorialPeddlerBuyIndex;
    if (tutorials.IsInstallFacilityTutorialActive()) return TutorialInstallFacilityIndex;
    if (tutorials.IsBuyCostumeTutorialActive()) return TutorialBuyCostumeIndex;
    return tutorials.IsPeddlerBuyTutorialActive() ? TutorialPeddlerBuyIndex : 0;
}

void ShowToast(std::string message, Seconds duration) {
    constexpr Color TextColor = Color::FromBytes({17, 19, 26, 255});
    if (message.empty()) return;
    SystemMessageWindow::ShowMessageAsync(std::move(message), TextColor, duration).Forget();
}

void Celebrate(const GameItem& reward, const GameItemVisual& picture) {
    PlaySfx("UI/sfx_ui_purchase_success");
    // The sound has already been started, so a scene without the effect manager loses only the
    // flying reward.
    if (!CollectEffectManager::HasInstance()) return;
    const Vec2 start = picture.GetComponent<UIRect>()->ScreenBounds().Center();
    CollectEffectManager::Instance()->PlayCollectEffect(reward, start);
}

// The level is read when the call is made, not when the purchase began.
void TrackPurchase(std::string shopId, std::string productName, const GameItem& price) {
    Analytics::Track(AnalyticsEvents::ShopBuy(std::move(shopId), std::move(productName), 1, EnumName(price.Type),
                                              price.Amount, CurrentSave().Level()));
}

}  // namespace qm::Wares
