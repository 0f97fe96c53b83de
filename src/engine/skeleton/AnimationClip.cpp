/*
 * Works out a clip's pose at a given time, channel by channel. Holds set the base values, curves
 * add their movement to them, and switches overwrite their channels last, so the three steps must
 * keep this order.
 */
#include "engine/skeleton/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "core/Math.h"

namespace qm {
namespace {

float Eased(KeyEase ease, float t) {
    switch (ease) {
        case KeyEase::Smooth: return t * t * (3 - 2 * t);
        case KeyEase::Linear: return t;
        case KeyEase::In: return t * t;
        case KeyEase::Out: return t * (2 - t);
        case KeyEase::Step: break;
    }
    return 0;
}

}  // namespace

float ClipCurve::Sample(float progress) const {
    float time = progress * Repeats - Lag;
    // Brings a late or repeated curve back into one cycle: progress 0.1 with 2 repeats and a lag
    // of 0.5 gives -0.3, which becomes 0.7. Exactly 1 is left alone, so that a clip's end shows
    // its last key and not its first.
    if (time < 0 || time > 1) {
        time -= std::floor(time);
    }
    if (Keys.empty()) {
        return WaveHeight * std::sin(time * 2 * Pi);
    }
    const auto next = std::ranges::find_if(Keys, [time](const Key& key) { return key.Time > time; });
    if (next == Keys.begin()) {
        return next->Value;
    }
    const Key& last = *(next - 1);
    if (next == Keys.end()) {
        return last.Value;
    }
    // `next` lies strictly after `time` and `last` does not, so the divisor is above 0.
    return last.Value + (next->Value - last.Value) * Eased(next->Ease, (time - last.Time) / (next->Time - last.Time));
}

void AnimationClip::Apply(float time, std::span<float> pose) const {
    const float progress = Duration > 0 ? time / Duration : 0;
    for (const Hold& hold : Holds) {
        pose[hold.Channel] = hold.Value;
    }
    for (const ClipCurve& curve : Curves) {
        pose[curve.Channel] += curve.Sample(progress);
    }
    for (const ClipSwitch& change : Switches) {
        // Needs keys sorted by time. Before the first key, or after one that yields, the channel
        // keeps what the pose already held.
        const auto next = std::ranges::upper_bound(change.Keys, progress, {}, &ClipSwitch::Key::Time);
        if (next != change.Keys.begin() && !(next - 1)->Yields) {
            pose[change.Channel] = (next - 1)->Value;
        }
    }
}

}  // namespace qm
