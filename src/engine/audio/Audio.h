#pragma once

#include <memory>
#include <vector>

#include "core/Math.h"
#include "engine/audio/Voice.h"

namespace qm {

/// The sound output. It opens when the first sound plays; in a headless run, or without a device, the game is silent.
class Audio {
public:
    /// Starts a clip, which plays on until it ends or is stopped.
    static std::shared_ptr<Voice> Play(AudioClipRef clip, const VoiceSettings& settings);
    /// Stops every sound and lets go of the device, so that the next sound opens it afresh.
    static void Reset();

    /// For tests: from now on sound goes nowhere but into `Listen`.
    static void UseLoopback();
    /// The next stretch of the output, in mono at `AudioDevice::LoopbackRate`.
    static std::vector<float> Listen(Seconds duration);
};

}  // namespace qm
