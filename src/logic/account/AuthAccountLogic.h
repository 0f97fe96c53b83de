#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;

QM_ENUM(AuthProviderType, None, Google, Apple);
QM_ENUM(SaveOwnership, Untagged, Match, Mismatch);
QM_ENUM(AuthSessionInvalidationReason, None, AccountDeleted, AccountDisabled, TokenInvalid, Indeterminate, Unknown);
QM_ENUM(AuthInvalidationAction, AttemptQuickLogin, ResetWithDeletedNotice, Defer);

/// How an account relates to this device's save, and how it is shown.
class AuthAccountLogic final : public RuleObject {
public:
    /// Without I, L, O and U, which are easily misread.
    static constexpr std::string_view DisplayTagAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    static constexpr int DisplayTagLength = 4;

    /// For a platform as DeviceInfo names it: "Android" or "iPhone".
    static std::vector<AuthProviderType> GetSupportedProviders(std::string_view platform);

    /// Throws when nobody is signed in.
    static SaveOwnership EvaluateOwnership(std::string_view taggedUid, std::string_view signedInUid);
    /// A save without an owner becomes this account's. Another account's is never taken over.
    static SaveOwnership TagOrEvaluateOwnership(PlayerSaveData& save, std::string_view signedInUid);

    static AuthInvalidationAction DecideInvalidationAction(AuthSessionInvalidationReason reason);
    static bool IsSessionLost(bool hasOwnerTag, bool hasRestoredSession) { return hasOwnerTag && !hasRestoredSession; }

    /// What tells equal nicknames apart. Empty for an empty uid.
    static std::string BuildDisplayTag(std::string_view uid, int length = DisplayTagLength);
    /// "CozyPaw#7K2M"
    static std::string ComposeDisplayName(std::string_view nickname, std::string_view tag);
};

}  // namespace qm
