/*
 * Reads the start-up gate document and checks it before any value is used. The read, the parse of
 * each platform and the check of its fields run in turn, and the first fault ends them with a
 * logged reason and no configuration. Exceptions from the database are turned into the same
 * result, so a caller sees one kind of failure.
 */
#include "backend/documents/account/FirestoreBootGateBackend.h"

#include <fmt/format.h>

#include "core/Log.h"
#include "platform/cloud/CloudPaths.h"

namespace qm {
namespace {

// Returning `nullopt_t` lets callers with different optional types return the result directly.
std::nullopt_t FailOpen(std::string_view reason) {
    Log::Warning("[FirestoreBootGateBackend] {} — fail-open(null).", reason);
    return std::nullopt;
}

/// The path, below the platform's entry, of the first field that breaks the contract.
std::optional<std::string_view> FindViolation(const Json& entry) {
    const Json& maintenance = entry["maintenance"];
    if (!entry.IsObject()) return "";
    if (!entry["minVersion"].IsString()) return ".minVersion";
    if (!entry["storeUrl"].IsString()) return ".storeUrl";
    if (!maintenance.IsObject()) return ".maintenance";
    if (!maintenance["enabled"].IsBool()) return ".maintenance.enabled";
    // The message may be absent, but one that is present must be text.
    if (maintenance.Contains("message") && !maintenance["message"].IsString()) return ".maintenance.message";
    return std::nullopt;
}

std::optional<BootGatePlatformConfigDto> TryParsePlatform(const Document& gate, std::string_view platform) {
    const Json& entry = gate[platform];
    if (const auto field = FindViolation(entry)) {
        // A missing version under "ios" is logged as "ios.minVersion".
        return FailOpen(fmt::format("게이트 문서 필드 계약 위반: {}{}", platform, *field));
    }
    return BootGatePlatformConfigDto{entry["minVersion"].AsString(), entry["storeUrl"].AsString(),
                                     entry["maintenance"]["enabled"].AsBool(),
                                     entry["maintenance"]["message"].StringOr()};
}

std::optional<BootGateConfigDto> TryParseGate(const std::optional<Document>& gate) {
    if (!gate) return FailOpen("게이트 문서 부재");
    const auto ios = TryParsePlatform(*gate, "ios");
    // Both platforms must be valid, whichever one the player uses. Android is not parsed after a
    // fault in iOS, so one reason is logged.
    const auto android = ios ? TryParsePlatform(*gate, "android") : std::nullopt;
    return android ? std::optional(BootGateConfigDto{ios, android}) : std::nullopt;
}

}  // namespace

Task<std::optional<BootGateConfigDto>> FirestoreBootGateBackend::ReadAsync() {
    // Names the stage in progress, so that the handler can log which one threw.
    std::string_view step = "Firestore 초기화";
    try {
        EnsureInitialized();
        step = "게이트 read";
        co_return TryParseGate(co_await Db().GetAsync(CloudPaths::BootGate()));
    } catch (const std::exception& error) {
        co_return FailOpen(fmt::format("{} 실패: {}", step, error.what()));
    }
}

}  // namespace qm
