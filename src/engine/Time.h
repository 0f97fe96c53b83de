#pragma once

#include <cstdint>

namespace qm {

/// The frame's clocks, in seconds. For the date and the monotonic clock see `Clock`.
class Time {
public:
    /// The length of this frame times `Scale`; never more than a third of a second, however long the frame took.
    static float Delta();
    static float UnscaledDelta();
    /// The sum of all frames' `Delta` so far.
    static double Now();
    static double UnscaledNow();
    static int64_t FrameCount();

    static float Scale();
    static void SetScale(float scale);

private:
    friend class Engine;

    static void BeginFrame(float unscaledDelta);
};

}  // namespace qm
