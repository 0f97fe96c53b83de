/*
 * Shows a theme package's banner and theme name: Setup stores the product and theme, and Refresh
 * draws them, so it can be called again on its own.
 */
#include "ui/windows/shop/packages/ThemePackageCompactCell.h"

#include "core/Log.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "engine/canvas/Image.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"

namespace qm {

QM_COMPONENT(ThemePackageCompactCell);

// Only the product's address is kept, so the row must outlive the cell.
void ThemePackageCompactCell::Setup(const ShopProductData& product, int themeIndex) {
    _product = &product;
    _themeIndex = themeIndex;
    Refresh();
}

void ThemePackageCompactCell::Refresh() {
    if (!_product) return;
    const std::string path = fmt::format("Art/Sprite/UI/Package/spr_ui_package_banner_{}", _product->Index);
    const SpriteRef banner = Sprite::Load(path);
    if (!banner) Log::Warning("[ThemePackageCompactCell] 테마 배너 스프라이트가 없습니다. path={}", path);
    // Set even when loading failed, so that a reused cell does not keep the banner of its last
    // product.
    _packageBannerImage->SetSprite(banner);
    _themeNameText->SetText(GameItemLogic::GetDisplayName({GameItemType::TileObjectTheme, 1, _themeIndex}));
}

void ThemePackageCompactCell::Bind(Fields& fields) {
    fields.Required("_packageBannerImage", _packageBannerImage);
    fields.Required("_themeNameText", _themeNameText);
}

}  // namespace qm
