#pragma once

#include <string>
#include <string_view>

/// The code by which support finds this installation in mails, crash reports and analytics: "SC-" and 16 hex digits.
namespace qm::InstallationSupportCodeStore {

inline constexpr std::string_view PrefsKey = "Quiltmoor_InstallationSupportCode";
inline constexpr std::string_view DiagnosticKeyName = "support_code";

/// A stored code that is malformed is replaced.
std::string GetOrCreate();
bool IsWellFormed(std::string_view code);

}  // namespace qm::InstallationSupportCodeStore
