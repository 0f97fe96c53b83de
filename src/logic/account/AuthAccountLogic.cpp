/*
 * Relates accounts to the local save and derives the tag shown after a nickname. Ownership rests
 * on the uid stored in the save's Meta: evaluating it changes nothing, while
 * TagOrEvaluateOwnership also claims a save that has none. The remaining methods work from their
 * arguments alone and keep no state in the object.
 */
#include "logic/account/AuthAccountLogic.h"

#include "core/Encoding.h"
#include "core/Error.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {

QM_RULE_OBJECT(AuthAccountLogic, AuthAccount);

std::vector<AuthProviderType> AuthAccountLogic::GetSupportedProviders(std::string_view platform) {
    if (platform == "Android") return {AuthProviderType::Google};
    if (platform == "iPhone") return {AuthProviderType::Apple, AuthProviderType::Google};
    return {};
}

SaveOwnership AuthAccountLogic::EvaluateOwnership(std::string_view taggedUid, std::string_view signedInUid) {
    // Tested first, since two empty uids would otherwise read as an untagged save that is free to
    // claim.
    if (signedInUid.empty()) {
        throw ArgumentError("signedInUid가 비어 있습니다. 소유 판정은 로그인 상태에서만 호출해야 합니다.");
    }
    if (taggedUid.empty()) return SaveOwnership::Untagged;
    return taggedUid == signedInUid ? SaveOwnership::Match : SaveOwnership::Mismatch;
}

SaveOwnership AuthAccountLogic::TagOrEvaluateOwnership(PlayerSaveData& save, std::string_view signedInUid) {
    // The result is the state before tagging: the first call on an unowned save returns Untagged,
    // the next one with the same uid Match.
    const SaveOwnership ownership = EvaluateOwnership(save.Meta().OwnerUid(), signedInUid);
    if (ownership == SaveOwnership::Untagged) save.Meta().SetOwnerUid(std::string(signedInUid));
    if (ownership == SaveOwnership::Mismatch) {
        Log::Warning(
            "[AuthAccountLogic] 소유 uid 불일치 감지 — 리셋 누락 버그 신호. tagged={}, signedIn={}. 태그는 덮어쓰지 "
            "않습니다.",
            save.Meta().OwnerUid(), signedInUid);
    }
    return ownership;
}

AuthInvalidationAction AuthAccountLogic::DecideInvalidationAction(AuthSessionInvalidationReason reason) {
    switch (reason) {
        case AuthSessionInvalidationReason::None:
        case AuthSessionInvalidationReason::Indeterminate: return AuthInvalidationAction::Defer;
        case AuthSessionInvalidationReason::AccountDeleted: return AuthInvalidationAction::ResetWithDeletedNotice;
        default: return AuthInvalidationAction::AttemptQuickLogin;
    }
}

std::string AuthAccountLogic::BuildDisplayTag(std::string_view uid, int length) {
    if (uid.empty()) return {};
    if (length < 1) throw OutOfRangeError("length: 태그 길이는 1 이상이어야 합니다.");
    const std::string hash = Sha256(uid);
    std::string tag;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
        // The same uid gives the same tag, and a shorter tag is the start of a longer one. The
        // alphabet has 32 symbols, so a hash character of value 71 gives 71 % 32 = 7, the symbol
        // "7". A length beyond the hash wraps round to its start.
        tag += DisplayTagAlphabet[static_cast<unsigned char>(hash[i % hash.size()]) % DisplayTagAlphabet.size()];
    }
    return tag;
}

std::string AuthAccountLogic::ComposeDisplayName(std::string_view nickname, std::string_view tag) {
    return tag.empty() ? std::string(nickname) : fmt::format("{}#{}", nickname, tag);
}

}  // namespace qm
