#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/OrderedMap.h"
#include "core/async/Task.h"
#include "core/time/DateTime.h"
#include "data/types/SocialTypes.h"

namespace qm {

/// `CannotSave` is this device's own: the claim was not sent, as it could not be written down first.
QM_ENUM(MailClaimResultCode, Claimed, AlreadyClaimed, Expired, NotFound, Unauthenticated, Offline, Error, CannotSave);

struct MailAttachmentDto {
    /// The name of a `GameItemType`, perhaps of one that this version does not know.
    std::string Type;
    int Amount = 0;
    int Index = 0;

    bool operator==(const MailAttachmentDto&) const = default;
};

struct MailDto {
    std::string Id;
    /// By language code.
    OrderedMap<std::string, std::string> TitleMap;
    OrderedMap<std::string, std::string> BodyMap;
    std::vector<MailAttachmentDto> Attachments;
    /// "unclaimed", "claim_pending" or "claimed".
    std::string Status;
    MailScope Scope = MailScope::Personal;
    std::int64_t ExpiresAtEpochSeconds = 0;
    std::int64_t CreatedAtEpochSeconds = 0;
};

struct MailListResult {
    bool IsSuccess = false;
    std::vector<MailDto> Mails;
};

struct MailClaimResult {
    MailClaimResultCode ResultCode = MailClaimResultCode::Claimed;
    /// What the claim granted, now or before.
    std::vector<MailAttachmentDto> Attachments;
};

/// The mailbox on the server. It filters, sorts and grants nothing: that is for its callers.
class IMailBackend {
public:
    virtual ~IMailBackend() = default;

    virtual Task<bool> InitializeAsync() = 0;
    virtual Task<MailListResult> FetchMailsAsync(std::string uid) = 0;
    virtual Task<MailListResult> FetchGlobalMailsAsync(std::string uid) = 0;
    virtual Task<MailClaimResult> ClaimMailAsync(std::string mailId, MailScope scope) = 0;
    /// The unclaimed personal mails that expire after `utcNow`; -1 when that is unknown.
    virtual Task<int> CountUnclaimedAsync(std::string uid, DateTime utcNow) = 0;
};

}  // namespace qm
