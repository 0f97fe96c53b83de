/*
 * Draws one shop product and keeps it in step with the save. Setup stores the table row and calls
 * Refresh, which first caches the purchase count and the restock countdown and then derives badge,
 * title, price, count, arrow and button from them. Update watches the products whose limits run on
 * a clock and calls Refresh when a cached value is out of date. The predicates about limit, ad and
 * preview are shared with the purchase code, so display and sale follow the same rules.
 */
#include "ui/windows/shop/ShopCell.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/ads/AdTypes.h"
#include "app/time/TimeManager.h"
#include "core/time/Clock.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/cells/GameItemVisual.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/ShopDisplayUtil.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/shop/Wares.h"

namespace qm {

QM_COMPONENT(ShopCell);
QM_COMPONENT(PredefinedShopCell);

void ShopCell::Setup(const ShopProductData& data) {
    // Must be set before Refresh, which does nothing without a row. Only the pointer is kept.
    _data = &data;
    _itemVisual->Bind(data.RewardGameItem(), data.IconPath);
    // A bonus rate of 20 shows the tag as "+20%"; 0 or less hides it.
    SetActive(_tagObject, data.BonusRate > 0);
    if (_tagText && data.BonusRate > 0) _tagText->SetText(fmt::format("+{}%", data.BonusRate));
    Refresh();
}

void ShopCell::Refresh() {
    if (!_data) return;
    // These two come first: the helpers below read the cached values, and Update compares against
    // them.
    _purchaseCount = PurchaseCount();
    _remainingSeconds = SecondsUntilRestock();
    RefreshWatchAdBadge();
    RefreshTitle();
    RefreshPrice();
    RefreshPurchaseCount();
    RefreshTutorialArrow();

    // What the player cannot pay for still opens its preview, which says what is missing.
    const bool isWithinReach = IsAdProduct() || OpensPreview() || Wares::CanAfford(GetEffectivePriceGameItem());
    // Sold out always disables the button, even where the product could be paid for or previewed.
    _purchaseButton->SetInteractable(isWithinReach && !IsLimitReached());
    SetActive(_soldOutObject, IsSoldOutBadgeShown());

    // The first refresh only records the meaning. Later ones renew the press when a part of it
    // differs, so a finger put down on a free product does not buy it at the price that has just
    // appeared.
    const Meaning meaning{_data->Index, GetEffectivePriceGameItem(), IsAdProduct(), OpensPreview(), IsLimitReached()};
    if (_meaning && *_meaning != meaning) PressRule::Renew(_purchaseButton->Object());
    _meaning = meaning;
}

void ShopCell::ReleaseIcon() {
    _itemVisual->Clear();
}

int ShopCell::ProductIndex() const {
    return _data ? _data->Index : 0;
}

bool ShopCell::ShouldHideWhenSoldOut() const {
    return _data && _data->HideOnSoldOut && IsLimitReached();
}

// Gives the row's price unless the tutorial logic resolves another amount. Negative amounts are
// raised to 0, so a price can never add to the player's balance. Without a row the result is a
// default item.
GameItem ShopCell::GetEffectivePriceGameItem() const {
    if (!_data) return {};
    const int amount = GameLogic::TutorialProgress().ResolveShopPriceAmount(_data->Index, _data->PriceAmount);
    return {_data->PriceType, std::max(amount, 0)};
}

void ShopCell::Bind(Fields& fields) {
    fields.Required("_itemVisual", _itemVisual);
    fields.Required("_titleText", _titleText);
    fields.Required("_priceText", _priceText);
    fields.Optional("_priceTag", _priceTag);
    fields.Required("_purchaseCountText", _purchaseCountText);
    fields.Optional("_purchaseCountTag", _purchaseCountTag);
    fields.Required("_purchaseButton", _purchaseButton);
    fields.Required("_tutorialArrowIndicator", _tutorialArrowIndicator);
    fields.Optional("_watchAdButton", _watchAdButton);
    fields.Optional("_tagObject", _tagObject);
    fields.Optional("_tagText", _tagText);
    fields.Optional("_soldOutObject", _soldOutObject);
}

void ShopCell::OnLoaded() {
    _purchaseButton->OnClick.Subscribe(this, &ShopCell::OnPurchaseButtonClicked);
    // Has to be read before the first RefreshPrice, which overwrites the label's colour.
    _defaultPriceColor = _priceText->Color();
}

// Only ad products and paint are polled, as they are the ones that can show a countdown. Comparing
// whole seconds keeps this to about one refresh a second while it runs, instead of one a frame.
void ShopCell::Update() {
    if (!_data || !(IsAdProduct() || _data->Category == ShopCategory::Paint)) return;
    if (PurchaseCount() != _purchaseCount || SecondsUntilRestock() != _remainingSeconds) Refresh();
}

// Without a save nothing counts as bought, so no limit is reached.
int ShopCell::PurchaseCount() const {
    const PlayerSaveData* save = FindCurrentSave();
    return save ? PromotionLogic::GetPurchaseCount(*save, _data->Index) : 0;
}

// A running countdown takes the place of the badge. This reads the cached countdown, so Refresh
// must have updated it first.
bool ShopCell::IsSoldOutBadgeShown() const {
    return IsLimitReached() && !_remainingSeconds;
}

// A limit of 0 or less means unlimited. With a limit of 3, a count of 2 still sells and a count of
// 3 does not.
bool ShopCell::IsLimitReached() const {
    return _data->PurchaseLimit > 0 && PurchaseCount() >= _data->PurchaseLimit;
}

bool ShopCell::IsAdProduct() const {
    return _data->ComponentType == ShopComponentType::ShopAdCell;
}

bool ShopCell::IsTileObjectOrCatSkin() const {
    const GameItemType type = _data->RewardType;
    return (type == GameItemType::TileObject || type == GameItemType::CatSkin) && _data->RewardIndex > 0;
}

bool ShopCell::OpensPreview() const {
    return !IsAdProduct() && (_data->PriceType == GameItemType::Coin || _data->PriceType == GameItemType::Gem);
}

bool ShopCell::ShowsRestockTime() const {
    return _data->Category == ShopCategory::Paint && !IsAdProduct() &&
           _data->PurchaseLimitResetType != PurchaseLimitResetType::None;
}

// Empty unless the product is sold out and has a reset to wait for. Ad products count to the daily
// reset whatever their row says; others use the row's own type.
std::optional<int> ShopCell::SecondsUntilRestock() const {
    if (!IsLimitReached() || !(IsAdProduct() || ShowsRestockTime())) return std::nullopt;
    const DateTime now = Clock::Now();
    const auto resetType = IsAdProduct() ? PurchaseLimitResetType::Daily : _data->PurchaseLimitResetType;
    const auto reset = TimeManager::TryGetNextPurchaseLimitResetLocal(resetType, now);
    if (!reset) return std::nullopt;
    // Rounded up, so 0.2 seconds left still reads as 1 and the countdown does not reach 0 early. A
    // reset already past gives 0.
    return std::max(static_cast<int>(std::ceil((*reset - now).TotalSeconds())), 0);
}

void ShopCell::RefreshWatchAdBadge() {
    const bool isOffered = IsAdProduct() && !IsLimitReached();
    SetActive(_watchAdButton, isOffered);
    // The exchange must run on every call, to remember the new state even when nothing is tracked.
    // One event is sent each time the offer goes from hidden to shown, not one for each refresh.
    if (std::exchange(_isWatchAdOfferShown, isOffered) || !isOffered) return;
    const PlayerSaveData* save = FindCurrentSave();
    Analytics::Track(AnalyticsEvents::AdOffer(save ? save->Level() : 1, EnumName(AdEntryPoint::Shop)));
}

void ShopCell::RefreshTitle() {
    // The product's own localized name wins; when that comes back empty, the reward item's name is
    // used.
    std::string title = Localize(fmt::format("Shop/{}/Name", _data->Index));
    if (title.empty()) title = _data->RewardGameItem().GetDisplayName();
    const bool showsQuantity = _data->Category == ShopCategory::Feed && _data->RewardAmount > 0;
    _titleText->SetText(showsQuantity ? Wares::WithQuantity(title, _data->RewardAmount) : title);
}

void ShopCell::RefreshPrice() {
    std::string text;
    // Shows hours, minutes and seconds: 3725 seconds become 01:02:05. An ad product without a
    // countdown has an empty text.
    if (IsAdProduct() && _remainingSeconds) {
        const int seconds = *_remainingSeconds;
        text = fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else if (!IsAdProduct() && !IsLimitReached()) {
        text = ShopDisplayUtil::FormatPrice(GetEffectivePriceGameItem());
    }
    _priceText->SetText(std::move(text));
    _priceText->SetColor(PriceColor());
    const bool isPriceShown = IsAdProduct() || !IsLimitReached();
    SetActive(_priceTag, isPriceShown);
    SetActive(_priceText, isPriceShown);
}

// Ad products keep the template's colour, having no price to fall short of. Tile objects and cat
// skins use their own pair of colours, which also takes the limit into account; the others only
// show whether the player can afford them.
Color ShopCell::PriceColor() const {
    if (IsAdProduct()) return _defaultPriceColor;
    const bool canAfford = Wares::CanAfford(GetEffectivePriceGameItem());
    if (!IsTileObjectOrCatSkin()) return canAfford ? _defaultPriceColor : GameConstants::InsufficientCostColor;
    return canAfford && !IsLimitReached() ? TileObjectPurchasablePriceColor : TileObjectNotPurchasablePriceColor;
}

void ShopCell::RefreshPurchaseCount() {
    std::string text;
    Color color = ShopDisplayUtil::PurchaseCountDefaultColor;
    // Feed uses this label for the happiness it gives. The kinds below show what is left of their
    // limit, or for sold-out paint the time until restock. Anything else leaves the text empty and
    // the label hidden.
    if (_data->Category == ShopCategory::Feed) {
        text = Wares::FormatHappinessGain(_data->RewardIndex);
    } else if (IsTileObjectOrCatSkin() || IsAdProduct() || _data->Category == ShopCategory::Paint) {
        color = ShopDisplayUtil::ResolvePurchaseCountColor(_purchaseCount, _data->PurchaseLimit);
        text = ShowsRestockTime() && _remainingSeconds
                   ? ShopDisplayUtil::FormatRestockRemainTime(TimeSpan::FromSeconds(*_remainingSeconds))
                   : ShopDisplayUtil::FormatRemainingPurchaseCount(_purchaseCount, _data->PurchaseLimit);
    }
    const bool isCountShown = !text.empty();
    // The sold-out badge says it already.
    SetActive(_purchaseCountTag, isCountShown && !IsSoldOutBadgeShown());
    SetActive(_purchaseCountText, isCountShown);
    _purchaseCountText->SetText(std::move(text));
    _purchaseCountText->SetColor(color);
}

void ShopCell::RefreshTutorialArrow() {
    using namespace GameConstants;
    int tutorial = 0;
    if (_data->Index == TutorialFreeCushionShopProductIndex) tutorial = TutorialInstallFacilityIndex;
    if (_data->Index == TutorialFreeCostumeShopProductIndex) tutorial = TutorialBuyCostumeIndex;
    _tutorialArrowIndicator->SetTargetTutorialIndex(tutorial);
    // The test against 0 keeps an ordinary product, whose tutorial is 0, from matching when the
    // guided index is 0 as well.
    _tutorialArrowIndicator->SetContextVisible(tutorial != 0 && tutorial == Wares::GuidedTutorialIndex());
}

void PredefinedShopCell::Bind(Fields& fields) {
    // The base binds the widgets that its own code relies on, so it must still run here.
    ShopCell::Bind(fields);
    fields.Value("_shopIndex", _shopIndex);
}

}  // namespace qm
