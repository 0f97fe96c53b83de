/*
 * Works out the wanted offset each frame but touches the rectangle only when that differs from the
 * last one set.
 */
#include "ui/widgets/layout/BannerAdSpacer.h"

#include "ui/stack/UIWindow.h"
#include "ui/widgets/layout/BannerAdSpacerConfig.h"

namespace qm {

QM_COMPONENT(BannerAdSpacer);

void BannerAdSpacer::OnEnable() {
    // Kept once found; with no window above it, the spacer makes room for the banner.
    if (!_parentWindow) _parentWindow = Object().GetComponentInParent<UIWindow>(Inactive::Include);
    Update();
}

void BannerAdSpacer::Update() {
    const bool isBannerHidden = _parentWindow && _parentWindow->HideBannerOnShow();
    const float offset = isBannerHidden ? 0 : BannerAdSpacerConfig::BottomOffsetPixels();
    if (std::exchange(_lastOffsetMinY, offset) != offset) Rect().SetOffsetMin({Rect().OffsetMin().x, offset});
}

}  // namespace qm
