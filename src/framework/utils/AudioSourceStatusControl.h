#pragma once

#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class AudioMixer;
class AudioSource;

/// Notes how sounds stand before something takes the sound output away, such as a full-screen ad, and puts them back
/// afterwards. Make it with `std::make_shared`.
class AudioSourceStatusControl final : public Shared {
public:
    void BackupAudioSourceStatus(const Handle<AudioSource>& audioSource);
    /// A volume that the mixer does not expose is skipped.
    void BackupAudioMixerStatus(const Handle<AudioMixer>& audioMixer, std::string volumeParamName);

    /// At the end of the frame, resets the sound output, which stops everything, and then restores every backup.
    Task<> RestoreAllAudioStatusBackupsCoroutine();
    /// In the order of the backups, which are then forgotten.
    void RestoreAllAudioSourceStatus();
    void RestoreAllAudioMixerStatus();

private:
    struct AudioSourceBackup {
        Handle<AudioSource> Source;
        bool IsPlaying;
        bool Loops;
        bool IsMuted;
        float Volume;
    };
    struct AudioMixerBackup {
        Handle<AudioMixer> Mixer;
        std::string VolumeParamName;
        float Volume;
    };

    std::vector<AudioSourceBackup> _audioSourceBackups;
    std::vector<AudioMixerBackup> _audioMixerBackups;
};

}  // namespace qm
