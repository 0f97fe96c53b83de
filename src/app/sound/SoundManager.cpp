/*
 * Turns sound keys into clips and plays them as effects or as the ambient loop, and keeps the
 * player's volume and mute settings. An effect key passes through the alias table, the mute check
 * and the cooldown before DrawTake picks clip, volume and pitch, and the next source of the pool
 * plays it. Setters change the field, push it to the sources through the Apply methods and then
 * store it. OnAwake has to run before the rest, because it creates the sources that those methods
 * use without a check.
 */
#include "app/sound/SoundManager.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Fields.h"
#include "framework/utils/AudioSourceStatusControl.h"

namespace qm {

QM_COMPONENT(SoundManager);

namespace {

constexpr std::pair<std::string_view, std::string_view> LegacySfxKeyAliasDict[] = {
    {"UI/sfx_ui_popup_open", ""},
    {"UI/sfx_ui_popup_close", ""},
    {"UI/sfx_ui_get_heart_start", "UI/sfx_ui_heart_get"},
    {"UI/sfx_ui_get_heart_end", "UI/sfx_ui_heart_get"},
    {"UI/sfx_ui_success", "UI/sfx_ui_button_click_ok"},
    {"UI/sfx_ui_button_purchase", "UI/sfx_ui_purchase_success"},
    {"UI/sfx_ui_puchase_success", "UI/sfx_ui_purchase_success"},
    {"UI/sfx_ui_button_click", "UI/sfx_ui_button_click_normal"},
    {"UI/sfx_ui_button_deny_00", "UI/sfx_ui_button_click_cancel"},
    {"UI/sfx_ui_button_deny_01", "UI/sfx_ui_button_click_cancel"},
};

float AtLeastZero(float value) {
    return std::max(0.f, value);
}

float DrawFrom(Vec2 range) {
    // Equal ends give that value without drawing a random number. A negative result becomes 0.
    return AtLeastZero(range.x == range.y ? range.x : Random::Shared().Range(range.x, range.y));
}

// Needs at least one variant. Weights 1 and 3 make a total of 4; a draw of 2.5 leaves 1.5 after
// the first and -1.5 after the second, so the second is taken. Negative weights count as 0, and if
// nothing has weight the first variant is used.
const SoundClipVariant& DrawByWeight(const std::vector<SoundClipVariant>& variants) {
    float total = 0;
    for (const SoundClipVariant& variant : variants) total += AtLeastZero(variant.Weight);
    if (total <= 0) return variants.front();

    float left = Random::Shared().Range(0.f, total);
    for (const SoundClipVariant& variant : variants) {
        left -= AtLeastZero(variant.Weight);
        if (left <= 0) return variant;
    }
    // Reached only if rounding leaves a small rest above 0 after the last subtraction.
    return variants.back();
}

}  // namespace

void PlaySfx(std::string_view key, float volumeScale) {
    // Asked first, so that the singleton is not reached for while the game shuts down.
    if (Application::IsQuitting()) return;
    if (const auto sound = SoundManager::Instance()) sound->PlaySfx(key, volumeScale);
}

std::string_view SoundManager::ResolveSfxKey(std::string_view key) {
    // The table is looked up once and its result is not resolved again, so an alias must point
    // straight at the current key. An unknown key comes back as a view of the caller's own string.
    for (const auto& [legacy, current] : LegacySfxKeyAliasDict) {
        if (legacy == key) return current;
    }
    return key;
}

void SoundManager::PlaySfx(std::string_view key, float volumeScale) {
    key = ResolveSfxKey(key);
    // The order matters: a muted call starts no cooldown. The cooldown goes by the resolved key,
    // so two old names for one sound, such as the start and end of getting a heart, share it.
    if (_isSfxMuted || key.empty() || !TryStartCooldown(key)) return;
    const auto take = DrawTake(SoundChannel::Sfx, key);
    if (!take) return;

    const auto& source = _sfxSources[_sfxIndex];
    // Sources take turns, with 0 following 7 in a pool of 8, so the pitch is changed on the source
    // that was used longest ago. EnsureSources makes at least one, which keeps the modulo from
    // dividing by zero.
    _sfxIndex = (_sfxIndex + 1) % _sfxSources.size();
    source->SetPitch(take->Pitch);
    source->PlayOneShot(take->Clip, AtLeastZero(volumeScale) * take->Volume);
}

float SoundManager::GetSfxLength(std::string_view key) const {
    key = ResolveSfxKey(key);
    // Which clip an event plays is drawn only when it is played, so there is no single length to
    // give.
    if (FindEvent(SoundChannel::Sfx, key)) return 0;
    const AudioClipRef clip = LoadClip(SoundChannel::Sfx, key);
    return clip ? clip->Length() : 0;
}

void SoundManager::PlayAmbient(std::string_view key, float volumeScale) {
    key = ResolveSfxKey(key);
    if (key.empty()) return;
    // Loads the clip directly without asking the catalog, so an event key does not work here
    // unless a clip has the same name.
    const AudioClipRef clip = LoadClip(SoundChannel::Sfx, key);
    if (!clip) return Log::Warning("[SoundManager] Missing Ambient clip: {}", key);

    _ambientVolumeScale = AtLeastZero(volumeScale);
    // Comes before the check for the same clip, so that calling again with another volumeScale
    // changes the volume of the running loop without restarting it.
    ApplySfxSettings();
    if (_ambientSource->IsPlaying() && _ambientSource->Clip() == clip) return;
    _ambientSource->SetClip(clip);
    _ambientSource->SetLoops(true);
    _ambientSource->Play();
}

void SoundManager::StopAmbient() {
    // Without a clip, RestoreAfterFrame will not start this source again.
    _ambientSource->SetClip(nullptr);
    _ambientVolumeScale = 1;
}

void SoundManager::SetBgmVolume(float volume) {
    _bgmVolume = Clamp01(volume);
    ApplyBgmSettings();
    Preferences::SetFloat(BgmVolumeKey, _bgmVolume);
    Preferences::Flush();
}

void SoundManager::SetSfxVolume(float volume) {
    _sfxVolume = Clamp01(volume);
    ApplySfxSettings();
    Preferences::SetFloat(SfxVolumeKey, _sfxVolume);
    Preferences::Flush();
}

void SoundManager::SetBgmMuted(bool isMuted) {
    // exchange returns the old value, so setting the same state again ends here and writes nothing
    // to the preferences.
    if (std::exchange(_isBgmMuted, isMuted) == isMuted) return;
    ApplyBgmSettings();
    Preferences::SetBool(BgmMutedKey, isMuted);
    Preferences::Flush();
}

void SoundManager::SetSfxMuted(bool isMuted) {
    if (std::exchange(_isSfxMuted, isMuted) == isMuted) return;
    ApplySfxSettings();
    Preferences::SetBool(SfxMutedKey, isMuted);
    Preferences::Flush();
}

void SoundManager::BackupAudioStatus() {
    // Both music sources are included, because during a cross-fade both are playing.
    std::vector sources{_activeBgmSource, IdleBgmSource(), _ambientSource};
    sources.insert(sources.end(), _sfxSources.begin(), _sfxSources.end());
    for (const auto& source : sources) {
        if (source->IsPlaying()) _audioSourceStatusControl->BackupAudioSourceStatus(source);
    }
}

void SoundManager::RestoreAudioStatus() {
    RestoreAfterFrame();
}

Routine SoundManager::RestoreAfterFrame() {
    co_await _audioSourceStatusControl->RestoreAllAudioStatusBackupsCoroutine();

    // The backup may be out of date: a fade can have ended since, or the ad's result can have begun another loop.
    ApplyBgmSettings();
    ApplySfxSettings();
    // Only loops are started again; a sound that is meant to end stays ended. The idle music
    // source is left out, since it is empty or on its way out.
    for (const auto& source : {_activeBgmSource, _ambientSource}) {
        if (source->Clip() && source->Loops() && !source->IsPlaying()) source->Play();
    }
}

void SoundManager::ResetForRestart() {
    StopBgm();
    StopAmbient();
    for (const auto& source : _sfxSources) source->Stop();
    _sequenceIndexDict.clear();
    _sfxKeyCooldowns.clear();
    _sfxIndex = 0;
    // Comes after the stops, because it pushes volumes to the sources and these include the scales
    // that StopBgm and StopAmbient have just put back to 1.
    LoadSettings();
}

AudioClipRef SoundManager::LoadClip(SoundChannel channel, std::string_view key) {
    if (key.empty()) return nullptr;
    const std::string_view root = channel == SoundChannel::Bgm ? BgmRootPath : SfxRootPath;
    // A key may already hold the full path. "UI/sfx_ui_heart_get" becomes
    // "Art/Audio/SFX/UI/sfx_ui_heart_get", while a key that begins with the root is loaded as it
    // is.
    return key.starts_with(root) ? AudioClip::Load(key) : AudioClip::Load(fmt::format("{}/{}", root, key));
}

void SoundManager::Bind(Fields& fields) {
    MonoSingleton::Bind(fields);
    fields.Value("_soundCatalog", _soundCatalog);
    // The four sources are optional, because EnsureSources creates those that are not set.
    fields.Optional("_bgmSource", _bgmSource);
    fields.Optional("_bgmTransitionSource", _bgmTransitionSource);
    fields.Optional("_sfxSource", _sfxSource);
    fields.Optional("_ambientSource", _ambientSource);
    fields.Value("_sfxPoolSize", _sfxPoolSize);
    fields.Value("_bgmFadeDurationSeconds", _bgmFadeDurationSeconds);
    fields.Value("_bgmLowPassNormalCutoffHz", _bgmLowPassNormalCutoffHz);
    fields.Value("_bgmLowPassMuffledCutoffHz", _bgmLowPassMuffledCutoffHz);
    fields.Value("_bgmLowPassTransitionSeconds", _bgmLowPassTransitionSeconds);
    fields.Value("_bgmLowPassMuffledVolumeScale", _bgmLowPassMuffledVolumeScale);
    fields.Value("_sfxKeyCooldownSeconds", _sfxKeyCooldownSeconds);
}

void SoundManager::OnAwake() {
    // Has to come before LoadSettings, which applies the volumes to the sources at once.
    EnsureSources();
    if (!_soundCatalog) _soundCatalog = SoundCatalog::Load(SoundCatalogPath);
    LoadSettings();
    _audioSourceStatusControl = std::make_shared<AudioSourceStatusControl>();
}

Handle<AudioSource> SoundManager::CreateSource(std::string name) {
    return SceneObject::Create(std::move(name), Object())->AddComponent<AudioSource>();
}

void SoundManager::EnsureSources() {
    if (!_bgmSource) _bgmSource = CreateSource("BgmSource_A");
    // Two fields set to the same source would leave nothing to fade to, so a second one is created
    // in that case too.
    if (!_bgmTransitionSource || _bgmTransitionSource == _bgmSource) _bgmTransitionSource = CreateSource("BgmSource_B");
    _activeBgmSource = _bgmSource;
    SetCutoff(_bgmLowPassNormalCutoffHz);

    if (!_ambientSource) _ambientSource = CreateSource("AmbientSource");
    if (_sfxSource) _sfxSources.push_back(_sfxSource);
    // A source that was set counts towards the size: with 8, it is joined by SfxSource_1 to
    // SfxSource_7. A size of 0 or less still gives one source.
    while (std::ssize(_sfxSources) < std::max(1, _sfxPoolSize)) {
        _sfxSources.push_back(CreateSource(fmt::format("SfxSource_{}", _sfxSources.size())));
    }
}

void SoundManager::LoadSettings() {
    // The stored number is clamped again, so a value outside 0 to 1 in the preferences does no
    // harm.
    _bgmVolume = Clamp01(Preferences::GetFloat(BgmVolumeKey, DefaultVolume));
    _sfxVolume = Clamp01(Preferences::GetFloat(SfxVolumeKey, DefaultVolume));
    _isBgmMuted = Preferences::GetBool(BgmMutedKey);
    _isSfxMuted = Preferences::GetBool(SfxMutedKey);
    ApplyBgmSettings();
    ApplySfxSettings();
}

void SoundManager::ApplySfxSettings() {
    _ambientSource->SetVolume(_ambientVolumeScale * _sfxVolume);
    _ambientSource->SetMuted(_isSfxMuted);
    for (const auto& source : _sfxSources) {
        // The player's volume sits on the source, which is why PlaySfx passes only its own scale
        // and the drawn volume to PlayOneShot.
        source->SetVolume(_sfxVolume);
        source->SetMuted(_isSfxMuted);
    }
}

const SoundEventData* SoundManager::FindEvent(SoundChannel channel, std::string_view key) const {
    const SoundEventData* event = _soundCatalog ? _soundCatalog->TryGetEvent(key) : nullptr;
    // An event of the other channel counts as not found, and DrawTake then treats the key as the
    // name of a clip.
    return event && event->Channel == channel ? event : nullptr;
}

// Needs an event with variants, which DrawTake checks before it calls.
const SoundClipVariant& SoundManager::ChooseVariant(const SoundEventData& event) {
    if (event.PlayMode == SoundPlayMode::Single) return event.Variants.front();
    if (event.PlayMode == SoundPlayMode::Random) return DrawByWeight(event.Variants);
    // A new key starts at 0. The exchange returns the present index and stores the following one,
    // so three variants play as 0, 1, 2, 0.
    size_t& next = _sequenceIndexDict[event.Key];
    return event.Variants[std::exchange(next, (next + 1) % event.Variants.size())];
}

std::optional<SoundManager::Take> SoundManager::DrawTake(SoundChannel channel, std::string_view key) {
    const auto missing = [&](std::string_view what) {
        Log::Warning("[SoundManager] Missing {} {}: {}", channel == SoundChannel::Bgm ? "BGM" : "SFX", what, key);
        return std::nullopt;
    };

    Take take;
    if (const SoundEventData* event = FindEvent(channel, key)) {
        if (event->Variants.empty()) return missing("variants");
        const SoundClipVariant& variant = ChooseVariant(*event);
        take = {.Clip = LoadClip(channel, variant.ClipPath),
                .Volume = DrawFrom(event->VolumeRange) * AtLeastZero(variant.VolumeScale),
                .Pitch = DrawFrom(event->PitchRange),
                .Loops = event->Loop};
    } else {
        // A plain clip keeps volume and pitch at 1; music loops and an effect does not.
        take = {.Clip = LoadClip(channel, key), .Loops = channel == SoundChannel::Bgm};
    }
    if (!take.Clip) return missing("clip");
    return take;
}

bool SoundManager::TryStartCooldown(std::string_view key) {
    const double now = Time::UnscaledNow();
    const auto last = _sfxKeyCooldowns.find(key);
    if (last == _sfxKeyCooldowns.end()) return _sfxKeyCooldowns.emplace(key, now).second;
    // A refused call leaves the stored time alone. With 0.05 s, calls at 0, 0.03 and 0.06 s play
    // the first and the third, so a steady burst is thinned out and not silenced for good.
    if (now - last->second < _sfxKeyCooldownSeconds) return false;
    last->second = now;
    return true;
}

}  // namespace qm
