/*
 * Keeps the mailbox in one of two modes and turns mail attachments into rewards. Before the list
 * arrives only _unclaimedCount is known; SetServerState stores the list, and from then on
 * claimable mails are counted from it against the time passed in. CanClaim is the one rule behind
 * both sorting and counting. ClearServerState goes back to the first mode but leaves the session
 * uid alone, which ResetSession clears.
 */
#include "logic/social/MailLogic.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/Log.h"
#include "core/text/Parse.h"
#include "logic/items/GameItemLogic.h"

namespace qm {
namespace {

bool IsClaimable(const MailListItem& mail, DateTime utcNow) {
    return MailLogic::CanClaim(mail.Status, mail.ExpiresAtEpochSeconds, utcNow);
}

std::optional<GameItemType> ParseItemType(std::string_view nameOrNumber) {
    // A number counts only when it is a defined type; otherwise the text is tried as a name.
    const auto number = ParseInt(nameOrNumber);
    if (number && IsDefined(GameItemType{*number})) return GameItemType{*number};
    return ParseEnum<GameItemType>(nameOrNumber);
}

}  // namespace

QM_RULE_OBJECT(MailLogic, Mail);

std::optional<MailStatus> MailLogic::TryParseStatus(std::string_view raw) {
    if (raw == "unclaimed") return MailStatus::Unclaimed;
    if (raw == "claim_pending") return MailStatus::ClaimPending;
    if (raw == "claimed") return MailStatus::Claimed;
    return std::nullopt;
}

bool MailLogic::IsExpired(std::int64_t expiresAtEpochSeconds, DateTime utcNow) {
    // The second of expiry is already too late: with an expiry of 1000, a mail is open at 999 and
    // expired at 1000.
    return ToEpochSeconds(utcNow) >= expiresAtEpochSeconds;
}

bool MailLogic::CanClaim(MailStatus status, std::int64_t expiresAtEpochSeconds, DateTime utcNow) {
    return status == MailStatus::Unclaimed && !IsExpired(expiresAtEpochSeconds, utcNow);
}

void MailLogic::SortMails(std::vector<MailListItem>& mails, DateTime utcNow) {
    std::ranges::sort(mails, [utcNow](const MailListItem& a, const MailListItem& b) {
        const bool isClaimable = IsClaimable(a, utcNow);
        if (isClaimable != IsClaimable(b, utcNow)) return isClaimable;
        // Ids break ties. In the second comparison the times are swapped and the ids are not, so
        // 200 comes before 100, but equal times still go by rising id.
        return isClaimable ? std::tie(a.ExpiresAtEpochSeconds, a.Id) < std::tie(b.ExpiresAtEpochSeconds, b.Id)
                           : std::tie(b.CreatedAtEpochSeconds, a.Id) < std::tie(a.CreatedAtEpochSeconds, b.Id);
    });
}

std::string MailLogic::ResolveLocalizedText(const MailTextMap& texts, std::string_view languageCode) {
    for (const std::string_view code : {languageCode, EnglishFallbackCode}) {
        // An empty text counts as missing, so it falls through to English.
        const std::string* text = texts.Find(code);
        if (!code.empty() && text && !text->empty()) return *text;
    }
    Log::Error("[MailLogic] 우편 제목/본문에 '{}' 도 en 도 없습니다 — 운영툴 발송 계약 위반(fail-fast).", languageCode);
    return {};
}

std::optional<GameItem> MailLogic::ToGameItem(std::string_view type, int amount, int index) {
    const auto itemType = ParseItemType(type);
    if (!itemType) {
        Log::Error("[MailLogic] 미지의 첨부 타입 '{}' — GameItemType 이름 문자열이 아닙니다(계약 위반).", type);
        return std::nullopt;
    }
    if (!IsGrantableAmount(*itemType, amount)) {
        Log::Error("[MailLogic] 지급 불가 수량 — type={}, amount={} (계약 위반).", *itemType, amount);
        return std::nullopt;
    }
    return GameItem{*itemType, amount, index};
}

int MailLogic::EnqueueClaimedAttachments(const std::vector<MailAttachment>& attachments) {
    int grantedCount = 0;
    for (const MailAttachment& attachment : attachments) {
        const auto item = ToGameItem(attachment.Type, attachment.Amount, attachment.Index);
        // A bad attachment is skipped and the rest are still tried: two good ones out of three can
        // give 2.
        if (item && GameLogic::Reward().EarnGameItem(*item, GameItemSource::MailClaim)) ++grantedCount;
    }
    return grantedCount;
}

void MailLogic::SetServerState(std::vector<MailListItem> mails, DateTime utcNow) {
    _mails = std::move(mails);
    // List and flag are set before the event is raised, so a listener that asks back sees the new
    // mailbox.
    _hasServerState = true;
    SetUnclaimedCount(CountClaimable(utcNow));
}

void MailLogic::SetUnclaimedCount(int count) {
    _unclaimedCount = std::max(count, 0);
    OnMailStateChanged.Raise();
}

void MailLogic::ClearServerState() {
    _mails.clear();
    _hasServerState = false;
    _unclaimedCount = 0;
}

void MailLogic::ApplyLocalClaim(std::string_view mailId, DateTime utcNow) {
    if (mailId.empty()) return;
    if (_hasServerState) {
        const auto mail = std::ranges::find(_mails, mailId, &MailListItem::Id);
        if (mail != _mails.end()) mail->Status = MailStatus::Claimed;
        // The recount runs and the event is raised even if no mail has this id.
        SetUnclaimedCount(CountClaimable(utcNow));
    } else if (_unclaimedCount > 0) {
        // Without a list the id cannot be matched, so the count just drops, say from 3 to 2.
        SetUnclaimedCount(_unclaimedCount - 1);
    }
}

int MailLogic::CountClaimable(DateTime utcNow) const {
    return static_cast<int>(std::ranges::count_if(_mails, [&](const auto& mail) { return IsClaimable(mail, utcNow); }));
}

bool MailLogic::HasUnclaimedMail(DateTime utcNow) const {
    return (_hasServerState ? CountClaimable(utcNow) : _unclaimedCount) > 0;
}

bool MailLogic::TryBeginSession(std::string_view uid) {
    if (uid.empty() || uid == _sessionUid) return false;
    _sessionUid = uid;
    return true;
}

}  // namespace qm
