#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Voice.h"
#include "engine/scene/Component.h"

namespace qm {

/// Plays its clip, and any number of one-shots over it. Settings apply at once to all that it is playing, and it falls
/// silent when it is disabled. The game's time scale does not affect it.
class AudioSource final : public Component {
public:
    const AudioClipRef& Clip() const { return _clip; }
    /// Another clip stops the one that is playing.
    void SetClip(AudioClipRef clip);
    /// One-shots never loop.
    bool Loops() const { return _settings.Loops; }
    void SetLoops(bool loops) { Change(_settings.Loops, loops); }
    /// From 0 to 1.
    float Volume() const { return _settings.Volume; }
    void SetVolume(float volume) { Change(_settings.Volume, Clamp01(volume)); }
    /// A factor on the speed of play.
    float Pitch() const { return _settings.Pitch; }
    void SetPitch(float pitch) { Change(_settings.Pitch, pitch); }
    /// A muted source plays on, unheard.
    bool IsMuted() const { return _isMuted; }
    void SetMuted(bool isMuted) { Change(_isMuted, isMuted); }
    /// In hertz.
    float LowPassCutoff() const { return _settings.LowPassCutoff; }
    void SetLowPassCutoff(float hertz) { Change(_settings.LowPassCutoff, hertz); }
    /// Puts it under one of a mixer's volumes.
    void RouteTo(AudioMixer& mixer, std::string volumeName);

    /// Starts the clip from its beginning.
    void Play();
    void PlayOneShot(AudioClipRef clip, float volumeScale = 1);
    /// Stops the one-shots too.
    void Stop();
    bool IsPlaying() const;

private:
    struct Sound {
        std::shared_ptr<Voice> Playback;
        float VolumeScale = 1;
        bool IsOneShot = false;
    };

    void OnDisable() override { Stop(); }

    template <class T>
    void Change(T& setting, T value) {
        setting = value;
        for (const Sound& sound : _sounds) sound.Playback->Adjust(SettingsOf(sound));
    }
    VoiceSettings SettingsOf(const Sound& sound) const;
    void Begin(AudioClipRef clip, Sound sound);
    void StopClip();

    AudioClipRef _clip;
    VoiceSettings _settings;
    bool _isMuted = false;
    float _mixerGain = 1;
    Subscription _routing;
    std::vector<Sound> _sounds;
};

}  // namespace qm
