/*
 * Gives access to a player's own mail and to mail sent to everyone, which are fetched separately
 * and differ in where their claimed status comes from.
 */
#pragma once

#include "backend/documents/database/CallableBackend.h"
#include "backend/services/IMailBackend.h"

namespace qm {

/// Reads the mailbox from the database and claims a mail through the server.
class FirestoreMailBackend final : public IMailBackend, public CallableBackend {
public:
    explicit FirestoreMailBackend(std::string databaseId = "")
        : CallableBackend("FirestoreMailBackend", std::move(databaseId)) {}

    Task<bool> InitializeAsync() override { return TaskFromResult(TryInitialize()); }
    Task<MailListResult> FetchMailsAsync(std::string uid) override;
    Task<MailListResult> FetchGlobalMailsAsync(std::string uid) override;
    Task<MailClaimResult> ClaimMailAsync(std::string mailId, MailScope scope) override;
    Task<int> CountUnclaimedAsync(std::string uid, DateTime utcNow) override;

    // Public and static because FakeCouponBackend also uses it. Leaves Scope alone, so a caller
    // with global mail must set it.
    static MailDto ToMailDto(std::string id, const Json& fields);
};

}  // namespace qm
