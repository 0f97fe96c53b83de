/*
 * Puts one object into the app before the first scene; its `Start` hands the default providers,
 * the bound flush settings and full consent to `Analytics::Init`. After that each error notice
 * becomes a crash report, until `OnDestroy` ends the subscription.
 */
#include "analytics/AnalyticsBootstrap.h"

#include "analytics/Analytics.h"
#include "engine/Engine.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

ProcessState<Handle<AnalyticsBootstrap>> instance;

}  // namespace

QM_COMPONENT(AnalyticsBootstrap);
QM_FRAME_SYSTEM(BeforeFirstScene, AnalyticsBootstrap::EnsureInstance);

void AnalyticsBootstrap::EnsureInstance() {
    // The handle is set in `Awake` and not here, so an instance made in any other way counts too.
    if (!*instance) SceneObject::Create("[AnalyticsBootstrap]")->AddComponent<AnalyticsBootstrap>();
}

std::vector<ProviderConfig> AnalyticsBootstrap::BuildDefaultProviders() {
    return {{.Name = std::string(ProviderNames::Analytics)},
            {.Name = std::string(ProviderNames::CrashReports)},
            {.Name = std::string(ProviderNames::Attribution)}};
}

void AnalyticsBootstrap::OnAnalyticsError(const AnalyticsError& error) {
    Analytics::Diagnostics::ReportCrashAsync(error.AsException()).Forget();
}

void AnalyticsBootstrap::Bind(Fields& fields) {
    fields.Value("_keepAcrossSceneLoads", _keepAcrossSceneLoads);
    fields.Value("_flushMode", _flush.Mode);
    fields.Value("_lightBatchCount", _flush.LightBatchCount);
    fields.Value("_lightBatchIntervalMs", _flush.LightBatchIntervalMs);
    fields.Value("_timeoutMs", _flush.TimeoutMs);
}

void AnalyticsBootstrap::Awake() {
    // A second instance must not get as far as `Start`, since `Analytics::Init` throws when called
    // twice.
    if (*instance) {
        SetEnabled(false);
        Object().Destroy();
        return;
    }
    *instance = this;
    if (_keepAcrossSceneLoads) Object().KeepAcrossScenes();
}

void AnalyticsBootstrap::Start() {
    Analytics::Init(
        {.Providers = BuildDefaultProviders(), .Flush = _flush, .ConsentDefault = ConsentState::GrantedAll()});
    // Follows `Init`, so nothing is watched if that throws.
    _errorForwarding = Analytics::OnError().Watch(OnAnalyticsError);
}

}  // namespace qm
