#pragma once

#include <algorithm>
#include <string>

#include "core/time/DateTime.h"
#include "data/savedata/SaveDomain.h"

namespace qm {

/// Facts about the save itself, and the dates that once-a-day rules remember.
class MetaSaveDomain final : public SaveDomainBase {
public:
    MetaSaveDomain() : SaveDomainBase(SaveDomain::Meta) {}

    // Stamped on every load and write, so they are not changes.
    int SchemaVersion() const { return _schemaVersion; }
    void SetSchemaVersion(int value) { _schemaVersion = value; }
    const std::string& Version() const { return _version; }
    void SetVersion(std::string value) { _version = std::move(value); }
    const std::string& SavedAt() const { return _savedAt; }
    void SetSavedAt(std::string value) { _savedAt = std::move(value); }
    /// Stamps a write made at `now`. The stamp tells one version of the save from another, the cloud's copy from what
    /// came after it, so it is always later than the last one, even where the clock has gone back since.
    void Restamp(DateTime now);

    const std::string& OwnerUid() const { return _ownerUid; }
    void SetOwnerUid(std::string value) { SetValue(_ownerUid, std::move(value)); }
    const std::string& LastSessionDate() const { return _lastSessionDate; }
    void SetLastSessionDate(std::string value) { SetValue(_lastSessionDate, std::move(value)); }
    const std::string& DailyFreeReviveLastUsedDate() const { return _dailyFreeReviveLastUsedDate; }
    void SetDailyFreeReviveLastUsedDate(std::string value) { SetValue(_dailyFreeReviveLastUsedDate, std::move(value)); }

    bool HasWatchedRewardedAdForPurchaseAdSkipTicketOffer() const { return _hasWatchedAdForTicketOffer; }
    void SetHasWatchedRewardedAdForPurchaseAdSkipTicketOffer(bool value) {
        SetValue(_hasWatchedAdForTicketOffer, value);
    }
    bool HasShownPurchaseAdSkipTicketOfferFromLevelThirty() const { return _hasShownTicketOfferFromLevelThirty; }
    void SetHasShownPurchaseAdSkipTicketOfferFromLevelThirty(bool value) {
        SetValue(_hasShownTicketOfferFromLevelThirty, value);
    }
    const std::string& PurchaseAdSkipTicketOfferLastShownDate() const { return _ticketOfferLastShownDate; }
    void SetPurchaseAdSkipTicketOfferLastShownDate(std::string value) {
        SetValue(_ticketOfferLastShownDate, std::move(value));
    }
    bool IsAdSkipTicketPackageOfferOpen() const { return _isAdSkipTicketPackageOfferOpen; }
    void SetIsAdSkipTicketPackageOfferOpen(bool value) { SetValue(_isAdSkipTicketPackageOfferOpen, value); }

    const std::string& RemoveAdOfferLastShownDate() const { return _removeAdOfferLastShownDate; }
    void SetRemoveAdOfferLastShownDate(std::string value) { SetValue(_removeAdOfferLastShownDate, std::move(value)); }
    int RemoveAdOfferForcedAdWatchCount() const { return _removeAdOfferForcedAdWatchCount; }
    void SetRemoveAdOfferForcedAdWatchCount(int value) {
        SetValue(_removeAdOfferForcedAdWatchCount, std::max(value, 0));
    }

    void InitializeRuntimeState() override {
        _removeAdOfferForcedAdWatchCount = std::max(_removeAdOfferForcedAdWatchCount, 0);
    }
    void Describe(JsonFields& fields) override;

private:
    int _schemaVersion = 0;  ///< 0, so that a stored save without one gets every migration.
    std::string _version;
    std::string _savedAt;
    std::string _ownerUid;
    std::string _lastSessionDate;
    std::string _dailyFreeReviveLastUsedDate;
    bool _hasWatchedAdForTicketOffer = false;
    bool _hasShownTicketOfferFromLevelThirty = false;
    std::string _ticketOfferLastShownDate;
    std::string _removeAdOfferLastShownDate;
    int _removeAdOfferForcedAdWatchCount = 0;
    bool _isAdSkipTicketPackageOfferOpen = false;
};

}  // namespace qm
