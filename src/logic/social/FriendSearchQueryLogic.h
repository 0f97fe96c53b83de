#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Enum.h"

namespace qm {

QM_ENUM(FriendSearchKind, Uid, Nickname);

/// Whom the player is looking for. The texts that its kind does not use are empty.
struct FriendSearchQuery {
    FriendSearchKind Kind = FriendSearchKind::Uid;
    std::string Uid{};
    std::string NicknameKey{};
    std::string NicknameTag{};

    static FriendSearchQuery ForUid(std::string uid) { return {.Uid = std::move(uid)}; }
    static FriendSearchQuery ForNickname(std::string key, std::string tag) {
        return {.Kind = FriendSearchKind::Nickname, .NicknameKey = std::move(key), .NicknameTag = std::move(tag)};
    }

    bool operator==(const FriendSearchQuery&) const = default;
};

/// Reads what is typed or pasted into the friend search.
namespace FriendSearchQueryLogic {

/// A uid, a nickname, or "nickname#TAG4". The only way to fail is a nickname that is too short or too long.
std::optional<FriendSearchQuery> TryParse(std::string_view rawInput);
/// Public profiles carry this same key, so a search compares for equality.
std::string NormalizeNicknameKey(std::string_view raw);
/// Capitals, with the letters that no tag holds read as the digits that they look like.
std::string NormalizeNicknameTag(std::string_view raw);

}  // namespace FriendSearchQueryLogic

}  // namespace qm
