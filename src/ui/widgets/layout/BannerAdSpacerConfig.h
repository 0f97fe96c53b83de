#pragma once

namespace qm {

/// How much of the screen's bottom the banner ad takes. Spacers use it as an offset, so it is kept in canvas units.
class BannerAdSpacerConfig {
public:
    /// The height of a banner that no ad service has measured.
    static constexpr float EditorSimBannerHeightDp = 50;

    static float BottomOffsetPixels();
    static void SetBannerHeight(float height);
    static void Clear() { SetBannerHeight(0); }
};

}  // namespace qm
