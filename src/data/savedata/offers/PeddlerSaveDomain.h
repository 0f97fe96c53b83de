#pragma once

#include <string>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// How many of one of the peddler's wares the player bought this round.
struct PeddlerItemPurchaseRecord {
    int ItemPoolIndex = 0;
    int Count = 0;

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// A tile object left with the peddler to be sold on.
struct PeddlerResellRegistrationRecord {
    std::string RegistrationId{};
    int TileObjectId = 0;
    int Level = 0;
    std::string RegisteredSessionKey{};
    std::string RegisteredAtLocal{};
    int PriceOverride = 0;  ///< Replaces the table's price when above 0.

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// The peddler's current round, what was bought in it, and what is up for resale.
struct PeddlerSaveDomain final : SaveDomainBase {
    int RotationRoundSeq = 0;
    std::string RotationIssuedAtUtc;  ///< Empty until the first round.
    std::string LastCountRoundKey;    ///< The round that ItemPurchaseCounts belongs to.
    RecordList<PeddlerItemPurchaseRecord> ItemPurchaseCounts;
    int TutorialFreeItemTileObjectId = 0;
    RecordList<PeddlerResellRegistrationRecord> ResellRegistrations;

    PeddlerSaveDomain() : SaveDomainBase(SaveDomain::Peddler) {}

    void Reset();
    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
