/*
 * Turns search text into a query, trying a nickname with a tag first, then a uid, then a bare
 * nickname. Both nickname paths go through NicknameQuery, which checks the length and then
 * normalizes name and tag. Names that differ only in case or spacing therefore give equal queries.
 */
#include "logic/social/FriendSearchQueryLogic.h"

#include <algorithm>

#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "logic/account/AuthAccountLogic.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/social/InviteLogic.h"

namespace qm::FriendSearchQueryLogic {
namespace {

bool IsTag(std::string_view text) {
    return text.size() == AuthAccountLogic::DisplayTagLength &&
           std::ranges::all_of(text, [](char symbol) { return IsAsciiLetter(symbol) || IsAsciiDigit(symbol); });
}

std::optional<FriendSearchQuery> NicknameQuery(std::string_view nickname, std::string_view tag) {
    if (!NicknameFilterLogic::IsValidLength(nickname)) return std::nullopt;
    return FriendSearchQuery::ForNickname(NormalizeNicknameKey(nickname), NormalizeNicknameTag(tag));
}

}  // namespace

std::optional<FriendSearchQuery> TryParse(std::string_view rawInput) {
    const std::string input = Trim(rawInput);
    // The last mark splits, so "a#b#AB12" gives nickname "a#b" and tag "AB12". If the tail is no
    // tag, the whole input goes on to the steps below.
    if (const std::size_t mark = input.rfind('#'); mark != input.npos && mark > 0) {
        const std::string tag = Trim(input.substr(mark + 1));
        if (IsTag(tag)) return NicknameQuery(Trim(input.substr(0, mark)), tag);
    }
    if (const auto uid = InviteLogic::TryExtractUid(input)) return FriendSearchQuery::ForUid(*uid);
    return NicknameQuery(input, "");
}

std::string NormalizeNicknameKey(std::string_view raw) {
    std::u32string key = DecodeUtf8(ToLower(NormalizeNfc(raw)));
    std::erase_if(key, IsWhiteSpace);
    return EncodeUtf8(key);
}

std::string NormalizeNicknameTag(std::string_view raw) {
    // Capitals come first because the replacements look only for capitals: "oil7" becomes "0117".
    std::string tag = ToUpper(Trim(raw));
    std::ranges::replace(tag, 'I', '1');
    std::ranges::replace(tag, 'L', '1');
    std::ranges::replace(tag, 'O', '0');
    return tag;
}

}  // namespace qm::FriendSearchQueryLogic
