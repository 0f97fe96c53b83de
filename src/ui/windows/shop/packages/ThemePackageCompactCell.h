#pragma once

#include "engine/scene/Component.h"

namespace qm {

class Image;
class Label;
struct ShopProductData;

/// The small banner that tells, in edit mode, that the selected object's theme is sold as a package.
class ThemePackageCompactCell final : public Component {
public:
    void Setup(const ShopProductData& product, int themeIndex);
    void Refresh();

private:
    void Bind(Fields& fields) override;

    Handle<Image> _packageBannerImage;
    Handle<Label> _themeNameText;

    const ShopProductData* _product = nullptr;
    int _themeIndex = 0;
};

}  // namespace qm
