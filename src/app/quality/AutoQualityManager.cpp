/*
 * Sets a baseline quality level at start from the player's stored choice, a stored detection or a
 * fresh reading of the device, in that order. Update then averages frame times and moves the
 * current level by single steps between Low and that baseline. Baselines and steps both reach the
 * engine through Apply. Steps are not stored, so the next start begins from a baseline again. The
 * render scale goes out through a process-wide callback, which may be set before or after the
 * manager exists.
 */
#include "app/quality/AutoQualityManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Quality.h"
#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {

QM_COMPONENT(AutoQualityManager);

namespace {

constexpr QualityProfile LowProfile{.MipmapLimit = 2, .RenderScale = 0.75f};
constexpr QualityProfile MidProfile{.MipmapLimit = 1, .RenderScale = 0.9f};
constexpr QualityProfile HighProfile{.MipmapLimit = 0, .RenderScale = 1};

// Each frame moves the average by a twentieth of the difference: from 16 ms, one frame of 36 ms
// lifts it only to 17 ms.
constexpr float FrameSampleSmoothing = 0.05f;
// At a target of 60 the budget is 16.7 ms, so time counts as slow once the average passes 20 ms.
constexpr float DegradeRatio = 1.2f;
constexpr float RecoverRatio = 0.85f;
constexpr float DegradeHoldSeconds = 5;
constexpr float RecoverHoldSeconds = 60;
constexpr float ChangeCooldownSeconds = 10;
constexpr float WarmupSeconds = 3;
constexpr float FrameSpikeIgnoreSeconds = 0.5f;

ProcessState<std::function<void(float)>> renderScaleApplier;

// Relies on the levels being numbered from Low as 0. With Mid as the highest, 2 gives Mid and -1
// gives Low.
QualityLevel LevelUpTo(QualityLevel highest, int level) {
    return static_cast<QualityLevel>(std::clamp(level, 0, static_cast<int>(highest)));
}

// A stored number outside the enum is clamped, so 7 reads as High.
QualityLevel StoredLevel(std::string_view key) {
    return LevelUpTo(QualityLevel::High, Preferences::GetInt(key));
}

}  // namespace

DeviceSpecs DeviceSpecs::Read() {
    const DeviceInfo& device = Ports::Get<IDevice>().Info();
    // A phone's chip shares the system's memory and GL ES does not say how much of it; a quarter is usual.
    return {device.SystemMemoryMb, device.SystemMemoryMb / 4, device.ProcessorCount, Display::GraphicsDeviceName()};
}

// The chip's name is judged before any number, so an Adreno 6 device is Medium whatever its
// memory. For an unlisted chip, 4096 MB with 8 cores gives 1024 MB of graphics memory and Medium,
// since High needs 5000 MB.
DeviceTier DeviceSpecs::Tier() const {
    for (const char* slowChip : {"mali-t", "mali-g3", "mali-g5", "powervr sgx", "powervr rogue"}) {
        if (ContainsIgnoreCase(GraphicsDeviceName, slowChip)) return DeviceTier::Low;
    }
    if (ContainsIgnoreCase(GraphicsDeviceName, "adreno 6")) return DeviceTier::Medium;
    if (SystemMemoryMb < 3000 || GraphicsMemoryMb < 500 || ProcessorCount <= 4) return DeviceTier::Low;
    return SystemMemoryMb >= 5000 && GraphicsMemoryMb >= 1000 ? DeviceTier::High : DeviceTier::Medium;
}

QualityProfile AutoQualityManager::ResolveProfile(QualityLevel level) {
    if (level == QualityLevel::Low) return LowProfile;
    return level == QualityLevel::Mid ? MidProfile : HighProfile;
}

void AutoQualityManager::ConfigureRenderScaleApplier(std::function<void(float)> applier) {
    *renderScaleApplier = applier;
    // Covers an applier that comes after the manager's first Apply, which found none to call.
    if (applier && HasInstance()) applier(Instance()->CurrentRenderScale());
}

void AutoQualityManager::SetPowerProfile(PowerProfile profile) {
    if (std::exchange(_currentPowerProfile, profile) == profile) return;
    Application::SetTargetFrameRate(TargetFrameRate);
    Log::Info("[AutoQualityManager] 전력 프로파일 전환: {} (TargetFps={})", EnumName(profile), TargetFrameRate);
}

void AutoQualityManager::SetUserQuality(QualityLevel level) {
    ApplyBaselineQuality(level);
    Preferences::SetInt(PrefUserKey, static_cast<int>(level));
    Preferences::Flush();
    Log::Info("[AutoQualityManager] 유저 선택 품질 저장: {}", EnumName(level));
}

void AutoQualityManager::ForceReDetect() {
    DetectAndStore();
    Log::Info("[AutoQualityManager] 강제 재감지 및 저장 완료: {}", EnumName(_baselineQuality));
}

void AutoQualityManager::ApplyBaselineQuality(QualityLevel level) {
    _baselineQuality = level;
    // A zero average makes the next accepted frame its starting value, so frames from the old
    // level don't weigh on the new one.
    _smoothedFrameSeconds = _overBudgetSeconds = _underBudgetSeconds = 0;
    _cooldownSeconds = WarmupSeconds;
    Apply(level);
}

