#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisReader.h"

namespace qm {

/// A clip decoded whole: one list of samples from -1 to 1 for each channel.
struct DecodedClip {
    explicit DecodedClip(const AudioClip& clip) {
        VorbisReader reader(clip.Bytes());
        std::vector<int16_t> interleaved(static_cast<size_t>(reader.Length() * reader.Rate() + 1) * reader.Channels());
        interleaved.resize(reader.Read(interleaved, false));
        Rate = reader.Rate();
        Channels.resize(reader.Channels());
        for (size_t i = 0; i < interleaved.size(); ++i) {
            Channels[i % Channels.size()].push_back(interleaved[i] / 32768.f);
        }
    }

    /// The channels summed, as the loopback device hears them.
    std::vector<float> Mono() const {
        std::vector<float> mono(Channels.at(0).size());
        for (const std::vector<float>& channel : Channels) {
            for (size_t i = 0; i < mono.size(); ++i) mono[i] += channel[i];
        }
        return mono;
    }

    int Rate = 0;
    std::vector<std::vector<float>> Channels;
};

}  // namespace qm
