#pragma once

#include <cstdint>
#include <vector>

#include "core/Event.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;

/// Which features are open to the player. Nothing is stored: it follows from the table and the save, and is worked
/// out again whenever the save changes or is replaced. Until Initialize everything is locked.
class FeatureUnlockLogic final : public RuleObject {
public:
    Event<FeatureType> OnFeatureUnlocked;
    /// Once after any features opened or closed.
    Event<> OnFeatureUnlockStateChanged;

    void Initialize();
    void RefreshUnlockedFeatures();

    /// Cheap enough to ask every frame.
    bool IsFeatureUnlocked(FeatureType feature);
    /// Whether it would be open if the player were at that level.
    bool IsFeatureUnlockedAtLevel(FeatureType feature, int playerLevel) const;
    /// For any save, not only the live one.
    static bool IsFeatureUnlockedFor(FeatureType feature, const PlayerSaveData& save);

    /// A feature whose screens are still being built waits at an unreachable level, and is never advertised.
    static bool IsClosedForConstruction(FeatureType feature);
    static constexpr int ClosedForConstructionLevel = 100000;
    /// Opens a feature until the game next shuts down, whatever the tables say: for scripts that play what is still
    /// closed.
    static void OpenForRun(FeatureType feature);

private:
    using FeatureSet = std::uint64_t;

    void Follow(const PlayerSaveData& liveSave);

    std::vector<FeatureUnlockData> _rows;
    FeatureSet _unlockedFeatures = 0;
    const PlayerSaveData* _followedSave = nullptr;
    std::uint64_t _refreshedRevision = 0;
};

/// Whether the feature is open to the player now, as the game's own rule object says.
bool IsUnlocked(FeatureType feature);

}  // namespace qm
