#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/OrderedMap.h"

namespace qm {

QM_ENUM(DeeplinkRouteType, Unknown, Invite);
QM_ENUM(DeeplinkHandling, Ignore, PrefillInviteReferral);

/// Where a link that opened the game leads.
struct Deeplink {
    DeeplinkRouteType RouteType = DeeplinkRouteType::Unknown;
    OrderedMap<std::string, std::string> Parameters{};  ///< Decoded, with the keys in lower case.
};

struct DeeplinkDecision {
    DeeplinkHandling Handling = DeeplinkHandling::Ignore;
    std::string ReferrerUid{};

    bool operator==(const DeeplinkDecision&) const = default;
};

namespace DeeplinkParser {

inline constexpr std::string_view InviteRouteToken = "invite";
inline constexpr std::string_view ReferrerParameterKey = "ref";

/// Reads "quiltmoor://invite?ref=...", the same path on any web host, or a web link that wraps one of those in a
/// parameter. None when the text has no valid scheme.
std::optional<Deeplink> TryParse(std::string_view url);

}  // namespace DeeplinkParser

namespace DeeplinkRouteResolver {

DeeplinkDecision Resolve(const Deeplink& link, bool isInviteUnlocked, bool hasReferred, std::string_view myUid);

}  // namespace DeeplinkRouteResolver

}  // namespace qm
