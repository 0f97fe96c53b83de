/*
 * Draws one of the peddler's wares and carries its purchase from the click to the result. Setup
 * stores the row and draws the parts that depend on it alone, while Refresh redraws price, count
 * and badges. The cell keeps no purchase state: gift, count and sold-out are asked of the peddler
 * logic each time, with the current save and server time. A click normally opens a preview, which
 * calls back into the cell for the price and the purchase itself.
 */
#include "ui/windows/shop/PeddlerShopCell.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/PeddlerData.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/GameItemVisual.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/ShopDisplayUtil.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/shop/Wares.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {

QM_COMPONENT(PeddlerShopCell);

namespace {

constexpr Seconds ToastDurationSeconds = 2;
constexpr int BakedIconExcludedTileObjectId = 1006;

// Null for a reward that is no tile object and for a tile object without a theme; ShowReward then
// uses the default background and hides the badge.
const TileObjectThemeData* ThemeOf(const GameItem& reward) {
    if (reward.Type != GameItemType::TileObject) return nullptr;
    const auto themeIndex = GameDataContainer::TryGetThemeIndexByTileObject(reward.Index);
    return themeIndex ? GameDataContainer::GetTileObjectTheme(*themeIndex) : nullptr;
}

void ShowLimitToast() {
    Wares::ShowToast(Localize("UI/Shop/TileObjectPurchaseLimitReachedMessage"), ToastDurationSeconds);
}

// Coins and gems lead to a shop prompt for that currency, while the peddler's own coin only gets a
// toast.
void ExplainShortage(GameItemType currency) {
    if (currency == GameItemType::Coin) return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Coin);
    if (currency == GameItemType::Gem) return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    Wares::ShowToast(Localize("UI/Peddler/InsufficientPeddlerCoin"), ToastDurationSeconds);
}

/// The round has ended under an open preview, and the ware has gone with it.
void WithdrawOffer() {
    UIManager::Instance()->PopIfTop(WindowIds::Preview).Forget();
    Wares::ShowToast(Localize("UI/Peddler/StockChanged"), ToastDurationSeconds);
}

}  // namespace

void PeddlerShopCell::Setup(const PeddlerPoolData& entry) {
    // Must be set before ShowReward, which reads the row without a null check.
    _data = &entry;
    ShowReward();
    Refresh();
}

void PeddlerShopCell::Refresh() {
    if (!_data) return;
    const GameItem price = ResolvePriceItem();
    _priceText->SetText(ShopDisplayUtil::FormatPrice(price));
    // The prefab's own colour is put back here, so a price that turned affordable loses the
    // shortage tint at the next refresh.
    _priceText->SetColor(Wares::CanAfford(price) ? _defaultPriceColor : GameConstants::InsufficientCostColor);

    const int count = PurchaseCount();
    // A limit of zero or less means there is no count to show, so both tag and text are hidden.
    const bool isCountShown = _data->PurchaseLimit > 0;
    // The sold-out badge says it already.
    SetActive(_purchaseCountTag, isCountShown && !IsSoldOut());
    SetActive(_purchaseCountText, isCountShown);
    _purchaseCountText->SetText(ShopDisplayUtil::FormatRemainingPurchaseCount(count, _data->PurchaseLimit));
    _purchaseCountText->SetColor(ShopDisplayUtil::ResolvePurchaseCountColor(count, _data->PurchaseLimit));
    SetActive(_soldOutObject, IsSoldOut());

    _tutorialArrowIndicator->SetTargetTutorialIndex(GameConstants::TutorialPeddlerBuyIndex);
    // Recomputed on each refresh, so the arrow goes once the ware stops being the gift.
    _tutorialArrowIndicator->SetContextVisible(IsTutorialGift());
}

// A gift keeps its currency and loses only the amount: a ware at 300 gems resolves to 0 gems. The
// answer can change from one call to the next, and the row must be set.
GameItem PeddlerShopCell::ResolvePriceItem() const {
    return {_data->PriceType, IsTutorialGift() ? 0 : _data->PriceAmount};
}

bool PeddlerShopCell::TryExecutePurchase() {
    if (!_data) return false;
    // Read now: once the gift has been taken, the ware has its usual price.
    const GameItem price = ResolvePriceItem();
    // Tile objects have their own purchase method; costumes and items share the other.
    const auto purchase = _data->PoolType == PeddlerPoolType::TileObject ? &PeddlerLogic::TryPurchaseTileObject
                                                                         : &PeddlerLogic::TryPurchaseItem;
    // The check comes first because it tells the player why a purchase is refused; the && then
    // keeps the logic from being called at all.
    const bool isBought = CheckPurchase(price) &&
                          (GameLogic::Peddler().*purchase)(CurrentSave(), _data->Index, ServerTimeProvider::UtcNow());
    if (isBought) {
        Wares::Celebrate(_data->Reward(), *_itemVisual);
        // Tracks the price read before the purchase, so a gift is recorded with an amount of 0.
        Wares::TrackPurchase(fmt::format("peddler_{}", _data->Index), _data->Comment, price);
    }
    // Runs after a refusal too, since the count, the gift or the player's funds may have changed
    // since the last drawing.
    Refresh();
    return isBought;
}

