#pragma once

#include <optional>
#include <string_view>

#include "core/Enum.h"
#include "core/time/DateTime.h"

namespace qm {

QM_ENUM(AccountBanDecision, NotBanned, Banned);
QM_ENUM(BanReasonCode, Abuse, Cheat, Chargeback, Botting, Other);
QM_ENUM(BanSeverity, Standard, Severe);

/// What the sign-in token's claim and the ban record mean together.
namespace AccountBanLogic {

// As the ban record spells them.
inline constexpr std::string_view ReasonCodeAbuse = "abuse";
inline constexpr std::string_view ReasonCodeCheat = "cheat";
inline constexpr std::string_view ReasonCodeChargeback = "chargeback";
inline constexpr std::string_view ReasonCodeBotting = "botting";
inline constexpr std::string_view ReasonCodeOther = "other";
inline constexpr std::string_view SeverityStandard = "standard";
inline constexpr std::string_view SeveritySevere = "severe";

template <class T>
struct Parsed {
    T Value{};
    bool IsFallback = false;  ///< The word was unknown, and the value is the mildest there is.
};

/// Only a readable record can lift a claimed ban. No expiry means for good.
AccountBanDecision Decide(bool hasBannedClaim, bool isDocumentReadFailed, bool isActive,
                          std::optional<DateTime> expiresAtUtc, DateTime nowUtc);
Parsed<BanReasonCode> ParseReasonCode(std::string_view raw);
Parsed<BanSeverity> ParseSeverity(std::string_view raw);

}  // namespace AccountBanLogic

}  // namespace qm
