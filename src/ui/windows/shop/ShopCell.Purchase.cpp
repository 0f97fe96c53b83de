/*
 * Carries a tap on a shop cell through to a sale. The tap leads to a shortage prompt, a preview or
 * a direct attempt, and both the preview and the direct path end in TryExecutePurchase. That
 * checks the product, then either starts an ad or grants and charges at once. An ad pays out later
 * through its callback, which shares TryGrant with the currency path.
 */
#include "ui/windows/shop/ShopCell.h"
#include "app/ads/AdManager.h"
#include "core/Log.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/cells/GameItemVisual.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/prompts/Prompt.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/shop/ShopWindow.h"
#include "ui/windows/shop/Wares.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {
namespace {

void CompleteTutorialOf(int shopIndex) {
    TutorialProgressLogic& tutorials = GameLogic::TutorialProgress();
    if (shopIndex == GameConstants::TutorialFreeCostumeShopProductIndex) tutorials.TryCompleteBuyCostumeTutorial();
    if (shopIndex == GameConstants::TutorialFreeCushionShopProductIndex) tutorials.TryCompleteInstallFacilityTutorial();
}

}  // namespace

// Coins priced in gems skip the preview when the gems are short. With a price of 50 gems, a player
// holding 30 is sent to the gem shop, while one holding 60 goes on to the preview.
void ShopCell::OnPurchaseButtonClicked() {
    if (!_data) return;
    const GameItem price = GetEffectivePriceGameItem();
    if (_data->Category == ShopCategory::Coin && price.Type == GameItemType::Gem && !Wares::CanAfford(price)) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    } else if (OpensPreview()) {
        OpenPreviewAsync().Forget();
    } else {
        TryExecutePurchase();
    }
}

// The offer can outlive the cell, so its callbacks hold a handle and test it instead of using
// `this`. The price is asked for anew on each call, because a tutorial's free price can turn into
// the normal one; the captured price serves only once the cell is gone. A purchase without a cell
// reports false.
Task<> ShopCell::OpenPreviewAsync() {
    const Handle<ShopCell> self = this;
    const auto shop = Object().GetComponentInParent<ShopWindow>();
    PurchaseOffer offer{
        .Item = _data->RewardGameItem(),
        .Price = [self,
                  price = GetEffectivePriceGameItem()] { return self ? self->GetEffectivePriceGameItem() : price; },
        .Purchase = [self] { return self && self->TryExecutePurchase(); },
        .PreviewCatId = shop ? shop->CatSkinPreviewTargetCatId() : 0,
        .RewardAmount = _data->RewardAmount,
        .HandlerPlaysOwnCollectEffect = true,
    };
    if (!co_await PreviewWindow::OpenPurchasePreviewAsync(std::move(offer)))
        Log::Error("[ShopCell] Failed to open purchase preview. ShopIndex={}", _data->Index);
}

// Refreshes the cell after each attempt that gets past the first check, whether or not it
// succeeded, so that price, count and button match the save again.
bool ShopCell::TryExecutePurchase() {
    if (!_data || !FindCurrentSave()) {
        Log::Warning("[ShopCell] {}", _data ? "SaveDataController not available." : "No data to purchase.");
        return false;
    }
    // Read once and used for the check, the charge and the tracking. Finishing a tutorial inside
    // TryBuy can change the effective price, so reading it again later could give another amount.
    const GameItem price = GetEffectivePriceGameItem();
    bool isBought = false;
    if (CheckPurchase(price)) {
        if (IsAdProduct()) {
            // The outcome is not known yet, so isBought stays false and the ad's callback does the
            // celebrating.
            WatchAd();
        } else {
            isBought = TryBuy(price);
        }
    }
    Refresh();
    if (isBought) Wares::Celebrate(_data->RewardGameItem(), *_itemVisual);
    return isBought;
}

