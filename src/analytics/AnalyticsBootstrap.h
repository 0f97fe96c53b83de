#pragma once

#include <vector>

#include "analytics/AnalyticsError.h"
#include "analytics/config/AnalyticsConfig.h"
#include "engine/scene/Component.h"

namespace qm {

/// Starts the pipeline on its first frame, with all consent granted, and forwards the pipeline's errors to the crash
/// reporters. One is made before the first scene loads. It serves an app that asks for no consent; the game's boot
/// disables and destroys it, and starts the pipeline through `AnalyticsConsentController`.
class AnalyticsBootstrap final : public Component {
public:
    static void EnsureInstance();
    static std::vector<ProviderConfig> BuildDefaultProviders();
    /// Makes a non-fatal crash report of a notice.
    static void OnAnalyticsError(const AnalyticsError& error);

private:
    int ExecutionOrder() const override { return -950; }
    void Bind(Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override { _errorForwarding.Run(); }

    bool _keepAcrossSceneLoads = true;
    FlushPolicyConfig _flush;
    Subscription _errorForwarding;
};

}  // namespace qm
