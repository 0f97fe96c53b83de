/*
 * Starts analytics under the stored consent decision and settles an open one when the consent flow
 * completes. The region or the platform's stored values then give the answer, which goes to the
 * pipeline, to the preferences and to the listeners in that order. The form shown again from the
 * settings takes the same path but may replace an earlier decision.
 */
#include "analytics/consent/AnalyticsConsentController.h"

#include <utility>

#include "analytics/Analytics.h"
#include "analytics/config/AnalyticsConfig.h"
#include "analytics/consent/TcfReader.h"
#include "analytics/consent/UmpConsentFlow.h"
#include "core/ProcessState.h"
#include "core/time/Clock.h"
#include "platform/Device.h"

namespace qm {
namespace {

using Region = AnalyticsConsentRegion;
using Source = AnalyticsConsentSource;

struct State {
    bool IsPreemptiveInitDone = false;
    std::optional<Region> LastKnownRegion;
    Event<> OnConsentApplied;
};

ProcessState<State> state;

// Only the analytics flag follows the player's answer; `Crash` stays true even after a refusal.
ConsentState ConsentFor(bool isGranted) {
    return {.Analytics = isGranted, .Crash = true};
}

// The crash reporter gets no `Privacy` entry, and a missing `ConsentKey` counts as consent, so it
// may collect from the start.
std::vector<ProviderConfig> BuildProviders(bool isGranted) {
    const TextMap privacy{{std::string(ProviderConfig::ConsentKey), isGranted ? "true" : "false"}};
    return {{.Name = std::string(ProviderNames::Analytics), .Privacy = privacy},
            {.Name = std::string(ProviderNames::CrashReports)},
            {.Name = std::string(ProviderNames::Attribution), .Privacy = privacy}};
}

// Listeners are raised last, so they find the new consent already in force and saved.
void ApplyConsent(bool isGranted, Source source, Region region) {
    Analytics::SetConsent(ConsentFor(isGranted));
    AnalyticsConsentStore::SaveDecision(isGranted, region, source, Clock::UtcNow(), BuildInfo::Version);
    Log::Info("[AnalyticsConsent] ApplyConsent granted={} source={} region={}", isGranted, source, region);
    state->OnConsentApplied.Raise();
}

/// False when the platform's stored values decide nothing.
bool TryApplyStoredAnswer(Source source, Region region) {
    // An empty result and a stored "no" differ: false is applied and saved as a denial, while
    // empty changes nothing.
    const std::optional<bool> isGranted = TcfConsentMapper::MapAnalyticsConsent(TcfReader::Read());
    if (isGranted) ApplyConsent(*isGranted, source, region);
    return isGranted.has_value();
}

// A stored grant or denial is final here. `Unknown` is handled like `Gdpr`, so only `Other` is
// granted without an answer. When nothing can be decided the status stays `Unset`, and the next
// completed flow tries again.
void EvaluateStoredConsentIfUnset(Region region) {
    if (AnalyticsConsentStore::LoadStatus() != AnalyticsConsentStatus::Unset) return;
    if (region == Region::Other) {
        ApplyConsent(true, Source::AutoNonGdpr, region);
    } else if (!TryApplyStoredAnswer(Source::Ump, region)) {
        Log::Info("[AnalyticsConsent] TCF 판정 불가(region={}) — unset 유지, 다음 실행 재판정.", region);
    }
}

}  // namespace

void AnalyticsConsentController::InitializeAnalyticsPreemptively() {
    // The flag is set before the work, so a second call neither initializes nor subscribes again,
    // even if the first one failed.
    if (std::exchange(state->IsPreemptiveInitDone, true)) return;
    Guarded([] {
        const AnalyticsConsentStatus stored = AnalyticsConsentStore::LoadStatus();
        // `Unset` and `Denied` both start without analytics consent.
        const bool isGranted = stored == AnalyticsConsentStatus::Granted;
        Analytics::Init({.Providers = BuildProviders(isGranted), .ConsentDefault = ConsentFor(isGranted)});
        Log::Info("[AnalyticsConsent] 선점 초기화 완료 (stored={}, analytics={})", stored, isGranted);
    });
    UmpConsentFlow::OnLateConsentChanged().Subscribe(&OnUmpFlowCompleted);
}

void AnalyticsConsentController::OnUmpFlowCompleted() {
    // Stored before the evaluation, so that a listener of `OnConsentApplied` can already read the
    // region.
    state->LastKnownRegion = UmpConsentFlow::ReadRegion();
    EvaluateStoredConsentIfUnset(*state->LastKnownRegion);
}

bool AnalyticsConsentController::IsCmpRerunAvailable() {
    return UmpConsentFlow::ReadRegion() == Region::Gdpr;
}

void AnalyticsConsentController::ShowCmpAndReapplyConsent(std::function<void(bool)> onCompleted) {
    UmpConsentFlow::ShowPrivacyOptionsForm([onCompleted = std::move(onCompleted)](bool wasShown) {
        // When the form was not shown, the stored values are not read and the earlier decision
        // stands. The region falls back to `Gdpr` if no flow has completed in this run.
        if (wasShown && !TryApplyStoredAnswer(Source::CmpRerun, state->LastKnownRegion.value_or(Region::Gdpr))) {
            Log::Warning("[AnalyticsConsent] CMP 재실행 후 TCF 판독 불가 — 기존 동의 유지.");
        }
        // Called after the answer has been applied, so the caller sees the new consent.
        if (onCompleted) onCompleted(wasShown);
    });
}

std::optional<Region> AnalyticsConsentController::LastKnownRegion() {
    return state->LastKnownRegion;
}

Event<>& AnalyticsConsentController::OnConsentApplied() {
    return state->OnConsentApplied;
}

}  // namespace qm
