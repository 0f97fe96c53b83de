#pragma once

#include <set>
#include <string>
#include <string_view>

#include "core/OrderedMap.h"
#include "core/time/TimeSpan.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

/// Times each named step of the start-up once a session. Every device leaves a breadcrumb for it, and a stable sample
/// of devices also sends an analytics event. Calls that make no sense are ignored.
class LoadingProfiler final : public MonoSingleton<LoadingProfiler> {
public:
    void StartStep(const std::string& stepName);
    void EndStep(const std::string& stepName);
    /// Ends measuring until the session is reset.
    void CompleteInitialLoading() { _hasCompletedInitialLoading = true; }
    void ResetSession(bool clearResults);
    /// Seconds by step.
    OrderedMap<std::string, float> GetAllResults() const { return _durations; }

private:
    void Bind(Fields& fields) override;
    bool ShouldSubscribeSceneEvents() const override { return false; }
    void OnAwake() override;

    bool IsMeasurable(const std::string& stepName) const;
    void Report(const std::string& stepName, int milliseconds) const;

    OrderedMap<std::string, TimeSpan> _startTimes;
    OrderedMap<std::string, float> _durations;
    std::set<std::string> _measuredSteps;
    bool _hasCompletedInitialLoading = false;
    /// In percent of all devices.
    float _samplingRate = 10;
    bool _isInSamplingGroup = false;
    std::string_view _deviceClass = "unknown";
};

}  // namespace qm
