#pragma once

#include <memory>
#include <string_view>

#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "framework/core/PlatformNetworkMonitor.h"

namespace qm {

/// Drives the pipeline from the running app: the regular flush requests, the network poll, and the news of going to
/// the background, low memory and quitting. One is made before the first scene loads.
class AnalyticsLifecycleManager final : public Component {
public:
    /// In seconds of game time.
    static constexpr double NetworkPollInterval = 10;
    static constexpr double FlushCheckInterval = 0.1;

    /// Makes the one instance, unless it exists.
    static void Initialize();
    /// The monitor that the instance polls. It is the same before that exists, since the pipeline may start first.
    static std::shared_ptr<PlatformNetworkMonitor> GetNetworkMonitor();

    /// Takes the app to be in the foreground, the first time only.
    void EmitStartupLifecycleEvent();

private:
    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override { HandleAppVisibilityChange(!focused, "focus"); }
    void OnApplicationPause(bool paused) override { HandleAppVisibilityChange(paused, "pause"); }

    void HandleAppVisibilityChange(bool isBackgrounded, std::string_view source);
    void OnLowMemory();
    Task<> OnNetworkOnline();

    double _nextNetworkPollTime = 0;
    double _nextFlushCheckTime = 0;
    bool _didEmitStartupEvent = false;
    bool _isBackgrounded = false;
};

}  // namespace qm
