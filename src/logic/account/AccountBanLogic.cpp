/*
 * Weighs the claim first and the record second: without a claim the record is not consulted, and
 * an unreadable record leaves the claim standing.
 */
#include "logic/account/AccountBanLogic.h"

namespace qm::AccountBanLogic {
namespace {

template <class T>
Parsed<T> ParseOr(std::string_view raw, T fallback) {
    const auto value = ParseEnum<T>(raw, true);
    // The flag tells a genuine "other" from an unknown word that was turned into one.
    return {value.value_or(fallback), !value};
}

}  // namespace

AccountBanDecision Decide(bool hasBannedClaim, bool isDocumentReadFailed, bool isActive,
                          std::optional<DateTime> expiresAtUtc, DateTime nowUtc) {
    if (!hasBannedClaim) return AccountBanDecision::NotBanned;
    if (isDocumentReadFailed) return AccountBanDecision::Banned;
    // The expiry instant itself counts as expired: a ban until 12:00 is over at 12:00.
    const bool hasExpired = expiresAtUtc && nowUtc >= *expiresAtUtc;
    return isActive && !hasExpired ? AccountBanDecision::Banned : AccountBanDecision::NotBanned;
}

Parsed<BanReasonCode> ParseReasonCode(std::string_view raw) {
    return ParseOr(raw, BanReasonCode::Other);
}

Parsed<BanSeverity> ParseSeverity(std::string_view raw) {
    return ParseOr(raw, BanSeverity::Standard);
}

}  // namespace qm::AccountBanLogic
