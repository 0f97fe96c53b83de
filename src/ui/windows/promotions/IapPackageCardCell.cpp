/*
 * Fills a package card from one shop row and passes its button's click to the owner. Setup is the
 * way in: it wires the button on the first call, stores the row, the callback and the title
 * override, then rebuilds the reward cells and refreshes texts, badges and art. The later steps
 * read the stored row through _product, a plain pointer that the card does not own, so the row has
 * to outlive its use here. A block on the button is kept apart from the row and survives a new
 * Setup.
 */
#include "ui/windows/promotions/IapPackageCardCell.h"

#include "core/Log.h"
#include "core/text/Format.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "logic/items/GameItemLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/shop/packages/ThemePackages.h"

namespace qm {

QM_COMPONENT(IapPackageCardCell);

void IapPackageCardCell::PackageBackgroundBinding::Bind(Fields& fields) {
    fields.Value("_shopIndex", ShopIndex);
    fields.Optional("_root", Root);
}

void IapPackageCardCell::Bind(Fields& fields) {
    fields.Optional("_titleText", _titleText);
    fields.Optional("_subtitleText", _subtitleText);
    fields.Optional("_backgroundImage", _backgroundImage);
    fields.Optional("_priceText", _priceText);
    fields.Optional("_purchaseButton", _purchaseButton);
    fields.Optional("_discountRateObject", _discountRateObject);
    fields.Optional("_discountRateText", _discountRateText);
    fields.Optional("_purchaseLimitObject", _purchaseLimitObject);
    fields.Optional("_purchaseLimitText", _purchaseLimitText);
    fields.Optional("_rewardListContainer", _rewardListContainer);
    fields.Optional("_rewardCellTemplate", _rewardCellTemplate);
    fields.Records("_packageBackgrounds", _packageBackgrounds);
}

// Setup calls this each time, and the exchange lets only the first call through, so the button is
// subscribed once however often the card is filled. A missing reference is only logged; the code
// that uses these fields tests them again and leaves out that part of the card.
void IapPackageCardCell::Initialize() {
    if (std::exchange(_isInitialized, true)) return;
    const auto require = [](bool isSet, std::string_view field) {
        if (!isSet) Log::Error("[IapPackageCardCell] Missing required serialized reference: {}", field);
    };
    require(bool(_titleText), "_titleText");
    require(bool(_priceText), "_priceText");
    require(bool(_purchaseButton), "_purchaseButton");
    require(bool(_rewardListContainer), "_rewardListContainer");
    require(bool(_rewardCellTemplate), "_rewardCellTemplate");
    if (_purchaseButton) _purchaseButton->OnClick.Subscribe(this, &IapPackageCardCell::OnPurchaseButtonClicked);
}

void IapPackageCardCell::OnDestroy() {
    if (_purchaseButton) _purchaseButton->OnClick.Unsubscribe(this);
}

void IapPackageCardCell::Setup(const ShopProductData* product, std::function<void()> onFreeClaimRequested,
                               std::string titleTermOverride) {
    Initialize();
    // Returning before any field is assigned leaves the card with its earlier product, callback
    // and reward cells.
    if (!product) return Log::Error("[IapPackageCardCell] ShopProductData가 null입니다.");
    if (product->IsFree() && !onFreeClaimRequested)
        Log::Error("[IapPackageCardCell] 무료 슬롯에 수령 콜백이 없습니다. ShopIndex={}", product->Index);
    _product = product;
    _onFreeClaimRequested = std::move(onFreeClaimRequested);
    _titleTermOverride = std::move(titleTermOverride);
    // A block set before this call still holds: after SetPurchaseBlocked(true), filling the card
    // with another product leaves the button off.
    if (_purchaseButton) _purchaseButton->SetInteractable(!_isPurchaseBlocked);
    RebuildRewardList();
    Refresh();
}

void IapPackageCardCell::SetPurchaseBlocked(bool isBlocked) {
    _isPurchaseBlocked = isBlocked;
    if (_purchaseButton) _purchaseButton->SetInteractable(!isBlocked);
}

void IapPackageCardCell::Refresh() {
    if (!_product) return;
    const ShopProductData& product = *_product;
    // Without an override the term comes from the row's index, so index 42 gives "Shop/42/Name".
    const std::string titleTerm =
        _titleTermOverride.empty() ? fmt::format("Shop/{}/Name", product.Index) : _titleTermOverride;
    if (_titleText) _titleText->SetText(Localization::Get(titleTerm));
    if (_subtitleText) {
        const auto subtitle = ThemePackageSubtitle::TryResolve(product);
        SetActive(_subtitleText, subtitle.has_value());
        if (subtitle) _subtitleText->SetText(*subtitle);
    }
    // The package roots go first, because whether one of them matched decides if the common
    // background picture still gets a sprite.
    RefreshBackgroundImage(RefreshPackageBackgrounds());
    SetActive(_purchaseLimitObject, product.PurchaseLimit > 0);
    if (product.PurchaseLimit > 0 && _purchaseLimitText)
        _purchaseLimitText->SetText(Localize("UI/Shop/PurchaseLimit", {{"COUNT", product.PurchaseLimit}}));
    SetActive(_discountRateObject, !product.DiscountRateText.empty());
    if (!product.DiscountRateText.empty() && _discountRateText) {
        _discountRateText->SetText(
            Localize("UI/Promotion/DiscountRateFormat", {{"VALUE", std::string_view(product.DiscountRateText)}}));
    }
    // A product that is not free has no price in the game's currencies, so it shows none.
    if (_priceText) _priceText->SetText(product.IsFree() ? Localize("UI/Promotion/Free") : std::string());
}

// Switches on the root bound to this product and the others off, so a card filled again with
// another product does not keep the old art. Returns true only if a matching binding really has a
// root; with no bindings at all it returns false without a warning, as such a card uses the common
// picture.
bool IapPackageCardCell::RefreshPackageBackgrounds() {
    if (_packageBackgrounds.empty()) return false;
    bool isMatched = false;
    for (const PackageBackgroundBinding& binding : _packageBackgrounds) {
        const bool isThis = binding.ShopIndex == _product->Index;
        isMatched |= isThis && binding.Root;
        SetActive(binding.Root, isThis);
    }
    if (!isMatched)
        Log::Warning("[IapPackageCardCell] 패키지 배경이 배선되지 않았습니다. ShopIndex={}", _product->Index);
    return isMatched;
}

// Tries the sprite of the product's theme first and its icon path second. If a package root has
// taken over, or neither source gives a sprite, an empty one is passed on, so the last product's
// picture is not kept.
void IapPackageCardCell::RefreshBackgroundImage(bool isReplacedByPackageBackground) {
    if (!_backgroundImage) return;
    SpriteRef sprite;
    if (!isReplacedByPackageBackground) {
        if (const auto theme = ThemePackageInstallNavigator::TryGetThemeIndex(*_product))
            sprite = GameItemLogic::GetSprite(GameItemType::TileObjectTheme, *theme);
        if (!sprite && !_product->IconPath.empty()) sprite = Sprite::Load(_product->IconPath);
    }
    ShowSprite(_backgroundImage, std::move(sprite));
}

void IapPackageCardCell::RebuildRewardList() {
    // These handles point at the children destroyed below, so they are dropped first;
    // RewardCells() is then empty if the method returns early.
    _spawnedRewardCells.clear();
    if (_rewardListContainer) {
        for (const auto& child : _rewardListContainer->Children()) {
            // The template may itself be a child of the container. It is spared, since the cells
            // below are made from it.
            if (!_rewardCellTemplate || child.Get() != &_rewardCellTemplate->Object()) child->Destroy();
        }
    }
    if (!_rewardListContainer || !_rewardCellTemplate || !_product) return;
    for (const GameItem& reward : _product->Rewards) {
        // Rewards that cannot be granted get no cell, so positions in _spawnedRewardCells need not
        // match those in the row's Rewards.
        if (!IsGrantableAmount(reward.Type, reward.Amount)) continue;
        const auto cell = UITemplateInstantiator::Instantiate(_rewardCellTemplate, _rewardListContainer);
        if (!cell) continue;
        // Tile objects take their sprite from a palette and hand a palette selection to the
        // preview; other rewards go by type and index and pass null.
        const bool isObject = reward.Type == GameItemType::TileObject;
        cell->Setup(isObject ? GameItemLogic::GetTileObjectPaletteSprite(reward.Index, PackageRewardPaletteId)
                             : GameItemLogic::GetSprite(reward.Type, reward.Index),
                    std::to_string(reward.Amount), reward.Type, reward.Index, false);
        cell->EnableJustPreviewOnClick(reward, isObject ? TileObjectPaletteSelection::ForSingleTileObject(1) : nullptr);
        ThemePreviewRedDotBinder::Bind(cell, reward);
        _spawnedRewardCells.push_back(cell);
    }
}

void IapPackageCardCell::OnPurchaseButtonClicked() {
    // A paid product given no callback lands here too, and its click does nothing.
    if (_product && _onFreeClaimRequested) _onFreeClaimRequested();
}

}  // namespace qm
