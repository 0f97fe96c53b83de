#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace qm {

class Button;
class GameItemCell;
class Image;
class Label;
struct ShopProductData;

/// A package: its title, its art, its rewards, its badges and one button. Only a free package has anything for the
/// button to do, and that is its owner's claim; nothing here is priced or sold.
class IapPackageCardCell final : public Component {
public:
    static constexpr int PackageRewardPaletteId = 1;

    /// An art root that stands in for the background picture of one product.
    struct PackageBackgroundBinding {
        int ShopIndex = 0;
        Handle<SceneObject> Root;

        void Bind(Fields& fields);
    };

    void Setup(const ShopProductData* product, std::function<void()> onFreeClaimRequested = {},
               std::string titleTermOverride = {});
    void SetPurchaseBlocked(bool isBlocked);
    const std::vector<Handle<GameItemCell>>& RewardCells() const { return _spawnedRewardCells; }

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    void Initialize();
    void Refresh();
    bool RefreshPackageBackgrounds();
    void RefreshBackgroundImage(bool isReplacedByPackageBackground);
    void RebuildRewardList();
    void OnPurchaseButtonClicked();

    Handle<Label> _titleText;
    Handle<Label> _subtitleText;
    Handle<Image> _backgroundImage;
    Handle<Label> _priceText;
    Handle<Button> _purchaseButton;
    Handle<SceneObject> _discountRateObject;
    Handle<Label> _discountRateText;
    Handle<SceneObject> _purchaseLimitObject;
    Handle<Label> _purchaseLimitText;
    Handle<SceneObject> _rewardListContainer;
    Handle<GameItemCell> _rewardCellTemplate;
    std::vector<PackageBackgroundBinding> _packageBackgrounds;

    const ShopProductData* _product = nullptr;
    bool _isInitialized = false;
    std::vector<Handle<GameItemCell>> _spawnedRewardCells;
    std::function<void()> _onFreeClaimRequested;
    std::string _titleTermOverride;
    bool _isPurchaseBlocked = false;
};

}  // namespace qm