// The order matters: the purchase limit binds ad products too, and only after it are they let
// through without a look at the player's balance.
bool ShopCell::CheckPurchase(const GameItem& price) {
    // Such a row has no price in the game's currencies, and would be handed out for nothing.
    if (!_data->SKU.empty()) {
        Log::Warning("[ShopCell] A store product cannot be bought here. ShopIndex={}", _data->Index);
        return false;
    }
    if (IsLimitReached()) {
        // Only tile objects and cat skins tell the player about the limit; for the rest it is just
        // logged.
        if (IsTileObjectOrCatSkin())
            Prompt::NotifyAsync(LocalizeRequired("ShopCell", "UI/Shop/TileObjectPurchaseLimitReachedMessage")).Forget();
        Log::Warning("[ShopCell] Purchase limit reached. ShopIndex={}, PurchaseCount={}, PurchaseLimit={}",
                     _data->Index, PurchaseCount(), _data->PurchaseLimit);
        return false;
    }
    if (IsAdProduct() || Wares::CanAfford(price)) return true;

    // A lack of gems leads to the gem shop for any product, a lack of coins to the coin shop only
    // for tile objects. Other shortages are only logged.
    if (price.Type == GameItemType::Gem) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    } else if (price.Type == GameItemType::Coin && _data->RewardType == GameItemType::TileObject) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Coin);
    }
    Log::Warning("[ShopCell] Insufficient {}. Need {}, have {}", EnumName(price.Type), price.Amount,
                 Wares::OwnedAmount(price));
    return false;
}

bool ShopCell::TryBuy(const GameItem& price) {
    // The grant comes first because only it can still be refused, and a refusal must cost nothing.
    if (!TryGrant(*_data)) {
        Log::Warning("[ShopCell] Failed to apply reward.");
        return false;
    }
    // A free tutorial product has an amount of 0 and skips the spending altogether.
    if (price.Amount > 0 && !GameLogic::Reward().SpendGameItem(price, GameItemSource::ShopPurchase))
        Log::Error("[ShopCell] The price could not be taken. ShopIndex={}", _data->Index);
    CompleteTutorialOf(_data->Index);
    Log::Info("[ShopCell] Purchased {}. Spent {} {}, gained {} {}", _data->Comment, price.Amount, EnumName(price.Type),
              _data->RewardAmount, EnumName(_data->RewardType));
    Wares::TrackPurchase(std::to_string(_data->Index), _data->Comment, price);
    return true;
}

// Returns as soon as the ad has been requested. The reward, the celebration and the refresh all
// wait for the callbacks.
void ShopCell::WatchAd() {
    if (!AdManager::HasInstance()) return Log::Warning("[ShopCell] AdManager is not available.");

    // An ad that was watched is paid for even if the cell has gone meanwhile.
    const Handle<ShopCell> self = this;
    // The product is copied and the current save noted now, so that the payout depends neither on
    // the cell nor on whichever save is current when the ad ends.
    const auto onWatched = [self, product = *_data, held = HeldSave::Current()] {
        // An ad watched for one player's save pays nothing into the save that took its place.
        if (!held.IsCurrent()) return Log::Warning("[ShopCell] The save changed during the ad; nothing granted.");
        const bool isGranted = TryGrant(product);
        if (!isGranted) Log::Warning("[ShopCell] Failed to grant watch-ad heart reward.");
        // From here on only the display is concerned, and that needs a living cell.
        if (!self) return;
        if (isGranted) Wares::Celebrate(product.RewardGameItem(), *self->_itemVisual);
        self->Refresh();
    };
    // An ad that fails grants and counts nothing; the cell is only brought up to date.
    AdManager::Instance()->ShowRewardAd(AdEntryPoint::Shop, onWatched, [self](AdFailure) {
        if (self) self->Refresh();
    });
}

// Static, so that an ad can pay out after its cell is gone. The purchase is counted only once the
// reward has been accepted, and only for products with a limit; a refused reward therefore uses up
// none of it.
bool ShopCell::TryGrant(const ShopProductData& product) {
    if (!GameLogic::Reward().EarnGameItem(product.RewardGameItem(), GameItemSource::ShopPurchase)) return false;
    if (product.PurchaseLimit > 0) {
        PromotionLogic::IncreasePurchaseCount(CurrentSave(), product.Index);
        CurrentSave().MarkDirty();
    }
    return true;
}

}  // namespace qm
