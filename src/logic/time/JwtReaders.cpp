/*
 * Reads single claims from a JWT by searching its decoded payload for the quoted name, without
 * parsing the JSON. TryGetPayloadJson decodes the second dot-separated part, ClaimValues collects
 * the candidates, and the claim readers take the first one that begins like the type they want.
 */
#include "logic/time/JwtReaders.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/Encoding.h"
#include "core/Error.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

std::string_view SkipBlanks(std::string_view text) {
    // Text of blanks alone gives npos, on which substr would throw; clamping to the size gives an
    // empty view instead.
    return text.substr(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
}

/// For each `"name":` in the payload, the text from its value on.
std::vector<std::string_view> ClaimValues(std::string_view payload, std::string_view name) {
    const std::string quoted = fmt::format("\"{}\"", name);
    std::vector<std::string_view> values;
    for (auto at = payload.find(quoted); at != std::string_view::npos; at = payload.find(quoted, at + 1)) {
        const auto rest = SkipBlanks(payload.substr(at + quoted.size()));
        // The colon tells a key from a value: in "aud":"iat" the second string is passed over.
        if (rest.starts_with(':')) values.push_back(SkipBlanks(rest.substr(1)));
    }
    return values;
}

}  // namespace

std::optional<std::string> JwtPayloadReader::TryGetPayloadJson(std::string_view jwt) {
    const auto parts = Split(jwt, '.');
    return parts.size() < 2 ? std::nullopt : FromBase64(parts[1]);
}

std::string JwtPayloadReader::DecodeBase64Url(std::string_view input) {
    if (auto decoded = FromBase64(input)) return *std::move(decoded);
    throw FormatError("The text is not base64url.");
}

std::optional<bool> JwtPayloadReader::TryReadBoolClaim(std::string_view jwt, std::string_view claimName) {
    const auto payload = TryGetPayloadJson(jwt);
    if (!payload || claimName.empty()) return std::nullopt;
    for (const auto value : ClaimValues(*payload, claimName)) {
        // The view runs on to the payload's end, so only its start is compared. A quoted "true"
        // begins with the quote and does not match.
        if (value.starts_with("true")) return true;
        if (value.starts_with("false")) return false;
    }
    return std::nullopt;
}

std::optional<DateTime> JwtIssuedAtReader::TryReadIssuedAtUtc(std::string_view jwt) {
    const auto payload = JwtPayloadReader::TryGetPayloadJson(jwt);
    if (!payload) return std::nullopt;
    for (const auto value : ClaimValues(*payload, "iat")) {
        const auto digits = value.substr(0, value.find_first_not_of("0123456789"));
        if (digits.empty()) continue;
        const auto seconds = ParseInt64(digits);
        // Checked before the conversion, so a number beyond DateTime's range gives no result. The
        // search ends here rather than trying a later match.
        if (!seconds || *seconds > DateTime::MaxValue().ToUnixSeconds()) return std::nullopt;
        return DateTime::FromUnixSeconds(*seconds);
    }
    return std::nullopt;
}

}  // namespace qm
