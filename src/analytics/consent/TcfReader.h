#pragma once

#include <optional>
#include <string_view>

#include "platform/ConsentPlatform.h"

namespace qm {

/// Reads what the consent platform has left in the preferences, under the keys of the consent standard.
struct TcfReader {
    static constexpr std::string_view GdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr std::string_view PurposeConsentsKey = "IABTCF_PurposeConsents";

    static TcfSnapshot Read() { return ReadFromPreferenceStore(); }
    static TcfSnapshot ReadFromPreferenceStore();
};

/// Reduces the standard's purposes to the one flag that analytics needs. An empty answer means "cannot tell".
struct TcfConsentMapper {
    static constexpr int PurposeStoreAccessInfo = 1;
    static constexpr int PurposeMeasureContent = 8;

    static std::optional<bool> MapAnalyticsConsent(const TcfSnapshot& values);
    static bool IsValidBitString(std::string_view text);
    /// Purposes count from 1.
    static bool HasPurposeConsent(std::string_view text, int purposeNumber);
    static std::optional<bool> IsPurposeGranted(std::string_view text, int purposeNumber);
};

}  // namespace qm
