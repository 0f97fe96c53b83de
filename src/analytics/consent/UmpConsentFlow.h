#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/consent/AnalyticsConsentStore.h"
#include "analytics/consent/UmpConsentFlowTimer.h"
#include "core/Event.h"
#include "platform/ConsentPlatform.h"

namespace qm {

/// One run of the consent platform at start-up: update its information, then show its form if that is required.
/// It always completes, on a failure or a time limit too, so that consent never holds up the boot.
class UmpConsentFlow final : public Tracked {
public:
    /// The platform answered after its flow had completed, even if that flow is gone. Raised once a flow at most.
    static Event<>& OnLateConsentChanged();
    static bool CanRequestAds();
    static AnalyticsConsentRegion ReadRegion();
    /// `onCompleted` hears whether the form was shown.
    static void ShowPrivacyOptionsForm(std::function<void(bool)> onCompleted);

    /// Describes a failure or a time-out.
    Event<const std::string&> OnFailure;

    /// Only the first call counts.
    void Begin();
    /// The time limits count only what is ticked.
    void Tick(float deltaSeconds);
    bool IsCompleted() const { return _timer.IsCompleted(); }

private:
    using FormError = std::optional<ConsentFormError>;

    /// A callback for the platform that goes on with `step`, or announces a late change once the flow is over.
    template <class Step>
    auto UnlessLate(Step step);

    void OnConsentInfoUpdated(const FormError& error);
    void OnFormLoaded(const std::shared_ptr<IConsentForm>& form, const FormError& error);
    void OnFormDismissed(const FormError& error);
    void Fail(const std::string& text);
    void Complete() { _timer.EnterPhase(UmpConsentFlowPhase::Completed); }

    UmpConsentFlowTimer _timer;
    std::shared_ptr<bool> _hasBroadcastLateConsentChange = std::make_shared<bool>(false);
};

}  // namespace qm
