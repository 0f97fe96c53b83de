/*
 * Keeps two maps of factories, one for analytics providers and one for crash reporters, under
 * lower-cased names. The public calls go through `Registered()`, which puts in the built-in
 * adapters on first use, so a registration made by other code comes after them and can replace
 * one.
 */
#include "analytics/hosting/ProviderRegistry.h"

#include <map>

#include "analytics/providers/ProviderBootstrap.h"
#include "core/ProcessState.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

template <class Factory>
using FactoryMap = std::map<std::string, std::shared_ptr<const Factory>>;

struct Factories {
    bool HasOwnAdapters = false;
    FactoryMap<IProviderFactory> Analytics;
    FactoryMap<ICrashReporterFactory> Diagnostics;
};

ProcessState<Factories> factories;

Factories& Registered() {
    // The flag goes up before the bootstraps run, so a `Register` call made by one of them passes
    // through here without starting them again.
    if (!std::exchange(factories->HasOwnAdapters, true)) {
        FirebaseProviderBootstrap::Register();
        AdjustProviderBootstrap::Register();
        GameAnalyticsProviderBootstrap::Register();
    }
    return *factories;
}

template <class Factory>
std::shared_ptr<const Factory> Find(const FactoryMap<Factory>& map, std::string_view name) {
    // `Demo` and `DEMO` both look up `demo`, the form in which `Register` stores the key.
    const auto found = map.find(ToLower(name));
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

void ProviderRegistry::Register(std::shared_ptr<const IProviderFactory> factory) {
    Registered().Analytics[ToLower(factory->Describe().Name)] = factory;
}

void ProviderRegistry::Register(std::shared_ptr<const ICrashReporterFactory> factory) {
    Registered().Diagnostics[ToLower(factory->Describe().Name)] = factory;
}

std::shared_ptr<const IProviderFactory> ProviderRegistry::TryGetAnalytics(std::string_view name) {
    return Find(Registered().Analytics, name);
}

std::shared_ptr<const ICrashReporterFactory> ProviderRegistry::TryGetDiagnostics(std::string_view name) {
    return Find(Registered().Diagnostics, name);
}

}  // namespace qm
