/*
 * Collects the state of audio sources and mixer volumes in two lists, and writes it back once the
 * sound output has been reset. Each restore empties its own list.
 */
#include "framework/utils/AudioSourceStatusControl.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/tasks/Waits.h"

namespace qm {

void AudioSourceStatusControl::BackupAudioSourceStatus(const Handle<AudioSource>& audioSource) {
    // The source is read at once, so the handle must refer to a live one here; only the restore
    // copes with an empty handle.
    _audioSourceBackups.push_back(
        {audioSource, audioSource->IsPlaying(), audioSource->Loops(), audioSource->IsMuted(), audioSource->Volume()});
}

void AudioSourceStatusControl::BackupAudioMixerStatus(const Handle<AudioMixer>& audioMixer,
                                                      std::string volumeParamName) {
    if (const auto volume = audioMixer->Volume(volumeParamName)) {
        _audioMixerBackups.push_back({audioMixer, std::move(volumeParamName), *volume});
    }
}

Task<> AudioSourceStatusControl::RestoreAllAudioStatusBackupsCoroutine() {
    co_await EndOfFrame();
    // Must come before the restores, or it would stop the sources that they have just started.
    Audio::Reset();
    RestoreAllAudioSourceStatus();
    RestoreAllAudioMixerStatus();
}

void AudioSourceStatusControl::RestoreAllAudioSourceStatus() {
    // The list is emptied before the loop, so a second call restores nothing.
    for (const AudioSourceBackup& backup : std::exchange(_audioSourceBackups, {})) {
        if (!backup.Source) continue;
        backup.Source->SetLoops(backup.Loops);
        backup.Source->SetMuted(backup.IsMuted);
        backup.Source->SetVolume(backup.Volume);
        // Played last, so that the sound starts with its loop, mute and volume already in place.
        if (backup.IsPlaying) backup.Source->Play();
    }
}

void AudioSourceStatusControl::RestoreAllAudioMixerStatus() {
    for (const AudioMixerBackup& backup : std::exchange(_audioMixerBackups, {})) {
        if (backup.Mixer) backup.Mixer->SetVolume(backup.VolumeParamName, backup.Volume);
    }
}

}  // namespace qm