void PeddlerShopCell::Bind(Fields& fields) {
    fields.Required("_itemVisual", _itemVisual);
    fields.Required("_themeBackgroundImage", _themeBackgroundImage);
    fields.Required("_themeBadgeObject", _themeBadgeObject);
    fields.Required("_themeIconImage", _themeIconImage);
    fields.Required("_titleText", _titleText);
    fields.Required("_priceText", _priceText);
    fields.Required("_purchaseCountText", _purchaseCountText);
    fields.Optional("_purchaseCountTag", _purchaseCountTag);
    fields.Required("_purchaseButton", _purchaseButton);
    fields.Required("_soldOutObject", _soldOutObject);
    fields.Required("_tutorialArrowIndicator", _tutorialArrowIndicator);
    fields.Value("_costumeBackgroundColor", _costumeBackgroundColor);
}

void PeddlerShopCell::OnLoaded() {
    _purchaseButton->OnClick.Subscribe(this, &PeddlerShopCell::OnPurchaseButtonClicked);
    // Both colours have to be read before the first Setup or Refresh tints these objects, or a
    // tint would be kept as the default.
    _defaultBackgroundColor = _themeBackgroundImage->Color();
    _defaultPriceColor = _priceText->Color();
}

void PeddlerShopCell::ShowReward() {
    const GameItem reward = _data->Reward();
    // Tile object 1006 counts as having no baked icon, so like every other kind of reward it is
    // bound with an empty sprite reference.
    const bool hasBakedIcon = reward.Type == GameItemType::TileObject && reward.Index != BakedIconExcludedTileObjectId;
    _itemVisual->Bind(reward, hasBakedIcon ? GameItemLogic::GetTileObjectPaletteSprite(reward.Index, 0) : SpriteRef());

    const TileObjectThemeData* theme = ThemeOf(reward);
    const Color plain = theme ? theme->BackgroundColor : _defaultBackgroundColor;
    // The costume colour wins over a theme's, and a theme's over the default.
    _themeBackgroundImage->SetColor(_data->PoolType == PeddlerPoolType::Costume ? _costumeBackgroundColor : plain);
    SetActive(_themeBadgeObject, theme != nullptr);
    _themeIconImage->SetSprite(theme ? GameItemLogic::GetSprite(GameItemType::TileObjectTheme, theme->Index) : nullptr);

    const std::string name = reward.GetDisplayName();
    // An amount of 1 shows the bare name; from 2 up the quantity is added.
    _titleText->SetText(reward.Amount > 1 ? Wares::WithQuantity(name, reward.Amount) : name);
}

bool PeddlerShopCell::IsTutorialGift() const {
    return GameLogic::Peddler().IsTutorialFreePoolEntry(CurrentSave(), _data->Index, ServerTimeProvider::UtcNow());
}

int PeddlerShopCell::PurchaseCount() const {
    return GameLogic::Peddler().GetItemPurchaseCount(CurrentSave(), _data->Index, ServerTimeProvider::UtcNow());
}

// The badge, the click and the purchase check all ask here, so they agree on when a ware is sold
// out.
bool PeddlerShopCell::IsSoldOut() const {
    return PeddlerLogic::IsItemPurchaseLimitReached(_data, PurchaseCount());
}

void PeddlerShopCell::OnPurchaseButtonClicked() {
    using enum GameItemType;
    if (!_data) return;
    // A sold-out ware is refused before a preview opens.
    if (IsSoldOut()) return ShowLimitToast();
    const GameItemType currency = _data->PriceType;
    if (currency == Coin || currency == Gem || currency == PeddlerCoin) return OpenPreviewAsync().Forget();
    Log::Error("[PeddlerShopCell] 미리보기를 지원하지 않는 가격 타입입니다. PoolIndex={}, PriceType={}", _data->Index,
               EnumName(currency));
    // Any other currency is logged as an error and bought at once, without a preview.
    TryExecutePurchase();
}

Task<> PeddlerShopCell::OpenPreviewAsync() {
    // The section destroys its cells when it rebuilds the stall, which can happen under an open
    // preview. The callbacks therefore hold a handle, which tests false once the cell is gone.
    const Handle<PeddlerShopCell> self = this;
    const auto purchase = [self] {
        if (!self) WithdrawOffer();
        return self && self->TryExecutePurchase();
    };
    // The price is a callback so that the preview gets the gift's 0 while it applies; the row's
    // price, captured at opening, serves only after the cell is gone. The collect effect is left
    // to the handler because TryExecutePurchase celebrates by itself.
    PurchaseOffer offer{
        .Item = _data->Reward(),
        .Price = [self, price = _data->Price()] { return self ? self->ResolvePriceItem() : price; },
        .Purchase = purchase,
        .RewardAmount = _data->RewardAmount,
        .HandlerPlaysOwnCollectEffect = true,
    };
    if (!co_await PreviewWindow::OpenPurchasePreviewAsync(std::move(offer)))
        Log::Error("[PeddlerShopCell] 구매 미리보기를 열지 못했습니다. PoolIndex={}", _data->Index);
}

// The limit is tested again because it may have been reached while the preview was open. It comes
// before the funds, so that nobody is sent to buy currency for a ware that is sold out.
bool PeddlerShopCell::CheckPurchase(const GameItem& price) const {
    if (IsSoldOut()) {
        ShowLimitToast();
        Log::Warning("[PeddlerShopCell] 구매 제한에 도달했습니다. PoolIndex={}, Limit={}", _data->Index,
                     _data->PurchaseLimit);
        return false;
    }
    if (Wares::CanAfford(price)) return true;
    ExplainShortage(price.Type);
    Log::Warning("[PeddlerShopCell] {} 부족. 필요 {}, 보유 {}", EnumName(price.Type), price.Amount,
                 Wares::OwnedAmount(price));
    return false;
}

}  // namespace qm
