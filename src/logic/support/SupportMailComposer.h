#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/OrderedMap.h"

namespace qm {

QM_ENUM(SupportUserIdSource, FirebaseAuth, SaveOwner, Mismatch, None);

/// What lets support find the account and the installation that a mail is about.
struct SupportDiagnosticSnapshot {
    std::string UserId{};
    SupportUserIdSource UserIdSource = SupportUserIdSource::None;
    std::string AccountUserId{};
    std::string SaveOwnerUserId{};
    std::string LoginProvider{};
    std::string GameName{};
    std::string GameVersion{};
    std::string GamePlatform{};
    std::string DeviceOs{};
    std::string DeviceModel{};
    std::string GameStage{};
    bool HasKnownServerBackup = false;
    std::string InstallationSupportCode{};
};

struct SupportIdentifier {
    std::string UserId{};
    SupportUserIdSource Source = SupportUserIdSource::None;

    bool operator==(const SupportIdentifier&) const = default;
};

namespace SupportIdentifierResolver {

inline constexpr std::string_view NoLoginProviderLabel = "None";

/// When the account and the save's owner differ, neither is named as the user.
SupportIdentifier Resolve(std::string_view accountUid, std::string_view saveOwnerUid);
std::string ResolveLoginProviderLabel(bool isSignedIn, std::string_view providerLabel);

}  // namespace SupportIdentifierResolver

/// The block of "Key: value" lines at the end of a support mail. Support's tools read it, so no value may add a line
/// or a marker of its own.
namespace SupportMailComposer {

inline constexpr std::string_view BeginMarker = "[[ZELVANE-CS-DIAG-BEGIN]]";
inline constexpr std::string_view EndMarker = "[[ZELVANE-CS-DIAG-END]]";
// In UTF-16 units.
inline constexpr int MaxValueLength = 128;
inline constexpr int MaxSubjectLength = 200;

/// One line with single spaces and no markers.
std::string SanitizeSingleLine(std::string_view text);
std::string NormalizeDiagnosticValue(std::string_view text);
std::string ValueOrUnknown(std::string_view text);
std::string BuildSubject(std::string_view rawSubject);
std::string BuildDiagnosticBlock(const SupportDiagnosticSnapshot& snapshot);
/// The fields of the one block in a mail; none when it has no block, or more than one.
std::optional<OrderedMap<std::string, std::string>> TryParseDiagnosticBlock(std::string_view body);

}  // namespace SupportMailComposer

}  // namespace qm