void AutoQualityManager::OnAwake() {
    // In the second branch a missing rule number reads as 1, which differs from the current 2, so
    // a detection stored without one is made again.
    if (Preferences::HasKey(PrefUserKey)) {
        Log::Info("[AutoQualityManager] 유저 선택 품질 로드: {}", EnumName(StoredLevel(PrefUserKey)));
        ApplyBaselineQuality(StoredLevel(PrefUserKey));
    } else if (Preferences::HasKey(PrefAutoKey) && Preferences::GetInt(PrefAutoRuleKey, 1) == AutoDetectRuleVersion) {
        Log::Info("[AutoQualityManager] 이전 감지 품질 로드: {}", EnumName(StoredLevel(PrefAutoKey)));
        ApplyBaselineQuality(StoredLevel(PrefAutoKey));
    } else {
        DetectAndStore();
        Log::Info("[AutoQualityManager] 최초 자동 감지 완료: {}", EnumName(_baselineQuality));
    }
}

void AutoQualityManager::Update() {
    const float frame = Time::UnscaledDelta();
    if (frame <= 0 || frame > FrameSpikeIgnoreSeconds) return;
    _smoothedFrameSeconds += (frame - _smoothedFrameSeconds) * (_smoothedFrameSeconds > 0 ? FrameSampleSmoothing : 1);
    // The average keeps following frames during the cooldown, but neither hold timer runs.
    if (_cooldownSeconds > 0) {
        _cooldownSeconds -= frame;
        return;
    }

    // The floor of 1 keeps a zero or negative target rate from dividing by zero or giving a
    // negative budget.
    const float budget = 1.f / static_cast<float>(std::max(1, Application::TargetFrameRate()));
    if (_smoothedFrameSeconds > budget * DegradeRatio) {
        _underBudgetSeconds = 0;
        _overBudgetSeconds += frame;
        if (_overBudgetSeconds >= DegradeHoldSeconds) Step(-1);
    } else if (_smoothedFrameSeconds < budget * RecoverRatio) {
        _overBudgetSeconds = 0;
        _underBudgetSeconds += frame;
        if (_underBudgetSeconds >= RecoverHoldSeconds) Step(+1);
    } else {
        // Between the two limits the timers drain instead of clearing: 4 slow seconds followed by
        // 1 second here leave 3.
        _overBudgetSeconds = std::max(0.f, _overBudgetSeconds - frame);
        _underBudgetSeconds = std::max(0.f, _underBudgetSeconds - frame);
    }
}

void AutoQualityManager::DetectAndStore() {
    const DeviceSpecs specs = DeviceSpecs::Read();
    Log::Info("[AutoQualityManager] 기기 정보 - RAM: {}MB, VRAM: {}MB, Cores: {}, GPU: {}", specs.SystemMemoryMb,
              specs.GraphicsMemoryMb, specs.ProcessorCount, specs.GraphicsDeviceName);
    _currentTier = specs.Tier();
    // The cast holds only while DeviceTier and QualityLevel list their values in the same order.
    ApplyBaselineQuality(static_cast<QualityLevel>(_currentTier));
    Preferences::SetInt(PrefAutoKey, static_cast<int>(_baselineQuality));
    Preferences::SetInt(PrefAutoRuleKey, AutoDetectRuleVersion);
    Preferences::Flush();
}

void AutoQualityManager::Apply(QualityLevel level) {
    const QualityProfile profile = ResolveProfile(level);
    Quality::Current().MipmapLimit = profile.MipmapLimit;
    Quality::Current().WaitsForVerticalSync = false;
    _currentQuality = level;
    if (*renderScaleApplier) (*renderScaleApplier)(profile.RenderScale);
    Application::SetTargetFrameRate(TargetFrameRate);
    Log::Info("[AutoQualityManager] 품질 적용 완료: {} (MipmapLimit={}, RenderScale={}, TargetFps={}, Profile={})",
              EnumName(level), profile.MipmapLimit, profile.RenderScale, TargetFrameRate,
              EnumName(_currentPowerProfile));
}

void AutoQualityManager::Step(int direction) {
    // Cleared even when the level can't move, so at Low another five slow seconds must pass before
    // the next try.
    _overBudgetSeconds = _underBudgetSeconds = 0;
    const QualityLevel target = LevelUpTo(_baselineQuality, static_cast<int>(_currentQuality) + direction);
    if (target == _currentQuality) return;
    Log::Info("[AutoQualityManager] 동적 {}: {} → {} (평균 프레임 {:.1f}ms, 기준 {})", direction < 0 ? "강등" : "복귀",
              EnumName(_currentQuality), EnumName(target), _smoothedFrameSeconds * 1000, EnumName(_baselineQuality));
    Apply(target);
    // With the hold time added, a second drop comes no sooner than about 15 seconds after the
    // first.
    _cooldownSeconds = ChangeCooldownSeconds;
}

}  // namespace qm
