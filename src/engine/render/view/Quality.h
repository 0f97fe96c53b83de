#pragma once

namespace qm {

/// What a quality level trades for speed and memory. A change shows in the next picture.
struct Quality {
    static Quality& Current();

    /// The share of the screen's resolution at which cameras draw, 0.1 to 1. The overlay is always sharp.
    float RenderScale = 1;
    /// How many times atlases are halved as they load.
    int MipmapLimit = 0;
    bool WaitsForVerticalSync = false;
};

}  // namespace qm
