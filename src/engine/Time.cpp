/*
 * Keeps one process-wide set of clocks that BeginFrame moves forward and the getters merely read,
 * so every caller within a frame sees the same time.
 */
#include "engine/Time.h"

#include <algorithm>

#include "core/ProcessState.h"

namespace qm {
namespace {

constexpr float LongestStep = 1.f / 3;

struct FrameClock {
    float Delta = 0;
    float UnscaledDelta = 0;
    float Scale = 1;
    double Now = 0;
    double UnscaledNow = 0;
    int64_t FrameCount = 0;
};

ProcessState<FrameClock> frame;

}  // namespace

float Time::Delta() {
    return frame->Delta;
}

float Time::UnscaledDelta() {
    return frame->UnscaledDelta;
}

double Time::Now() {
    return frame->Now;
}

double Time::UnscaledNow() {
    return frame->UnscaledNow;
}

int64_t Time::FrameCount() {
    return frame->FrameCount;
}

float Time::Scale() {
    return frame->Scale;
}

void Time::SetScale(float scale) {
    frame->Scale = std::max(scale, 0.f);
}

// A new scale counts from the next call on, since Delta is worked out only here. A frame of 1 s at
// scale 0.5 adds 1 to UnscaledNow but 1/6 to Now.
void Time::BeginFrame(float unscaledDelta) {
    frame->UnscaledDelta = unscaledDelta;
    frame->Delta = std::min(unscaledDelta, LongestStep) * frame->Scale;
    frame->UnscaledNow += frame->UnscaledDelta;
    frame->Now += frame->Delta;
    ++frame->FrameCount;
}

}  // namespace qm
