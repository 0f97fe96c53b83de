/*
 * Measures and edits samples in place: levels, mixing, and the two ways of closing a loop. Lengths
 * in seconds go through SamplesIn, and the channels stay interleaved throughout.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>

namespace qm {

size_t Wave::SamplesIn(double seconds) const {
    // Rounds before multiplying, so the result is always whole frames: 0.001 seconds of stereo is
    // 44 * 2 = 88 samples.
    return static_cast<size_t>(std::llround(seconds * Rate) * Channels);
}

float Wave::Peak() const {
    float peak = 0;
    for (const float sample : Samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

float Wave::Loudness(double seconds) const {
    const size_t window = SamplesIn(seconds);
    double energy = 0;
    double most = 0;
    for (size_t i = 0; i < Samples.size(); ++i) {
        energy += Samples[i] * Samples[i];
        // Keeps a running sum over the window instead of adding it up anew at each step. A sound
        // shorter than the window is still divided by the full window, so it counts as quieter.
        if (i >= window) energy -= Samples[i - window] * Samples[i - window];
        most = std::max(most, energy);
    }
    return static_cast<float>(std::sqrt(most / static_cast<double>(window)));
}

void Wave::Mix(const Wave& other) {
    Samples.resize(std::max(Samples.size(), other.Samples.size()));
    for (size_t i = 0; i < other.Samples.size(); ++i) Samples[i] += other.Samples[i];
}

void Wave::Amplify(float gain) {
    for (float& sample : Samples) sample *= gain;
}

void Wave::TrimSilence() {
    // In an all-zero wave the floor is 0 and nothing lies below it, so nothing is cut.
    const float floor = Peak() * 0.006f;
    while (!Samples.empty() && std::abs(Samples.back()) < floor) Samples.pop_back();

    const size_t attack = std::min(SamplesIn(0.001), Samples.size());
    for (size_t i = 0; i < attack; ++i) Samples[i] *= static_cast<float>(i) / attack;
    const size_t release = std::min(SamplesIn(0.02), Samples.size() / 4);
    for (size_t i = 0; i < release; ++i) Samples[Samples.size() - 1 - i] *= static_cast<float>(i) / release;
}

void Wave::WrapTail(double seconds) {
    const size_t length = SamplesIn(seconds);
    // A tail longer than the loop wraps repeatedly: with length 100, sample 250 lands on 50.
    for (size_t i = length; i < Samples.size(); ++i) Samples[i % length] += Samples[i];
    Samples.resize(length);
}

void Wave::CrossfadeEnds() {
    const size_t overlap = std::min(SamplesIn(0.25), Samples.size() / 4);
    const size_t length = Samples.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        const float share = static_cast<float>(i) / overlap;
        // The squares of both weights add up to 1, which keeps the power even. Sample 0 becomes
        // the old sample `length`, the natural successor of the last one kept, so the seam is
        // smooth.
        Samples[i] = Samples[i] * std::sqrt(share) + Samples[length + i] * std::sqrt(1 - share);
    }
    Samples.resize(length);
}

}  // namespace qm
