#pragma once

#include <optional>

#include "core/Color.h"
#include "core/async/Task.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class GameItemVisual;
class Label;
class TutorialArrowIndicator;
struct ShopProductData;

/// One product of a shop. It shows its price and what is left of it, and sells it for a currency or for an ad.
class ShopCell : public Component {
public:
    static constexpr Color TileObjectPurchasablePriceColor = Color::FromBytes({25, 118, 210, 255});
    static constexpr Color TileObjectNotPurchasablePriceColor = Colors::Black;

    /// The row must outlive the cell, as those of the tables do.
    void Setup(const ShopProductData& data);
    void Refresh();
    void ReleaseIcon();

    /// 0 before `Setup`.
    int ProductIndex() const;
    bool ShouldHideWhenSoldOut() const;
    /// What a tutorial asks the player to buy costs nothing.
    GameItem GetEffectivePriceGameItem() const;
    /// True when it was bought for currency. For an ad product this only starts the ad.
    bool TryExecutePurchase();

protected:
    void Bind(Fields& fields) override;

private:
    void OnLoaded() override;
    void Update() override;

    int PurchaseCount() const;
    bool IsSoldOutBadgeShown() const;
    bool IsLimitReached() const;
    bool IsAdProduct() const;
    bool IsTileObjectOrCatSkin() const;
    bool OpensPreview() const;
    /// Sold-out paint says when it is back.
    bool ShowsRestockTime() const;
    /// Of the countdown that it shows, if any.
    std::optional<int> SecondsUntilRestock() const;

    void RefreshWatchAdBadge();
    void RefreshTitle();
    void RefreshPrice();
    void RefreshPurchaseCount();
    void RefreshTutorialArrow();
    Color PriceColor() const;

    // ShopCell.Purchase.cpp
    void OnPurchaseButtonClicked();
    Task<> OpenPreviewAsync();
    bool CheckPurchase(const GameItem& price);
    bool TryBuy(const GameItem& price);
    void WatchAd();
    static bool TryGrant(const ShopProductData& product);

    Handle<GameItemVisual> _itemVisual;
    Handle<Label> _titleText;
    Handle<Label> _priceText;
    /// What the price is written on; it shows with the price.
    Handle<SceneObject> _priceTag;
    Handle<Label> _purchaseCountText;
    /// What the count is written on; it shows with the count.
    Handle<SceneObject> _purchaseCountTag;
    Handle<Button> _purchaseButton;
    Handle<SceneObject> _watchAdButton;
    Handle<TutorialArrowIndicator> _tutorialArrowIndicator;
    Handle<SceneObject> _tagObject;
    Handle<Label> _tagText;
    Handle<SceneObject> _soldOutObject;

    const ShopProductData* _data = nullptr;
    Color _defaultPriceColor = Colors::White;
    /// As last shown.
    int _purchaseCount = 0;
    std::optional<int> _remainingSeconds;
    bool _isWatchAdOfferShown = false;
    /// What a tap on it does, as last shown: the product, what it costs, and whether it plays an ad, opens a preview
    /// or is sold out. When that changes under a finger, as a free first one turning paid, the cell stands anew.
    struct Meaning {
        int Product = 0;
        GameItem Price;
        bool IsAd = false;
        bool OpensPreview = false;
        bool IsLimitReached = false;
        bool operator==(const Meaning&) const = default;
    };
    std::optional<Meaning> _meaning;
};

/// A cell that stands in the shop's template, for one product.
class PredefinedShopCell final : public ShopCell {
public:
    int ShopIndex() const { return _shopIndex; }

private:
    void Bind(Fields& fields) override;

    int _shopIndex = 0;
};

}  // namespace qm
