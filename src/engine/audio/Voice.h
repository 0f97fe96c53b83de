#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace qm {

/// How a clip is being played.
struct VoiceSettings {
    /// A cutoff that lets everything through.
    static constexpr float OpenCutoff = 22000;

    float Volume = 1;
    float Pitch = 1;
    float LowPassCutoff = OpenCutoff;
    bool Loops = false;
};

/// One playing of a clip. One that is not audible still lasts as long as if it were.
class Voice {
public:
    /// To be audible it needs a current `AudioDevice`, and must be stopped before that closes.
    Voice(AudioClipRef clip, const VoiceSettings& settings, bool isAudible);
    ~Voice();

    bool IsPlaying() const { return _isPlaying; }
    void Adjust(const VoiceSettings& settings);
    /// Keeps the device fed; call at least once a second.
    void Advance(float seconds);
    void Stop();

private:
    class Stream;

    AudioClipRef _clip;
    VoiceSettings _settings;
    std::unique_ptr<Stream> _stream;
    float _position = 0;
    bool _isPlaying = true;
};

}  // namespace qm
