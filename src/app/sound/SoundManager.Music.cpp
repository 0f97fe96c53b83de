/*
 * Plays music on two sources, of which one is active and the other idle. A change of music with a
 * fade swaps their roles and runs CrossFade between them; without a fade the active source is
 * reused. Volumes come from BgmOutputVolume, which joins the player's setting, the scale of the
 * current music and the muffling. The low-pass cutoff moves in a routine of its own and is set on
 * both sources alike.
 */
#include <algorithm>
#include <cmath>

#include "app/sound/SoundManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

constexpr float LowestCutoffHz = 10;

void Silence(AudioSource& source) {
    source.Stop();
    source.SetClip(nullptr);
    source.SetVolume(0);
}

}  // namespace

void SoundManager::PlayBgm(std::string_view key, bool useFade, float volumeScale) {
    if (key.empty()) return;
    const auto take = DrawTake(SoundChannel::Bgm, key);
    if (!take) return;
    const Handle<AudioSource> previous = _activeBgmSource;
    if (previous->IsPlaying() && previous->Clip() == take->Clip && _currentBgmKey == key) return;

    // A fade still under way would go on writing volumes, so it is stopped first. Its outgoing
    // source is the idle one here, and silencing it frees it for the new music.
    _crossFade.Stop();
    Silence(*IdleBgmSource());
    const bool fades = useFade && _bgmFadeDurationSeconds > 0 && previous->IsPlaying();
    if (fades) _activeBgmSource = IdleBgmSource();

    // For an event of the catalog the drawn volume counts and the caller's volumeScale is ignored;
    // a plain clip takes volumeScale, with negatives raised to 0.
    _bgmEventVolumeScale = FindEvent(SoundChannel::Bgm, key) ? take->Volume : std::max(0.f, volumeScale);
    _currentBgmKey = key;
    _activeBgmSource->SetClip(take->Clip);
    _activeBgmSource->SetLoops(take->Loops);
    _activeBgmSource->SetPitch(take->Pitch);
    _activeBgmSource->SetVolume(fades ? 0 : BgmOutputVolume());
    _activeBgmSource->Play();
    if (fades) _crossFade = CrossFade(previous, _activeBgmSource);
}

void SoundManager::StopBgm() {
    _crossFade.Stop();
    // Left half way, the filter would colour whatever plays next.
    if (_cutoffChange.IsRunning()) {
        SetCutoff(_isBgmLowPassMuffled ? _bgmLowPassMuffledCutoffHz : _bgmLowPassNormalCutoffHz);
    }
    _cutoffChange.Stop();
    Silence(*_bgmSource);
    Silence(*_bgmTransitionSource);
    _activeBgmSource = _bgmSource;
    _currentBgmKey.clear();
    _bgmEventVolumeScale = 1;
}

void SoundManager::SetBgmLowPassMuffled(bool isMuffled) {
    _isBgmLowPassMuffled = isMuffled;
    ApplyBgmSettings();
    _cutoffChange.Stop();
    _cutoffChange = MoveCutoff(isMuffled ? _bgmLowPassMuffledCutoffHz : _bgmLowPassNormalCutoffHz);
}

void SoundManager::ApplyBgmSettings() {
    // During a cross-fade the volume is left to CrossFade, which reads BgmOutputVolume each frame
    // and so picks up a changed setting by itself.
    if (!_crossFade.IsRunning()) _activeBgmSource->SetVolume(BgmOutputVolume());
    _bgmSource->SetMuted(_isBgmMuted);
    _bgmTransitionSource->SetMuted(_isBgmMuted);
}

Handle<AudioSource> SoundManager::IdleBgmSource() const {
    return _activeBgmSource == _bgmSource ? _bgmTransitionSource : _bgmSource;
}

float SoundManager::BgmOutputVolume() const {
    return _bgmVolume * _bgmEventVolumeScale * (_isBgmLowPassMuffled ? Clamp01(_bgmLowPassMuffledVolumeScale) : 1);
}

Routine SoundManager::CrossFade(Handle<AudioSource> from, Handle<AudioSource> to) {
    // The fade starts from the volume the source has now, not from full. Music interrupted at 0.4
    // on its own way in fades out from 0.4, without a jump.
    const float startVolume = from->Volume();
    for (float elapsed = 0; elapsed < _bgmFadeDurationSeconds;) {
        elapsed += Time::UnscaledDelta();
        // With a duration of 0.6 s, 0.15 s gives 0.25: the old music is at 75% of its start volume
        // and the new at 25% of its output. The clamp keeps a long last frame from going past 1.
        const float progress = Clamp01(elapsed / _bgmFadeDurationSeconds);
        from->SetVolume(startVolume * (1 - progress));
        to->SetVolume(progress * BgmOutputVolume());
        co_await NextFrame();
    }
    Silence(*from);
    to->SetVolume(BgmOutputVolume());
}

Routine SoundManager::MoveCutoff(float target) {
    const float start = _bgmSource->LowPassCutoff();
    // From 22000 to 1200 Hz in 0.2 s, the cutoff is 11600 after 0.1 s. The loop ends before the
    // fraction reaches 1, so the last SetCutoff lands on the target; with a duration of 0 it is
    // the only step.
    for (float elapsed = 0; elapsed < _bgmLowPassTransitionSeconds; elapsed += Time::UnscaledDelta()) {
        SetCutoff(std::lerp(start, target, elapsed / _bgmLowPassTransitionSeconds));
        co_await NextFrame();
    }
    SetCutoff(target);
}

void SoundManager::SetCutoff(float hertz) {
    for (const auto& source : {_bgmSource, _bgmTransitionSource}) {
        source->SetLowPassCutoff(std::max(LowestCutoffHz, hertz));
    }
}

}  // namespace qm
