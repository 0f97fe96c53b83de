#pragma once

#include <optional>
#include <string>

#include "backend/PublicRecords.h"
#include "core/Enum.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(InviteReferralResult, Ok, SelfReferral, TargetNotFound, AlreadyReferred, Unauthenticated, Failed);

struct InviteStateDto {
    /// Empty while the player has named nobody.
    std::string ReferrerUid;
    /// How many players named this one.
    int ReceivedCount = 0;

    bool operator==(const InviteStateDto&) const = default;
};

struct InviteReferralResultDto {
    InviteReferralResult Result = InviteReferralResult::Ok;
    std::optional<PublicProfileDto> ReferrerProfile;
};

/// A player may name, once, the player who invited them.
class IInviteBackend {
public:
    virtual ~IInviteBackend() = default;

    virtual Task<bool> InitializeAsync() = 0;
    virtual Task<InviteReferralResultDto> CreateReferralAsync(std::string referrerUid) = 0;
    /// None only when the read failed.
    virtual Task<std::optional<InviteStateDto>> ReadInviteStateAsync(std::string uid) = 0;
};

}  // namespace qm
