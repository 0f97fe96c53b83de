/*
 * Reads the platform's consent values from the preferences and reduces them to grant, denial or no
 * answer. On desktop a store over the same preferences serves as the port, so values written
 * through it are the ones the reader later finds.
 */
#include "analytics/consent/TcfReader.h"

#include "engine/Preferences.h"
#include "platform/Ports.h"

namespace qm {
namespace {

class PreferenceConsentValueStore final : public IConsentValueStore {
public:
    TcfSnapshot Load() const override { return TcfReader::ReadFromPreferenceStore(); }

    void Store(const TcfSnapshot& values) override {
        // Equal values return early, which saves the writes and the flush.
        if (values == Load()) return;
        // Both keys are removed first, so a value that is now absent does not leave its old entry
        // behind.
        Preferences::DeleteKey(TcfReader::GdprAppliesKey);
        Preferences::DeleteKey(TcfReader::PurposeConsentsKey);
        if (values.GdprApplies) Preferences::SetInt(TcfReader::GdprAppliesKey, *values.GdprApplies);
        if (values.PurposeConsents) Preferences::SetString(TcfReader::PurposeConsentsKey, *values.PurposeConsents);
        Preferences::Flush();
    }
};

}  // namespace

QM_DESKTOP_PORT(IConsentValueStore, PreferenceConsentValueStore);

// Checks for the key first, so that a missing value stays empty and is not mistaken for a stored
// 0.
TcfSnapshot TcfReader::ReadFromPreferenceStore() {
    TcfSnapshot values;
    if (Preferences::HasKey(GdprAppliesKey)) values.GdprApplies = Preferences::GetInt(GdprAppliesKey);
    if (Preferences::HasKey(PurposeConsentsKey)) values.PurposeConsents = Preferences::GetString(PurposeConsentsKey);
    return values;
}

// A 0 grants whatever the purposes say. With 1, both purposes are needed: "10000001" gives true,
// "10000000" false. A missing flag or malformed purposes give no answer.
std::optional<bool> TcfConsentMapper::MapAnalyticsConsent(const TcfSnapshot& values) {
    if (values.GdprApplies == 0) return true;
    const std::string purposes = values.PurposeConsents.value_or("");
    if (values.GdprApplies != 1 || !IsValidBitString(purposes)) return std::nullopt;
    return HasPurposeConsent(purposes, PurposeStoreAccessInfo) && HasPurposeConsent(purposes, PurposeMeasureContent);
}

bool TcfConsentMapper::IsValidBitString(std::string_view text) {
    return !text.empty() && text.find_first_not_of("01") == std::string_view::npos;
}

// A purpose beyond the end of the text counts as refused, so "1" grants purpose 1 but not purpose
// 8.
bool TcfConsentMapper::HasPurposeConsent(std::string_view text, int purposeNumber) {
    return purposeNumber > 0 && purposeNumber <= std::ssize(text) && text[purposeNumber - 1] == '1';
}

// Unlike `HasPurposeConsent`, this tells a malformed text or number, which gives no value, from a
// refusal.
std::optional<bool> TcfConsentMapper::IsPurposeGranted(std::string_view text, int purposeNumber) {
    if (purposeNumber <= 0 || !IsValidBitString(text)) return std::nullopt;
    return HasPurposeConsent(text, purposeNumber);
}

}  // namespace qm
