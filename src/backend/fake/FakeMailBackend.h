/*
 * Keeps a mailbox for each player and one set of global mails that all players share. Both scopes
 * run through the same listing and claiming code, with MailsOf choosing the source.
 */
#pragma once

#include <map>
#include <set>

#include "backend/fake/FakeBackend.h"
#include "backend/services/IMailBackend.h"

namespace qm {

/// Mailboxes in memory, under the server's rules.
class FakeMailBackend final : public IMailBackend, public FakeBackend {
public:
    /// Each replaces a mail with the same id.
    void SeedMail(const std::string& ownerUid, MailDto mail);
    void SeedGlobalMail(MailDto mail);

    Task<bool> InitializeAsync() override { return TaskFromResult(!ForceFailure); }
    Task<MailListResult> FetchMailsAsync(std::string uid) override;
    Task<MailListResult> FetchGlobalMailsAsync(std::string uid) override;
    Task<MailClaimResult> ClaimMailAsync(std::string mailId, MailScope scope) override;
    Task<int> CountUnclaimedAsync(std::string uid, DateTime utcNow) override;

private:
    struct Mailbox {
        OrderedMap<std::string, MailDto> Personal;
        // Split by scope, so that a personal and a global mail with the same id are claimed
        // separately.
        std::map<MailScope, std::set<std::string>> ClaimedIds;
    };

    // Not const, because asking for the personal mails of a new uid creates an empty mailbox.
    const OrderedMap<std::string, MailDto>& MailsOf(const std::string& uid, MailScope scope);
    MailListResult List(const std::string& uid, MailScope scope);

    std::map<std::string, Mailbox> _mailboxByUid;
    OrderedMap<std::string, MailDto> _globalMailById;
};

}  // namespace qm
