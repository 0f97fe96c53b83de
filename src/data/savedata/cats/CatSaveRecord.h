#pragma once

#include <string>
#include <vector>

#include "data/types/CatTypes.h"

namespace qm {

class JsonFields;

/// A costume that a cat wears.
struct CatEquippedSkinSaveRecord {
    CatSkinSlotType SlotType = CatSkinSlotType::Head;
    int CatSkinId = 0;

    bool operator==(const CatEquippedSkinSaveRecord&) const = default;

    void Describe(JsonFields& fields);
};

/// One owned cat.
struct CatSaveRecord {
    static constexpr int DefaultHappinessBaseline = 50;

    std::string CatInstanceId;
    int CatId = 0;        ///< Its kind: a row of the cat table.
    std::string CatName;  ///< Empty until the player names it.
    int CoinTotal = 0;
    std::vector<CatEquippedSkinSaveRecord> EquippedSkins;
    int HappinessValue = 0;
    std::string LastHappinessUpdateAt;  ///< UTC, in round-trip form.
    CatBodyShape BodyShape = CatBodyShape::Normal;
    CatTailLength TailLength = CatTailLength::Normal;
    bool IsFavorite = false;

    /// A new cat, with an instance id of its own.
    explicit CatSaveRecord(int catId = 0);

    /// Takes off costumes that do not fit, and starts a new cat's happiness at its kind's baseline.
    void EnsureDefaults();
    int ResolveHappinessBaseline() const;
    static bool IsSlotTypeMatchingSkinData(const CatEquippedSkinSaveRecord& skin);

    void Describe(JsonFields& fields);
};

}  // namespace qm
