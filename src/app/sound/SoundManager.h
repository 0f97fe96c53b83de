#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sound/SoundCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/tasks/Routine.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

class AudioSource;
class AudioSourceStatusControl;

/// Plays an effect through the sound manager. Safe at any time, also while the game shuts down.
void PlaySfx(std::string_view key, float volumeScale = 1);

/// Plays all of the game's sound by key: music that cross-fades, effects, and one ambient loop. A key is an event of
/// the catalog, or else the name of a clip. What is missing is a warning.
class SoundManager final : public MonoSingleton<SoundManager> {
public:
    static constexpr std::string_view BgmRootPath = "Art/Audio/BGM";
    static constexpr std::string_view SfxRootPath = "Art/Audio/SFX";
    static constexpr std::string_view SoundCatalogPath = "Art/Audio/SoundCatalog";
    static constexpr std::string_view BgmVolumeKey = "Audio_BgmVolume";
    static constexpr std::string_view SfxVolumeKey = "Audio_SfxVolume";
    static constexpr std::string_view BgmMutedKey = "Audio_BgmMuted";
    static constexpr std::string_view SfxMutedKey = "Audio_SfxMuted";

    /// What an old effect key plays today: empty for one that was dropped, and any other key unchanged.
    static std::string_view ResolveSfxKey(std::string_view key);

    /// The music that is already playing goes on untouched.
    void PlayBgm(std::string_view key, bool useFade = true, float volumeScale = 1);
    void StopBgm();
    const std::string& CurrentBgmKey() const { return _currentBgmKey; }
    /// Softens the music, as if it came from the next room.
    void SetBgmLowPassMuffled(bool isMuffled);

    /// A burst of one key sounds once.
    void PlaySfx(std::string_view key, float volumeScale = 1);
    /// In seconds; 0 for a missing clip and for an event of the catalog.
    float GetSfxLength(std::string_view key) const;

    void PlayAmbient(std::string_view key, float volumeScale = 1);
    void StopAmbient();

    // The player's settings, which are stored at once.

    float BgmVolume() const { return _bgmVolume; }
    float SfxVolume() const { return _sfxVolume; }
    bool IsBgmMuted() const { return _isBgmMuted; }
    bool IsSfxMuted() const { return _isSfxMuted; }
    void SetBgmVolume(float volume);
    void SetSfxVolume(float volume);
    void SetBgmMuted(bool isMuted);
    void SetSfxMuted(bool isMuted);

    /// Before and after a full-screen ad, which takes the sound output for itself.
    void BackupAudioStatus();
    void RestoreAudioStatus();

    void ResetForRestart();

private:
    static constexpr float DefaultVolume = 1;
    static constexpr int DefaultSfxPoolSize = 8;
    static constexpr float DefaultBgmFadeDurationSeconds = 0.6f;

    /// One playing of a key, with its variant chosen and its chances drawn.
    struct Take {
        AudioClipRef Clip;
        float Volume = 1;
        float Pitch = 1;
        bool Loops = false;
    };

    static AudioClipRef LoadClip(SoundChannel channel, std::string_view key);

    void Bind(Fields& fields) override;
    void OnAwake() override;
    Handle<AudioSource> CreateSource(std::string name);
    void EnsureSources();
    void LoadSettings();
    void ApplyBgmSettings();
    void ApplySfxSettings();
    Routine RestoreAfterFrame();

    const SoundEventData* FindEvent(SoundChannel channel, std::string_view key) const;
    const SoundClipVariant& ChooseVariant(const SoundEventData& event);
    std::optional<Take> DrawTake(SoundChannel channel, std::string_view key);
    bool TryStartCooldown(std::string_view key);

    Handle<AudioSource> IdleBgmSource() const;
    float BgmOutputVolume() const;
    Routine CrossFade(Handle<AudioSource> from, Handle<AudioSource> to);
    Routine MoveCutoff(float target);
    void SetCutoff(float hertz);

    std::shared_ptr<const SoundCatalog> _soundCatalog;
    Handle<AudioSource> _bgmSource;
    Handle<AudioSource> _bgmTransitionSource;
    Handle<AudioSource> _sfxSource;
    Handle<AudioSource> _ambientSource;
    int _sfxPoolSize = DefaultSfxPoolSize;
    float _bgmFadeDurationSeconds = DefaultBgmFadeDurationSeconds;
    float _bgmLowPassNormalCutoffHz = 22000;
    float _bgmLowPassMuffledCutoffHz = 1200;
    float _bgmLowPassTransitionSeconds = 0.2f;
    float _bgmLowPassMuffledVolumeScale = 0.5f;
    float _sfxKeyCooldownSeconds = 0.05f;

    std::vector<Handle<AudioSource>> _sfxSources;
    size_t _sfxIndex = 0;
    std::map<std::string, size_t> _sequenceIndexDict;
    /// When each key last played, in unscaled time.
    std::map<std::string, double, std::less<>> _sfxKeyCooldowns;
    float _bgmVolume = DefaultVolume;
    float _sfxVolume = DefaultVolume;
    bool _isBgmMuted = false;
    bool _isSfxMuted = false;
    bool _isBgmLowPassMuffled = false;
    float _bgmEventVolumeScale = 1;
    float _ambientVolumeScale = 1;
    Handle<AudioSource> _activeBgmSource;
    std::string _currentBgmKey;
    Routine _crossFade;
    Routine _cutoffChange;
    std::shared_ptr<AudioSourceStatusControl> _audioSourceStatusControl;
};

}  // namespace qm
