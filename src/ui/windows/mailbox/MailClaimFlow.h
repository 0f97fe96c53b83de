#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/services/IMailBackend.h"
#include "core/async/Task.h"
#include "logic/social/MailLogic.h"

namespace qm {

/// Claims one mail on the server and puts what it grants into the save, so that a claim survives the game being closed
/// halfway. The claim is written into the outbox before the server is asked, and leaves it only once its items are in
/// the save on disk, or once the server says that the mail is gone. Whatever is left in the outbox is claimed again
/// later: the server answers a mail claimed before with its items, which are granted as for a first claim.
///
/// Several callers may claim the same mail at once (the mailbox's tap and its replay, the replay at sign-in): only the
/// first answer to arrive while the mail is still in the outbox is applied, so its items come once.
namespace MailClaimFlow {

inline constexpr std::string_view OutboxGlobalPrefix = "g:";
inline constexpr std::string_view OutboxPersonalPrefix = "p:";

std::string EncodeOutboxKey(std::string_view mailId, MailScope scope);
/// A key without a prefix is a personal mail's whole id.
void DecodeOutboxKey(std::string_view key, std::string& mailId, MailScope& scope);

/// Both go through the mail backend's one instance, which must have been initialised. A claim whose outbox entry
/// cannot be written is not sent, and answers `CannotSave`.
Task<MailClaimResult> ClaimAndApplyAsync(std::string mailId, MailScope scope);
/// Claims again every mail left in the outbox, one after another.
Task<> ReconcileOutboxAsync();
/// Grants, saves, clears the outbox entry and marks the mail claimed; then backs up when anything was granted.
void ApplyClaimedAttachments(std::string_view mailId, MailScope scope,
                             const std::vector<MailAttachmentDto>& attachmentDtos);
std::vector<MailAttachment> ToAttachments(const std::vector<MailAttachmentDto>& attachmentDtos);

}  // namespace MailClaimFlow
}  // namespace qm
