#pragma once

#include "core/Math.h"

namespace qm {

/// The surface that the game is shown on, in pixels from its bottom left. It has a size even when nothing is drawn.
class Screen {
public:
    static constexpr Vec2Int DefaultSize{540, 960};

    static Vec2Int Size();
    static int Width() { return Size().x; }
    static int Height() { return Size().y; }
    static Vec2 Center() { return Vec2(Size()) * 0.5f; }
    /// The part that no notch or system bar covers.
    static Rect SafeArea();
    /// That of a phone as wide as the screen, so that sizes in device-independent points keep their share of it.
    static float Dpi();

    /// For the display, and for tests.
    static void SetSize(Vec2Int size);
    static void SetSafeInsets(float bottom, float top);
};

}  // namespace qm
