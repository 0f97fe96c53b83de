#pragma once

#include <functional>
#include <optional>

#include "analytics/consent/AnalyticsConsentStore.h"
#include "core/Event.h"

namespace qm {

/// Decides whether the player allows analytics, stores that and applies it. Crash reporting is always allowed.
struct AnalyticsConsentController {
    /// First thing at boot: starts the pipeline under an earlier run's decision, or else denied. Runs only once.
    static void InitializeAnalyticsPreemptively();
    /// After the start-up flow: decides, unless a decision is stored. Outside the regulated region that is a grant.
    static void OnUmpFlowCompleted();

    /// Whether the settings may offer the form again.
    static bool IsCmpRerunAvailable();
    /// The answer replaces the stored decision. `onCompleted` hears whether the form was shown.
    static void ShowCmpAndReapplyConsent(std::function<void(bool)> onCompleted = {});

    /// Empty until a flow has completed in this run.
    static std::optional<AnalyticsConsentRegion> LastKnownRegion();
    static Event<>& OnConsentApplied();
};

}  // namespace qm
