/*
 * Lists and claims personal and global mail. Whether a mail is claimed is kept apart from the mail
 * itself, as ids per player and scope; List writes the status from those ids into the copies it
 * returns. Claiming asks the server's rule and then records the id, so the next listing shows it
 * as claimed.
 */
#include "backend/fake/FakeMailBackend.h"

#include <algorithm>

#include "backend/services/ResultCodes.h"
#include "platform/localcloud/server/ServerRules.h"

namespace qm {

void FakeMailBackend::SeedMail(const std::string& ownerUid, MailDto mail) {
    if (ownerUid.empty() || mail.Id.empty()) return;
    Mailbox& mailbox = _mailboxByUid[ownerUid];
    auto& claimedIds = mailbox.ClaimedIds[MailScope::Personal];
    // Seeding an id again resets its claim. Otherwise a new unclaimed mail would be listed as
    // claimed because of the one it replaced.
    claimedIds.erase(mail.Id);
    if (mail.Status == "claimed") claimedIds.insert(mail.Id);
    mailbox.Personal.Set(mail.Id, mail);
}

void FakeMailBackend::SeedGlobalMail(MailDto mail) {
    // The Status given here has no effect, since List works it out for each player.
    if (!mail.Id.empty()) _globalMailById.Set(mail.Id, mail);
}

Task<MailListResult> FakeMailBackend::FetchMailsAsync(std::string uid) {
    co_return List(uid, MailScope::Personal);
}

Task<MailListResult> FakeMailBackend::FetchGlobalMailsAsync(std::string uid) {
    co_return List(uid, MailScope::Global);
}

Task<MailClaimResult> FakeMailBackend::ClaimMailAsync(std::string mailId, MailScope scope) {
    if (ForceFailure) co_return {MailClaimResultCode::Error};
    const std::string caller = CallerUid();
    if (caller.empty()) co_return {MailClaimResultCode::Unauthenticated};

    auto& claimedIds = _mailboxByUid[caller].ClaimedIds[scope];
    const MailDto* mail = MailsOf(caller, scope).Find(mailId);
    std::optional<ServerRules::MailState> state;
    // A state left empty tells the rule that there is no such mail.
    if (mail) state = {mail->ExpiresAtEpochSeconds, claimedIds.contains(mailId)};

    const auto verdict = ServerRules::JudgeMailClaim(state, UtcNow());
    const MailClaimResultCode code = ResultCodes::Mail.MapResult(verdict);
    // A repeated claim passes as well: it returns the attachments again under its own code, and
    // the insert below changes nothing. Reading the mail afterwards relies on the rule giving
    // neither verdict without a state.
    if (verdict != ServerRules::Ok && verdict != ServerRules::AlreadyClaimed) co_return {code};
    claimedIds.insert(mailId);
    co_return {code, mail->Attachments};
}

Task<int> FakeMailBackend::CountUnclaimedAsync(std::string uid, DateTime utcNow) {
    const MailListResult list = List(uid, MailScope::Personal);
    if (!list.IsSuccess) co_return -1;
    const std::int64_t now = utcNow.ToUniversalTime().ToUnixSeconds();
    co_return static_cast<int>(std::ranges::count_if(list.Mails, [now](const MailDto& mail) {
        // A mail that expires exactly now no longer counts: with now at 1000, an expiry of 1000 is
        // left out and 1001 is counted.
        return mail.Status == "unclaimed" && mail.ExpiresAtEpochSeconds > now;
    }));
}

const OrderedMap<std::string, MailDto>& FakeMailBackend::MailsOf(const std::string& uid, MailScope scope) {
    // Both branches name stored maps of the same type, so this refers to the stored mails and not
    // to a temporary.
    return scope == MailScope::Global ? _globalMailById : _mailboxByUid[uid].Personal;
}

MailListResult FakeMailBackend::List(const std::string& uid, MailScope scope) {
    if (ForceFailure || uid.empty()) return {};
    MailListResult list{.IsSuccess = true};
    for (const auto& [id, seeded] : MailsOf(uid, scope)) {
        // A copy, so one player's status does not reach the stored mail, which others may share.
        MailDto& mail = list.Mails.emplace_back(seeded);
        mail.Scope = scope;
        mail.Status = _mailboxByUid[uid].ClaimedIds[scope].contains(id) ? "claimed" : "unclaimed";
    }
    return list;
}

}  // namespace qm
