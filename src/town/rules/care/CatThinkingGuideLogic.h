#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Enum.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct CatSaveRecord;
struct ShopProductData;

QM_ENUM(CatThinkingGuideType, None, UnownedCat, MissingDiscoveredCat, Facility, Default);

/// What a cat has in mind.
struct CatThinkingGuideEntry {
    CatThinkingGuideType Type = CatThinkingGuideType::None;
    int TargetId = 0;  ///< The kind of cat, or the shop product of the facility.

    bool operator==(const CatThinkingGuideEntry&) const = default;
};

/// The thoughts with which cats hint at what the town still lacks. Every few puzzles open a short cycle of them, in
/// which each cat keeps the thought that it was given. None of it is saved.
class CatThinkingGuideLogic final : public RuleObject {
public:
    static constexpr int RequiredPlayCountPerCycle = 2;
    static constexpr int PresentationCountPerCycle = 3;

    /// Counts a visit to the puzzle screen, unless a cycle is open or already earned.
    bool TryRecordQualifiedPlay();
    /// The thought of a cat that the player looks at. Each look uses up a presentation, even at the same cat.
    std::optional<CatThinkingGuideEntry> TryConsumeGuide(const PlayerSaveData& save, const CatSaveRecord& cat);
    /// Opens a cycle if one is earned, and tells whether one is open.
    bool EnsureActiveCycle(const PlayerSaveData& save);
    void ClearActiveCycle() { _state = {}; }

    /// At most one of each: a kind never adopted, a kind adopted and gone, a facility.
    static std::vector<CatThinkingGuideEntry> BuildCandidateEntries(const PlayerSaveData& save);
    /// One of the two cheapest that the town has none of.
    static std::optional<int> TryChooseFacilityProductId(const PlayerSaveData& save);
    static int GetPlacedTileObjectCount(const PlayerSaveData& save, int tileObjectId);
    static bool IsFacilityPurchaseLimitReached(const PlayerSaveData& save, const ShopProductData& product);

private:
    struct State {
        int PendingQualifiedPlayCount = 0;
        int RemainingPresentationCount = 0;
        std::vector<CatThinkingGuideEntry> PendingEntries;  ///< Never fewer than the presentations that remain.
        std::map<std::string, CatThinkingGuideEntry> AssignedEntries;  ///< By cat instance id.
    };

    CatThinkingGuideEntry GetOrAssignEntryForCat(const std::string& catInstanceId);

    State _state;
};

}  // namespace qm
