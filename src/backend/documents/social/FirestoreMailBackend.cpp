/*
 * Lists personal and global mail, counts what is unclaimed and claims a mail through the server.
 * Both lists turn documents into records with ToMailDto, but a personal mail stores its own
 * status, while a global one is shared by all players and has its status worked out from the
 * player's claim documents. Claiming goes through the function claimMail, whose answer lists the
 * attachments in the same form as a mail does, so ReadAttachments serves both.
 */
#include "backend/documents/social/FirestoreMailBackend.h"

#include <algorithm>

#include "backend/documents/database/DocumentValues.h"
#include "backend/services/ResultCodes.h"
#include "data/types/GameItem.h"
#include "platform/cloud/CloudPaths.h"

namespace qm {
namespace {

using namespace DocumentValues;

OrderedMap<std::string, std::string> ReadTranslations(const Json& value) {
    OrderedMap<std::string, std::string> texts;
    // A language whose value is not text keeps its place in the map with an empty text.
    for (const auto& [language, text] : value.Members()) texts.Set(language, text.StringOr());
    return texts;
}

// 0 stands for a time that the document does not have, so it must not be taken for a real date.
std::int64_t ReadEpochSeconds(const Json& value) {
    return value.IsNull() ? 0 : ReadTime(value).ToUnixSeconds();
}

std::vector<MailAttachmentDto> ReadAttachments(const Json& value) {
    std::vector<MailAttachmentDto> attachments;
    for (const Json& item : value.Items()) {
        if (!item.IsObject()) continue;
        // An attachment without an index gets NoIndex and not 0, because 0 could be taken for a
        // real index.
        attachments.push_back(
            {item["type"].StringOr(), ReadInt(item["amount"]), ReadInt(item["index"], GameItem::NoIndex)});
    }
    return attachments;
}

MailClaimResult ReadClaim(MailClaimResultCode code, const Json& result) {
    return {code, ReadAttachments(result["attachments"])};
}

Task<MailListResult> ListPersonalAsync(DatabaseRef db, std::string uid) {
    // The flag can be set before the read because an error from ListAsync leaves the coroutine and
    // takes this list with it.
    MailListResult list{.IsSuccess = true};
    for (const Document& mail : co_await db->ListAsync(CloudPaths::Mail(uid))) {
        list.Mails.push_back(FirestoreMailBackend::ToMailDto(mail.Id(), mail.Fields));
    }
    co_return list;
}

Task<MailListResult> ListGlobalAsync(DatabaseRef db, std::string uid) {
    const auto documents = co_await db->ListAsync(CloudPaths::GlobalMail());
    const auto claims = co_await db->ListAsync(CloudPaths::MailClaims(uid));
    MailListResult list{.IsSuccess = true};
    for (const Document& document : documents) {
        MailDto& mail = list.Mails.emplace_back(FirestoreMailBackend::ToMailDto(document.Id(), document.Fields));
        mail.Scope = MailScope::Global;
        // Overwrites the status that ToMailDto took from the shared document. A claim has the id
        // of its mail: with mails m1 and m2 and a claim m2, m1 is unclaimed and m2 claimed. This
        // has to come after ToMailDto, or the stored status would win.
        mail.Status = std::ranges::count(claims, mail.Id, &Document::Id) > 0 ? "claimed" : "unclaimed";
    }
    co_return list;
}

// Counts personal mail only. The filter on expiresAt drops expired mail, and Firestore also leaves
// out documents without that field from such a comparison.
Task<int> CountAsync(DatabaseRef db, std::string uid, DateTime utcNow) {
    co_return static_cast<int>(co_await db->CountAsync(DocumentQuery::In(CloudPaths::Mail(uid))
                                                           .WhereEqual("status", "unclaimed")
                                                           .WhereGreater("expiresAt", Timestamp::Of(utcNow))));
}

}  // namespace

Task<MailListResult> FirestoreMailBackend::FetchMailsAsync(std::string uid) {
    if (!IsReady(uid)) return TaskFromResult(MailListResult());
    return OrNeutral(ListPersonalAsync(ShareDb(), uid), "우편 목록 read");
}

Task<MailListResult> FirestoreMailBackend::FetchGlobalMailsAsync(std::string uid) {
    if (!IsReady(uid)) return TaskFromResult(MailListResult());
    return OrNeutral(ListGlobalAsync(ShareDb(), uid), "전체 발송 우편 read");
}

Task<MailClaimResult> FirestoreMailBackend::ClaimMailAsync(std::string mailId, MailScope scope) {
    const CallableContract<MailClaimResult, MailClaimResultCode> contract{
        .Codes = ResultCodes::Mail, .EmptyArgument = MailClaimResultCode::NotFound, .Read = ReadClaim};
    const char* scopeName = scope == MailScope::Global ? "global" : "personal";
    return CallAsync(contract, "claimMail", Json::Object({{"mailId", std::move(mailId)}, {"scope", scopeName}}));
}

Task<int> FirestoreMailBackend::CountUnclaimedAsync(std::string uid, DateTime utcNow) {
    if (!IsReady(uid)) return TaskFromResult(-1);
    // The time is brought to UTC before it becomes a timestamp for the query. The -1 keeps a
    // failed count apart from an empty mailbox.
    return OrNeutral(CountAsync(ShareDb(), uid, utcNow.ToUniversalTime()), "미수령 우편 count", -1);
}

MailDto FirestoreMailBackend::ToMailDto(std::string id, const Json& fields) {
    return {.Id = std::move(id),
            .TitleMap = ReadTranslations(fields["title"]),
            .BodyMap = ReadTranslations(fields["body"]),
            .Attachments = ReadAttachments(fields["attachments"]),
            .Status = ReadText(fields["status"]),
            .ExpiresAtEpochSeconds = ReadEpochSeconds(fields["expiresAt"]),
            .CreatedAtEpochSeconds = ReadEpochSeconds(fields["_createdAt"])};
}

}  // namespace qm
