/*
 * Turns the text of a link into a route with parameters, then decides what the game does with it.
 * TryParse reads the link itself and, if its route is unknown, looks for another link inside its
 * parameters. Resolve then lets an invite through only if the player can still use it.
 */
#include "logic/social/Deeplink.h"

#include <algorithm>
#include <utility>

#include "core/Encoding.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "logic/social/InviteLogic.h"

namespace qm {
namespace {

// Tried in this order. They must be in lower case, because ParseQuery lowers the keys it stores.
constexpr std::string_view WrappedDeeplinkKeys[] = {"adj_deep_link", "deep_link"};

/// What stands before and after the first separator; without one, everything stands before.
std::pair<std::string_view, std::string_view> CutAt(std::string_view text, char separator) {
    // Only the first separator cuts: "a=b=c" at '=' gives "a" and "b=c". Both views point into the
    // text, which must outlive them.
    const std::size_t position = text.find(separator);
    if (position == text.npos) return {text, {}};
    return {text.substr(0, position), text.substr(position + 1)};
}

bool IsValidScheme(std::string_view scheme) {
    const std::u32string characters = DecodeUtf8(scheme);
    return !characters.empty() && IsLetter(characters.front()) &&
           std::ranges::all_of(characters, [](char32_t character) {
               return IsLetterOrDigit(character) || character == '+' || character == '-' || character == '.';
           });
}

DeeplinkRouteType ResolveRouteType(std::string_view scheme, std::string_view path) {
    const auto segments = Split(path, '/', {.SkipEmpty = true});
    const bool isWeb = EqualsIgnoreCase(scheme, "http") || EqualsIgnoreCase(scheme, "https");
    const std::size_t route = isWeb && path.starts_with("//") ? 1 : 0;
    const bool isInvite =
        route < segments.size() && EqualsIgnoreCase(segments[route], DeeplinkParser::InviteRouteToken);
    return isInvite ? DeeplinkRouteType::Invite : DeeplinkRouteType::Unknown;
}

OrderedMap<std::string, std::string> ParseQuery(std::string_view query) {
    OrderedMap<std::string, std::string> parameters;
    for (const std::string& part : Split(query, '&')) {
        const auto [key, value] = CutAt(part, '=');
        // Decoding waits until the text is split, so an encoded '&' or '=' stays inside its value.
        if (!key.empty()) parameters.TryAdd(ToLower(PercentDecode(key)), PercentDecode(value));
    }
    return parameters;
}

std::optional<Deeplink> ParseWithoutUnwrapping(std::string_view url) {
    const std::string trimmed = Trim(url);
    const auto [scheme, rest] = CutAt(trimmed, ':');
    // Without the colon test, plain "invite" would pass as a scheme, since CutAt then returns the
    // whole text.
    if (!ContainsText(trimmed, ":") || !IsValidScheme(scheme)) return std::nullopt;
    // The fragment goes first, so a '?' behind '#' starts no query.
    const auto [path, query] = CutAt(CutAt(rest, '#').first, '?');
    return Deeplink{ResolveRouteType(scheme, path), ParseQuery(query)};
}

std::optional<Deeplink> Unwrap(const Deeplink& outer) {
    for (const std::string_view key : WrappedDeeplinkKeys) {
        const std::string* url = outer.Parameters.Find(key);
        // The first parameter that is not blank decides, even if it fails to parse.
        if (url && !IsBlank(*url)) return ParseWithoutUnwrapping(*url);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Deeplink> DeeplinkParser::TryParse(std::string_view url) {
    const auto outer = ParseWithoutUnwrapping(url);
    if (!outer || outer->RouteType != DeeplinkRouteType::Unknown) return outer;
    const auto inner = Unwrap(*outer);
    // Only one level is unwrapped, and an inner link without a known route leaves the outer one
    // standing.
    return inner && inner->RouteType != DeeplinkRouteType::Unknown ? inner : outer;
}

DeeplinkDecision DeeplinkRouteResolver::Resolve(const Deeplink& link, bool isInviteUnlocked, bool hasReferred,
                                                std::string_view myUid) {
    if (link.RouteType != DeeplinkRouteType::Invite || !isInviteUnlocked || hasReferred) return {};
    const auto uid = InviteLogic::TryExtractUid(link.Parameters.GetOr(DeeplinkParser::ReferrerParameterKey, ""));
    // The empty result means Ignore with no uid.
    if (!uid || InviteLogic::IsSelfReferral(*uid, myUid)) return {};
    return {DeeplinkHandling::PrefillInviteReferral, *uid};
}

}  // namespace qm
