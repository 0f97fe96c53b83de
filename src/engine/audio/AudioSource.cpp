/*
 * Turns a component's settings into voices and keeps those voices in step with them. Begin starts
 * both the clip and the one-shots and records each as a Sound, whose own scale and kind SettingsOf
 * combines with the shared settings.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace qm {

QM_COMPONENT(AudioSource);

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip != _clip) StopClip();
    _clip = std::move(clip);
}

void AudioSource::RouteTo(AudioMixer& mixer, std::string volumeName) {
    const auto follow = [this, &mixer, volumeName] {
        // Decibels become a linear factor: -20 dB gives 0.1, and a name that is not exposed counts
        // as 0 dB, a factor of 1.
        Change(_mixerGain, std::pow(10.f, mixer.Volume(volumeName).value_or(0) / 20));
    };
    _routing = mixer.OnChanged.Watch(follow);
    // The watch reports only later changes, so the present volume is applied by hand.
    follow();
}

void AudioSource::Play() {
    StopClip();
    Begin(_clip, {});
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
    Begin(std::move(clip), {.VolumeScale = volumeScale, .IsOneShot = true});
}

void AudioSource::Stop() {
    for (const Sound& sound : _sounds) sound.Playback->Stop();
}

bool AudioSource::IsPlaying() const {
    return std::ranges::any_of(_sounds, [](const Sound& sound) { return sound.Playback->IsPlaying(); });
}

VoiceSettings AudioSource::SettingsOf(const Sound& sound) const {
    VoiceSettings settings = _settings;
    // Volume 0.5, scale 0.5 and mixer gain 0.1 give 0.025.
    settings.Volume *= _isMuted ? 0 : sound.VolumeScale * _mixerGain;
    settings.Loops &= !sound.IsOneShot;
    return settings;
}

void AudioSource::Begin(AudioClipRef clip, Sound sound) {
    if (!clip || !IsActiveAndEnabled()) return;
    // Finished sounds are dropped only here, so until the next start the list may hold some.
    std::erase_if(_sounds, [](const Sound& earlier) { return !earlier.Playback->IsPlaying(); });
    sound.Playback = Audio::Play(std::move(clip), SettingsOf(sound));
    _sounds.push_back(std::move(sound));
}

void AudioSource::StopClip() {
    for (const Sound& sound : _sounds) {
        if (!sound.IsOneShot) sound.Playback->Stop();
    }
}

}  // namespace qm
