#pragma once

#include <cstdlib>

#include "engine/render/atlas/PaintedSheets.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/view/Display.h"

namespace qm {

/// The present picture beside the one of the long way, which draws every call blended, filtered and choosing a level
/// of detail at each pixel, with each palette on a copy of its whole page: the renderer before any of its shortcuts.
struct PictureComparison {
    /// A channel may differ by this much for rounding in the rasteriser's filtering.
    static constexpr int ChannelTolerance = 8;

    PictureComparison() {
        Gpu::Instance().SetTakesShortcuts(false);
        PaintedSheets::SetShared(false);
        LongWay = Display::Capture();
        Gpu::Instance().SetTakesShortcuts(true);
        PaintedSheets::SetShared(true);
        Picture = Display::Capture();
    }

    /// The share of pixels where a channel differs by more than the tolerance.
    double DifferingShare() const {
        int differing = 0;
        for (size_t i = 0; i < Picture.Pixels().size(); ++i) {
            const Color32 a = Picture.Pixels()[i], b = LongWay.Pixels()[i];
            const auto far = [](int x, int y) { return std::abs(x - y) > ChannelTolerance; };
            differing += far(a.R, b.R) || far(a.G, b.G) || far(a.B, b.B) || far(a.A, b.A);
        }
        return static_cast<double>(differing) / static_cast<double>(Picture.Pixels().size());
    }

    Bitmap LongWay;
    Bitmap Picture;
};

}  // namespace qm
