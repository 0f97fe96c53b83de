#pragma once

#include <string_view>

#include "platform/cloud/Document.h"

/// Where the documents are that both the game and its server know. Each throws for an id that is not a single name.
namespace qm::CloudPaths {

inline constexpr std::string_view RankGroup = "townScoreRank";

// clang-format off
inline DocumentPath Save(std::string_view uid) { return {"users", uid, "save"}; }
inline DocumentPath SaveSummary(std::string_view uid) { return {"users", uid, "meta", "summary"}; }
inline DocumentPath Ban(std::string_view uid) { return {"users", uid, "meta", "ban"}; }
inline DocumentPath InviteState(std::string_view uid) { return {"users", uid, "invite", "state"}; }
inline DocumentPath PushState(std::string_view uid) { return {"users", uid, "push", "state"}; }
inline DocumentPath Mail(std::string_view uid) { return {"users", uid, "mail"}; }
inline DocumentPath MailClaims(std::string_view uid) { return {"users", uid, "mailClaims"}; }

inline DocumentPath Profiles() { return {"publicProfiles"}; }
inline DocumentPath Profile(std::string_view uid) { return Profiles() / uid; }
inline DocumentPath RankEntries(std::string_view uid) { return Profile(uid) / RankGroup; }
inline DocumentPath Visit(std::string_view uid) { return Profile(uid) / "visit" / "town"; }

inline DocumentPath FriendEdges() { return {"friendEdges"}; }
inline DocumentPath GlobalMail() { return {"globalMail"}; }
inline DocumentPath BootGate() { return {"appConfigs", "bootGate"}; }
// clang-format on

}  // namespace qm::CloudPaths
