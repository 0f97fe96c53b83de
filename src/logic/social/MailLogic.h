#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/Event.h"
#include "core/OrderedMap.h"
#include "core/time/DateTime.h"
#include "data/types/GameItem.h"
#include "data/types/SocialTypes.h"
#include "logic/RuleObject.h"

namespace qm {

QM_ENUM(MailStatus, Unclaimed, ClaimPending, Claimed);

/// One text by language code.
using MailTextMap = OrderedMap<std::string, std::string>;

/// An item as the operators wrote it, not checked yet.
struct MailAttachment {
    std::string Type{};
    int Amount = 0;
    int Index = 0;
};

struct MailListItem {
    MailScope Scope = MailScope::Personal;
    std::string Id{};
    MailTextMap TitleMap{};
    MailTextMap BodyMap{};
    std::vector<MailAttachment> Attachments{};
    MailStatus Status = MailStatus::Unclaimed;
    std::int64_t ExpiresAtEpochSeconds = 0;
    std::int64_t CreatedAtEpochSeconds = 0;
};

/// The mailbox for this session: only a count until it is first opened, and the whole list from then on.
class MailLogic final : public RuleObject {
public:
    static constexpr std::string_view EnglishFallbackCode = "en";

    Event<> OnMailStateChanged;

    static std::optional<MailStatus> TryParseStatus(std::string_view raw);
    static std::int64_t ToEpochSeconds(DateTime time) { return time.ToUniversalTime().ToUnixSeconds(); }
    static bool IsExpired(std::int64_t expiresAtEpochSeconds, DateTime utcNow);
    static bool CanClaim(MailStatus status, std::int64_t expiresAtEpochSeconds, DateTime utcNow);
    /// What can be claimed, soonest to expire first; then the rest, newest first.
    static void SortMails(std::vector<MailListItem>& mails, DateTime utcNow);
    /// In that language, else in English, else empty and logged.
    static std::string ResolveLocalizedText(const MailTextMap& texts, std::string_view languageCode);
    static std::optional<GameItem> ToGameItem(std::string_view type, int amount, int index);
    /// Once the server has confirmed a claim. Counts the attachments that could be granted.
    static int EnqueueClaimedAttachments(const std::vector<MailAttachment>& attachments);

    void SetServerState(std::vector<MailListItem> mails, DateTime utcNow);
    void SetUnclaimedCount(int count);
    /// Raises nothing.
    void ClearServerState();
    void ApplyLocalClaim(std::string_view mailId, DateTime utcNow);

    bool HasServerState() const { return _hasServerState; }
    const std::vector<MailListItem>& GetMails() const { return _mails; }
    int CountClaimable(DateTime utcNow) const;
    bool HasUnclaimedMail(DateTime utcNow) const;

    /// True once for each account that signs in, so that its mail is counted once.
    bool TryBeginSession(std::string_view uid);
    void ResetSession() { _sessionUid.clear(); }

private:
    bool _hasServerState = false;
    std::vector<MailListItem> _mails;
    int _unclaimedCount = 0;
    std::string _sessionUid;
};

}  // namespace qm
