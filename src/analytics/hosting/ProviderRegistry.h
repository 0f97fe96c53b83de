#pragma once

#include <memory>
#include <string_view>

#include "analytics/hosting/Provider.h"

namespace qm {

/// The factories by their descriptors' names, ignoring case. It begins with the game's own adapters; a factory
/// replaces an earlier one of its name. Main thread only.
struct ProviderRegistry {
    static void Register(std::shared_ptr<const IProviderFactory> factory);
    static void Register(std::shared_ptr<const ICrashReporterFactory> factory);

    static std::shared_ptr<const IProviderFactory> TryGetAnalytics(std::string_view name);
    static std::shared_ptr<const ICrashReporterFactory> TryGetDiagnostics(std::string_view name);
};

}  // namespace qm
