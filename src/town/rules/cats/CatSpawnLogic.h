#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/Random.h"

namespace qm {

class PlayerSaveData;
class SceneObject;
struct CatSaveRecord;

/// The player's cats as records of the save: which kind comes next, taking one in, letting one go, and how many fit.
/// Reached through `GameplayLogic::CatSpawn()`.
class CatSpawnLogic {
public:
    /// The attribution funnel counts the first cat as this region.
    static constexpr int FirstCatRegionIndex = 0;

    explicit CatSpawnLogic(std::optional<int> randomSeed = std::nullopt);

    std::optional<int> TryPickAnyCatId(bool stageOnly = false);
    std::optional<int> TryPickAnyStageCatId() { return TryPickAnyCatId(true); }
    /// The kind that a level offers: one that the player has neither at home, nor away, nor waiting for room, for as
    /// long as there is one.
    std::optional<int> TryPickAdoptionOpportunityCatId(PlayerSaveData& save);
    // A new cat of such a kind, not yet the player's.
    std::shared_ptr<CatSaveRecord> TryCreateRandomCatSaveData();
    std::shared_ptr<CatSaveRecord> TryCreateAdoptionOpportunityCatSaveData(PlayerSaveData& save);

    /// Every cat that joins the town comes in here, and only while there is room for one more: a town past its rooms
    /// could never be restored from its backup. False for a cat that is already owned. A missing cat that the bus
    /// brings home takes back its own place without asking (`CatBusLogic`).
    bool TryAddOwnedCat(PlayerSaveData& save, std::shared_ptr<CatSaveRecord> cat);
    /// True when the kind had never been adopted. The caller marks the save dirty.
    bool EnsureAdoptCatAtLeastOnce(PlayerSaveData& save, int catId);
    /// Gives the cat that was removed.
    std::shared_ptr<CatSaveRecord> TryRemoveOwnedCatByInstanceId(PlayerSaveData& save, std::string_view catInstanceId);
    static std::shared_ptr<CatSaveRecord> TryFindOwnedCatByInstanceId(PlayerSaveData& save,
                                                                      std::string_view catInstanceId);
    /// The same in the current save; none without one.
    static std::shared_ptr<CatSaveRecord> TryFindOwnedCatByInstanceId(std::string_view catInstanceId);
    std::vector<std::string> CollectOwnedCatInstanceIds(PlayerSaveData& save) const;
    /// The last cat may never be let go.
    bool HasMultipleOwnedCats(PlayerSaveData& save) const { return CollectOwnedCatInstanceIds(save).size() > 1; }
    /// The kinds of the cats that are at home.
    static std::set<int> CollectOwnedCatIds(const PlayerSaveData& save);

    /// Cats on the bus keep their place; missing ones do not.
    int GetOwnedCatCount(PlayerSaveData& save) const;
    int GetTotalCatCapacity(const PlayerSaveData& save) const;
    bool HasUnlimitedCatCapacity(const PlayerSaveData& save) const;
    int GetRemainingCatCapacity(PlayerSaveData& save) const;
    bool HasAvailableCatCapacity(PlayerSaveData& save, int requiredCapacity = 1) const;

    /// Credits the coins of a level to the cat that played it.
    static void RecordCoinTotalByInstanceId(std::string_view catInstanceId, int coinAmount);
    /// The middle of the top edge of whatever draws the cat.
    static Vec3 ResolveCatTopWorldPosition(const Handle<SceneObject>& cat);

private:
    std::optional<int> PickKind(bool stageOnly, const std::set<int>& excludedIds);

    Random _random;
};

}  // namespace qm
