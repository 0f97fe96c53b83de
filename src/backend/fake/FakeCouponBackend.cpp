/*
 * Plays the server's part in redeeming coupons, with codes, campaigns and uses held in memory.
 * Tests seed codes first; RedeemAsync then finds the code, hands it to ServerRules::RedeemCoupon
 * together with its campaign and the caller's uses, and maps the verdict to a result code. A
 * reward leaves as a mail through IssueMail, which the rules reach by a callback.
 */
#include "backend/fake/FakeCouponBackend.h"

#include <fmt/format.h>

#include <algorithm>

#include "backend/documents/social/FirestoreMailBackend.h"
#include "backend/services/ResultCodes.h"
#include "logic/items/CouponLogic.h"

namespace qm {
namespace {

std::vector<MailAttachmentDto> CreateDefaultRewards() {
    return {{"Gem", 100, -1}};
}

Json ToAttachments(const std::vector<MailAttachmentDto>& rewards) {
    Json attachments = Json::Array();
    for (const auto& [type, amount, index] : rewards)
        attachments.Add(ServerRules::ComposeAttachment(type, amount, index));
    return attachments;
}

}  // namespace

void FakeCouponBackend::SeedCoupon(std::string_view code, const std::string& campaignId, std::string_view kind,
                                   DateTime startAtUtc, std::optional<DateTime> endAtUtc, int perUserLimit,
                                   const Rewards& rewards) {
    // Codes are stored in normalized form and RedeemAsync normalizes its input too, so both sides
    // meet on the same key however the code was typed.
    const std::string normalized = CouponLogic::NormalizeCode(code);
    if (!CouponLogic::IsValidCodeFormat(normalized) || campaignId.empty()) {
        throw ArgumentError(
            fmt::format("[FakeCouponBackend] 시딩 불가 — 코드 형식 위반 또는 campaignId 없음 (code={}, campaignId={})",
                        code, campaignId));
    }
    // Codes are unique over all campaigns, and a repeated one throws before the campaign is
    // touched.
    if (!_codeByNormalizedCode.TryAdd(normalized, {campaignId})) {
        throw ArgumentError(fmt::format("[FakeCouponBackend] 이미 존재하는 코드 — 재시딩 불가 (code={})", normalized));
    }
    // Several codes may share a campaign, and TryAdd keeps the one that is already there. If a
    // second code is seeded with other dates or rewards, those are ignored and the first terms
    // stay. A limit of 0 or less is raised to 1.
    _campaignById.TryAdd(campaignId, {.Kind = std::string(kind),
                                      .StartAtUtc = startAtUtc,
                                      .EndAtUtc = endAtUtc,
                                      .PerUserLimit = std::max(1, perUserLimit),
                                      .Rewards = ToAttachments(rewards.value_or(CreateDefaultRewards()))});
}

void FakeCouponBackend::SeedSharedCoupon(std::string_view code, const std::string& campaignId, DateTime startAtUtc,
                                         std::optional<DateTime> endAtUtc, const Rewards& rewards) {
    SeedCoupon(code, campaignId, ServerRules::KindShared, startAtUtc, endAtUtc, 1, rewards);
}

void FakeCouponBackend::SeedUniqueCoupon(std::string_view code, const std::string& campaignId, DateTime startAtUtc,
                                         std::optional<DateTime> endAtUtc, int perUserLimit, const Rewards& rewards) {
    SeedCoupon(code, campaignId, ServerRules::KindUnique, startAtUtc, endAtUtc, perUserLimit, rewards);
}

// An unknown campaign is passed over without an error. The limit is stored as given, without the
// minimum of 1 that seeding applies.
void FakeCouponBackend::SetPerUserLimit(const std::string& campaignId, int perUserLimit) {
    if (auto* campaign = _campaignById.Find(campaignId)) campaign->PerUserLimit = perUserLimit;
}

void FakeCouponBackend::DisableCampaign(const std::string& campaignId) {
    if (auto* campaign = _campaignById.Find(campaignId)) campaign->IsDisabled = true;
}

// The checks run in a fixed order: forced failure, then a missing caller, then an unknown code. A
// signed-out player therefore gets Unauthenticated even for a code that does not exist.
Task<CouponRedeemResult> FakeCouponBackend::RedeemAsync(std::string normalizedCode) {
    if (ForceFailure) co_return {CouponRedeemResultCode::Error};
    const std::string caller = CallerUid();
    if (caller.empty()) co_return {CouponRedeemResultCode::Unauthenticated};
    const std::string text = CouponLogic::NormalizeCode(normalizedCode);
    ServerRules::CouponCode* code = _codeByNormalizedCode.Find(text);
    if (!code) co_return {CouponRedeemResultCode::NotFound};

    // Uses are kept for each pair of caller and campaign, not for each code, so two codes of one
    // campaign draw on the same limit. The index operator supplies a fresh record at the first
    // attempt.
    const auto verdict = ServerRules::RedeemCoupon({caller, text, *code, _campaignById[code->CampaignId],
                                                    _usesByUidAndCampaign[{caller, code->CampaignId}], UtcNow(),
                                                    [&](const Json& mail) { return IssueMail(caller, mail); }});
    co_return {ResultCodes::Coupon.MapResult(verdict.Result), verdict.MailId, verdict.CampaignId};
}

std::string FakeCouponBackend::IssueMail(const std::string& uid, const Json& mail) {
    ++IssuedMailCount;
    const std::string id = ServerRules::CouponMailId(++_issuedMailSequence);
    // The mail passes through the same conversion as a stored one, so a test sees the record that
    // the real mailbox would give. Without a handler the mail is still counted and its id
    // returned.
    if (MailIssuedHandler) MailIssuedHandler(uid, FirestoreMailBackend::ToMailDto(id, mail));
    return id;
}

}  // namespace qm
