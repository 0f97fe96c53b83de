/*
 * Builds the subject and the diagnostic block of a support mail, and reads such a block back. The
 * resolver settles which user id counts. BuildDiagnosticBlock writes one "key: value" line per
 * field between two markers, and TryParseDiagnosticBlock finds the markers and takes the lines
 * apart. Both directions rest on values that fit on one line and within MaxValueLength UTF-16
 * units, which NormalizeDiagnosticValue sees to.
 */
#include "logic/support/SupportMailComposer.h"

#include <algorithm>
#include <vector>

#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {

SupportIdentifier SupportIdentifierResolver::Resolve(std::string_view accountUid, std::string_view saveOwnerUid) {
    const std::string account = Trim(accountUid);
    const std::string owner = Trim(saveOwnerUid);
    // Without an account the save's owner stands in; with neither, the source is None.
    if (account.empty()) return {owner, owner.empty() ? SupportUserIdSource::None : SupportUserIdSource::SaveOwner};
    if (owner.empty() || owner == account) return {account, SupportUserIdSource::FirebaseAuth};
    // Two different ids give no id at all, so neither is passed off as the right one; the block
    // has separate lines for both.
    return {"", SupportUserIdSource::Mismatch};
}

std::string SupportIdentifierResolver::ResolveLoginProviderLabel(bool isSignedIn, std::string_view providerLabel) {
    return isSignedIn && !IsBlank(providerLabel) ? Trim(providerLabel) : std::string(NoLoginProviderLabel);
}

namespace SupportMailComposer {
namespace {

constexpr std::string_view MarkerTokenPrefix = "[[ZELVANE-CS-DIAG";
constexpr std::string_view MarkerTokenSuffix = "]]";
constexpr std::string_view MarkerTokenReplacement = "(diag-marker)";
constexpr std::string_view UnknownValue = "UNKNOWN";
constexpr std::string_view MismatchValue = "(mismatch)";

std::string ReplaceMarkerTokens(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        // The bracket has no upper or lower case, so testing the first character spares the longer
        // comparison without missing a token.
        if (text.front() != MarkerTokenPrefix.front() || !StartsWithIgnoreCase(text, MarkerTokenPrefix)) {
            result += text.front();
            text.remove_prefix(1);
            continue;
        }
        const std::size_t end = text.find(MarkerTokenSuffix);
        // A token that is never closed takes the rest of the text with it; what came before is
        // kept.
        if (end == text.npos) break;
        result += MarkerTokenReplacement;
        text.remove_prefix(end + MarkerTokenSuffix.size());
    }
    return result;
}

std::string BuildKnownServerBackupValue(bool hasBackup, bool isMismatch) {
    return fmt::format("{}{}", hasBackup ? "Yes" : "No", isMismatch ? " (unattributed)" : "");
}

OrderedMap<std::string, std::string> ParseFieldLines(std::string_view content) {
    OrderedMap<std::string, std::string> fields;
    for (const std::string& line : Split(content, '\n')) {
        // Only the first colon splits, so "Device OS: a: b" gives the value "a: b".
        const std::size_t colon = line.find(':');
        if (colon == line.npos) continue;
        const std::string key = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        // An empty value is kept, as the User ID line may have one. A value that is too long drops
        // its line and is not cut.
        if (!key.empty() && Utf16Length(value) <= MaxValueLength) fields.TryAdd(key, value);
    }
    return fields;
}

}  // namespace

std::string SanitizeSingleLine(std::string_view text) {
    std::u32string spaced = DecodeUtf8(text);
    // Line breaks and tabs become spaces, and the split and join shrink each run to one. A break
    // left in a value would start a line that ParseFieldLines reads by itself.
    std::ranges::replace_if(spaced, [](char32_t symbol) { return IsControl(symbol) || IsWhiteSpace(symbol); }, U' ');
    return ReplaceMarkerTokens(Join(Split(EncodeUtf8(spaced), ' ', {.SkipEmpty = true}), " "));
}

std::string NormalizeDiagnosticValue(std::string_view text) {
    return TruncateUtf16(SanitizeSingleLine(text), MaxValueLength);
}

std::string ValueOrUnknown(std::string_view text) {
    const std::string value = NormalizeDiagnosticValue(text);
    return value.empty() ? std::string(UnknownValue) : value;
}

std::string BuildSubject(std::string_view rawSubject) {
    return TruncateUtf16(SanitizeSingleLine(rawSubject), MaxSubjectLength);
}

std::string BuildDiagnosticBlock(const SupportDiagnosticSnapshot& snapshot) {
    std::vector lines{std::string(BeginMarker)};
    // Writes the value as it comes, so callers pass text that is already normalized or fixed.
    const auto add = [&](std::string_view key, std::string_view value) {
        lines.push_back(fmt::format("{}: {}", key, value));
    };
    const bool isMismatch = snapshot.UserIdSource == SupportUserIdSource::Mismatch;

    add("Metadata Verification", "Unverified");
    // An empty id stays empty here instead of turning into UNKNOWN; the source on the next line
    // tells how it was found.
    add("User ID", isMismatch ? std::string(MismatchValue) : NormalizeDiagnosticValue(snapshot.UserId));
    add("User ID Source", EnumName(snapshot.UserIdSource));
    if (isMismatch) {
        add("Account User ID", ValueOrUnknown(snapshot.AccountUserId));
        add("Save Owner User ID", ValueOrUnknown(snapshot.SaveOwnerUserId));
    }
    add("Login Provider", ValueOrUnknown(snapshot.LoginProvider));
    add("Game Name", ValueOrUnknown(snapshot.GameName));
    add("Game Version", ValueOrUnknown(snapshot.GameVersion));
    add("Game Platform", ValueOrUnknown(snapshot.GamePlatform));
    add("Device OS", ValueOrUnknown(snapshot.DeviceOs));
    add("Device Model", ValueOrUnknown(snapshot.DeviceModel));
    add("Game Stage", ValueOrUnknown(snapshot.GameStage));
    add("Known Server Backup", BuildKnownServerBackupValue(snapshot.HasKnownServerBackup, isMismatch));
    add("Installation Support Code", NormalizeDiagnosticValue(snapshot.InstallationSupportCode));
    lines.emplace_back(EndMarker);
    return Join(lines, "\n");
}

std::optional<OrderedMap<std::string, std::string>> TryParseDiagnosticBlock(std::string_view body) {
    const std::size_t begin = body.find(BeginMarker);
    if (begin == body.npos) return std::nullopt;
    const std::string_view rest = body.substr(begin + BeginMarker.size());
    const std::size_t end = rest.find(EndMarker);
    // A second begin marker refuses the body even when it follows the end marker, since two blocks
    // would leave open which one counts.
    if (end == rest.npos || ContainsText(rest, BeginMarker)) return std::nullopt;
    return ParseFieldLines(rest.substr(0, end));
}

}  // namespace SupportMailComposer

}  // namespace qm
