#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

QM_ENUM(DeviceTier, Low, Medium, High);
QM_ENUM(QualityLevel, Low, Mid, High);
QM_ENUM(PowerProfile, Town, CorePlay);

struct QualityProfile {
    int MipmapLimit = 0;
    float RenderScale = 1;
};

/// What a device's tier is judged by.
struct DeviceSpecs {
    int SystemMemoryMb = 0;
    int GraphicsMemoryMb = 0;
    int ProcessorCount = 0;
    std::string GraphicsDeviceName;

    static DeviceSpecs Read();
    DeviceTier Tier() const;
};

/// Chooses a quality level for the device, once, and then steps below it while frames are slow and back up when they
/// have been fast for a minute.
class AutoQualityManager final : public MonoSingleton<AutoQualityManager> {
public:
    using DeviceTier = qm::DeviceTier;
    using QualityLevel = qm::QualityLevel;
    using PowerProfile = qm::PowerProfile;

    static constexpr std::string_view PrefUserKey = "QualityLevel";
    static constexpr std::string_view PrefAutoKey = "AutoDetectedQuality";
    static constexpr std::string_view PrefAutoRuleKey = "AutoDetectedQualityRule";
    /// Raise it when `DeviceSpecs::Tier` changes, and every device is judged again.
    static constexpr int AutoDetectRuleVersion = 2;
    static constexpr int TargetFrameRate = 60;

    static QualityProfile ResolveProfile(QualityLevel level);
    /// The applier hears of every render scale, beginning with the current one if the manager exists.
    static void ConfigureRenderScaleApplier(std::function<void(float)> applier);

    DeviceTier CurrentTier() const { return _currentTier; }
    /// The level that was detected or chosen; the dynamic steps never go above it.
    QualityLevel BaselineQuality() const { return _baselineQuality; }
    QualityLevel CurrentQuality() const { return _currentQuality; }
    float CurrentRenderScale() const { return ResolveProfile(_currentQuality).RenderScale; }
    PowerProfile CurrentPowerProfile() const { return _currentPowerProfile; }

    void SetPowerProfile(PowerProfile profile);
    /// Is remembered, and holds over any detection from then on.
    void SetUserQuality(QualityLevel level);
    void ForceReDetect();
    /// For this run only.
    void ApplyBaselineQuality(QualityLevel level);

private:
    void OnAwake() override;
    void Update() override;
    void DetectAndStore();
    void Apply(QualityLevel level);
    void Step(int direction);

    DeviceTier _currentTier = DeviceTier::Low;
    QualityLevel _baselineQuality = QualityLevel::Low;
    QualityLevel _currentQuality = QualityLevel::Low;
    PowerProfile _currentPowerProfile = PowerProfile::Town;
    float _smoothedFrameSeconds = 0;
    float _overBudgetSeconds = 0;
    float _underBudgetSeconds = 0;
    float _cooldownSeconds = 0;
};

}  // namespace qm
