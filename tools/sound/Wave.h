#pragma once

#include <cstddef>
#include <vector>

namespace qm {

/// Sound in memory, its channels interleaved.
struct Wave {
    static constexpr int Rate = 44100;

    /// The number of samples, over all channels, that last `seconds`.
    size_t SamplesIn(double seconds) const;
    float Peak() const;
    /// The root mean square of the loudest stretch of the given length.
    float Loudness(double seconds) const;

    void Mix(const Wave& other);
    void Amplify(float gain);
    /// Cuts off what has died away, and fades the ends so that neither clicks.
    void TrimSilence();
    /// Makes a loop of that length in which what rings past the end is heard over the beginning.
    void WrapTail(double seconds);
    /// Makes a loop of a steady sound by fading its end into its beginning.
    void CrossfadeEnds();

    int Channels = 1;
    std::vector<float> Samples;
};

}  // namespace qm
