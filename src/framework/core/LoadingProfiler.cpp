/*
 * Measures named steps between `StartStep` and `EndStep` on the monotonic clock and reports each
 * as soon as it ends. `OnAwake` first settles whether this device is sampled and which memory
 * class it reports. `IsMeasurable` gates both calls, so a step already measured, or any step after
 * loading completes, is ignored until `ResetSession`.
 */
#include "framework/core/LoadingProfiler.h"

#include "core/text/Strings.h"
#include "core/time/Clock.h"
#include "engine/scene/Fields.h"
#include "framework/core/FrameworkHooks.h"
#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {
namespace {

/// FNV-1a, which is the same on every run and platform.
std::uint32_t StableHash(std::string_view text) {
    std::uint32_t hash = 2'166'136'261;
    for (const char byte : text) hash = (hash ^ static_cast<unsigned char>(byte)) * 16'777'619;
    return hash;
}

}  // namespace

QM_COMPONENT(LoadingProfiler);

void LoadingProfiler::Bind(Fields& fields) {
    MonoSingleton::Bind(fields);
    fields.Value("_samplingRate", _samplingRate);
}

void LoadingProfiler::OnAwake() {
    const DeviceInfo& device = Ports::Get<IDevice>().Info();
    // The bucket runs from 0 to 99, so a rate of 10 takes buckets 0 to 9; 0 takes no device and
    // 100 takes all.
    _isInSamplingGroup = _samplingRate > static_cast<float>(StableHash(device.UniqueId) % 100);
    // Whole division rounds down: 6000 MB gives 5 and counts as "mid", while 3000 MB gives 2 and
    // counts as "low".
    const int gigabytes = device.SystemMemoryMb / 1024;
    _deviceClass = gigabytes < 3 ? "low" : gigabytes < 6 ? "mid" : "high";
}

void LoadingProfiler::StartStep(const std::string& stepName) {
    // Starting a step again before it ends restarts its time.
    if (IsMeasurable(stepName)) _startTimes.Set(stepName, Clock::Monotonic());
}

void LoadingProfiler::EndStep(const std::string& stepName) {
    if (!IsMeasurable(stepName) || !_startTimes.Contains(stepName)) return;
    const TimeSpan duration = Clock::Monotonic() - _startTimes.At(stepName);
    _durations.Set(stepName, static_cast<float>(duration.TotalSeconds()));
    // From here on the name is not measurable, so the first duration stands for the session.
    _measuredSteps.insert(stepName);
    Report(stepName, RoundHalfToEven(duration.TotalMilliseconds()));
}

void LoadingProfiler::ResetSession(bool clearResults) {
    _hasCompletedInitialLoading = false;
    _measuredSteps.clear();
    _startTimes.clear();
    // Results that are kept stay readable until the same step is measured again and overwrites
    // them.
    if (clearResults) _durations.clear();
}

bool LoadingProfiler::IsMeasurable(const std::string& stepName) const {
    return !IsBlank(stepName) && !_hasCompletedInitialLoading && !_measuredSteps.contains(stepName);
}

void LoadingProfiler::Report(const std::string& stepName, int milliseconds) const {
    const FrameworkHooks& hooks = FrameworkHooks::Current();
    if (_isInSamplingGroup) {
        const DeviceInfo& device = Ports::Get<IDevice>().Info();
        hooks.Track("loading_step", {{"step", stepName},
                                     {"duration_ms", milliseconds},
                                     {"device_class", _deviceClass},
                                     {"device_model", device.Model},
                                     {"app_version", BuildInfo::Version},
                                     {"os", device.OperatingSystem}});
    }
    hooks.LogBreadcrumb(fmt::format("[Loading] Step: {}, Duration: {} ms", stepName, milliseconds));
}

}  // namespace qm
