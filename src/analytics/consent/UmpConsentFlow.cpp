/*
 * Drives the consent platform through a chain of callbacks: the information update leads to
 * loading a form, and its dismissal ends the run. The phase timer decides whether the flow is
 * still open, and Tick can end it between two answers. Answers pass through one wrapper, which
 * either runs the next step or reports a late change through an event shared by the whole process.
 * Begin has to come first, as the timer measures nothing before it.
 */
#include "analytics/consent/UmpConsentFlow.h"

#include <utility>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "platform/Ports.h"

namespace qm {
namespace {

ProcessState<Event<>> lateConsentChanged;

IConsentPlatform& Platform() {
    return Ports::Get<IConsentPlatform>();
}

std::string Details(const ConsentFormError& error) {
    return fmt::format("code={} message={}", error.Code, error.Message);
}

}  // namespace

Event<>& UmpConsentFlow::OnLateConsentChanged() {
    return *lateConsentChanged;
}

bool UmpConsentFlow::CanRequestAds() {
    return Platform().CanRequestAds();
}

AnalyticsConsentRegion UmpConsentFlow::ReadRegion() {
    // Obtained still means Gdpr: having consent does not take the user out of the region.
    switch (Platform().Status()) {
        case ConsentStatus::NotRequired: return AnalyticsConsentRegion::Other;
        case ConsentStatus::Required:
        case ConsentStatus::Obtained: return AnalyticsConsentRegion::Gdpr;
        default: return AnalyticsConsentRegion::Unknown;
    }
}

void UmpConsentFlow::ShowPrivacyOptionsForm(std::function<void(bool)> onCompleted) {
    Platform().ShowPrivacyOptionsForm([onCompleted = std::move(onCompleted)](const FormError& error) {
        if (error) Log::Warning("[UmpConsent] privacy options form error {}", Details(*error));
        if (onCompleted) onCompleted(!error);
    });
}

template <class Step>
auto UmpConsentFlow::UnlessLate(Step step) {
    // The closure shares the flag, so it can still be read after the flow is destroyed, when the
    // handle tests false. The open argument list lets one wrapper serve callbacks of different
    // shapes.
    return [flow = Handle(this), hasBroadcast = _hasBroadcastLateConsentChange, step](const auto&... answer) {
        if (flow && !flow->IsCompleted()) {
            std::invoke(step, *flow, answer...);
        } else if (!std::exchange(*hasBroadcast, true)) {
            lateConsentChanged->Raise();
        }
    };
}

void UmpConsentFlow::Begin() {
    if (_timer.Phase() != UmpConsentFlowPhase::NotStarted) return;
    // The phase changes before the platform is called, so an answer given during that call is not
    // overwritten by an earlier phase.
    _timer.EnterPhase(UmpConsentFlowPhase::UpdatingConsentInfo);
    try {
        Platform().UpdateConsentInfo(UnlessLate(&UmpConsentFlow::OnConsentInfoUpdated));
    } catch (const std::exception& error) {
        Fail(std::string("Google UMP consent update threw: ") + error.what());
    }
}

void UmpConsentFlow::Tick(float deltaSeconds) {
    // Read before the tick, because a time-out moves the timer to Completed, whose limit is
    // infinite, and the message would lose its number.
    const float limit = UmpConsentFlowTimer::GetTimeoutSeconds(_timer.Phase());
    const UmpConsentFlowTimeout timeout = _timer.Tick(deltaSeconds);
    if (timeout == UmpConsentFlowTimeout::None) return;
    OnFailure.Raise(fmt::format("Google UMP {} timeout ({:.0f}s). Continue boot (fail-open).", timeout, limit));
}

void UmpConsentFlow::OnConsentInfoUpdated(const FormError& error) {
    if (error) return Fail("Google UMP consent update error " + Details(*error));
    IConsentPlatform& platform = Platform();
    Log::Info("[UmpConsent] consent info updated: status={} formAvailable={} privacyOptions={} canRequestAds={}",
              platform.Status(), platform.IsConsentFormAvailable(), platform.PrivacyOptions(),
              platform.CanRequestAds());
    // Any status but Required ends the flow without a form, and without a failure.
    if (platform.Status() != ConsentStatus::Required) return Complete();
    if (!platform.IsConsentFormAvailable()) return Fail("Google UMP consent form is not available.");
    _timer.EnterPhase(UmpConsentFlowPhase::LoadingForm);
    platform.LoadConsentForm(UnlessLate(&UmpConsentFlow::OnFormLoaded));
}

void UmpConsentFlow::OnFormLoaded(const std::shared_ptr<IConsentForm>& form, const FormError& error) {
    if (error || !form) return Fail("Google UMP consent form load error " + (error ? Details(*error) : "form is null"));
    _timer.EnterPhase(UmpConsentFlowPhase::WaitingForUserInput);
    form->Show(UnlessLate(&UmpConsentFlow::OnFormDismissed));
}

void UmpConsentFlow::OnFormDismissed(const FormError& error) {
    error ? Fail("Google UMP consent form show error " + Details(*error)) : Complete();
}

void UmpConsentFlow::Fail(const std::string& text) {
    // Listeners hear of the failure while IsCompleted is still false; after a time-out it is
    // already true.
    OnFailure.Raise(text);
    Complete();
}

}  // namespace qm
