#pragma once

#include "data/gamedata/rows/ShopProductData.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/shop/ShopShelves.h"

namespace qm {

class Button;

/// The small shop of one currency. Coins, gems and paint each have a template of it.
class ResourceShopWindow final : public UIWindow {
public:
    static Task<Handle<UIWindow>> OpenAsync(ShopCategory shopCategory);
    static Task<Handle<UIWindow>> OpenCoinAsync() { return OpenAsync(ShopCategory::Coin); }
    static Task<Handle<UIWindow>> OpenGemAsync() { return OpenAsync(ShopCategory::Gem); }
    static Task<Handle<UIWindow>> OpenPaintAsync() { return OpenAsync(ShopCategory::Paint); }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    Handle<SceneObject> _categoryTransform;
    Handle<Button> _closeButton;
    ShopCategory _shopCategory = ShopCategory::Coin;

    ShopShelves _shopCells{"ResourceShopWindow"};
};

}  // namespace qm
