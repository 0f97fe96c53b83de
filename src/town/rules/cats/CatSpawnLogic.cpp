/*
 * Chooses kinds of cat at random from the game data, and moves cat records in and out of the save.
 * A kind becomes a record that belongs to nobody until TryAddOwnedCat puts it in the save, where
 * the codex entry, the red dots, the weekly score and the first-cat event follow from it. Room is
 * counted from the cats at home plus the bus passengers, against the capacity that the unlocked
 * regions give. Lookups first let the save initialize its runtime state.
 */
#include "town/rules/cats/CatSpawnLogic.h"

#include <algorithm>

#include "analytics/Analytics.h"
#include "analytics/providers/AdjustFunnelEvents.h"
#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RecordUtils.h"
#include "engine/render/draw/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/bus/CatBusLogic.h"

namespace qm {
namespace {

// The height above the cat's position that stands in for its top when no enabled renderer gives
// any bounds.
constexpr float UndrawnCatHeight = 1.2f;

std::shared_ptr<CatSaveRecord> MakeCat(std::optional<int> catId) {
    return catId ? std::make_shared<CatSaveRecord>(*catId) : nullptr;
}

void TrackFirstCat() {
    if (const auto event = AdjustFunnelEvents::TryGetRegionEvent(CatSpawnLogic::FirstCatRegionIndex))
        Analytics::Track(*event);
}

}  // namespace

// A given seed makes the picks repeatable; otherwise the seed is drawn from the shared generator.
CatSpawnLogic::CatSpawnLogic(std::optional<int> randomSeed)
    : _random(randomSeed ? *randomSeed : Random::Shared().NextBits()) {}

// Gathers the kinds that pass both filters and picks one of them. Gives none when the filters
// leave nothing, so Pick never sees an empty list.
std::optional<int> CatSpawnLogic::PickKind(bool stageOnly, const std::set<int>& excludedIds) {
    std::vector<int> candidates;
    for (const auto& [id, kind] : GameDataContainer::CatsByIndex()) {
        if ((kind.IsStageCat() || !stageOnly) && !excludedIds.contains(id)) candidates.push_back(id);
    }
    if (candidates.empty()) return std::nullopt;
    return _random.Pick(candidates);
}

std::optional<int> CatSpawnLogic::TryPickAnyCatId(bool stageOnly) {
    return PickKind(stageOnly, {});
}

std::optional<int> CatSpawnLogic::TryPickAdoptionOpportunityCatId(PlayerSaveData& save) {
    save.InitializeRuntimeState();
    std::set<int> heldIds = CollectOwnedCatIds(save);
    // Kinds that are both at home and away stay in the set once.
    heldIds.merge(CatBusLogic::CollectAwayCatIds(save));
    // A cat taken home while the town is full waits for room, and is the player's as much as one at home.
    for (const auto& reward : save.PendingRewards()) {
        if (reward->Is(GameItemType::Cat) && reward->Index > 0) heldIds.insert(reward->Index);
    }
    const auto newKind = PickKind(true, heldIds);
    // When every stage kind is already held, the offer falls back to any stage kind, so a player
    // with a full collection still gets one. It is none only when the game data has no stage kind
    // at all.
    return newKind ? newKind : TryPickAnyStageCatId();
}

std::shared_ptr<CatSaveRecord> CatSpawnLogic::TryCreateRandomCatSaveData() {
    return MakeCat(TryPickAnyCatId());
}

std::shared_ptr<CatSaveRecord> CatSpawnLogic::TryCreateAdoptionOpportunityCatSaveData(PlayerSaveData& save) {
    return MakeCat(TryPickAdoptionOpportunityCatId(save));
}

// The checks come before any change, so a refused cat leaves the town's list, the codex record and
// the scores as they were. The caller's record itself goes into the save rather than a copy.
bool CatSpawnLogic::TryAddOwnedCat(PlayerSaveData& save, std::shared_ptr<CatSaveRecord> cat) {
    if (!cat) return false;
    // Comes before the ownership check, which reads the instance id of the record.
    cat->EnsureDefaults();
    if (TryFindOwnedCatByInstanceId(save, cat->CatInstanceId)) return false;
    if (!HasAvailableCatCapacity(save, 1)) {
        Log::Warning("[CatSpawnLogic] 마을에 자리가 없어 고양이를 들이지 않습니다. catId={}", cat->CatId);
        return false;
    }

    save.Cats().push_back(cat);
    const bool isNewKind = EnsureAdoptCatAtLeastOnce(save, cat->CatId);
    // The list already holds the new kind here, so a size of 1 means that it is the first ever.
    // The size alone would not do: a second cat of that same kind also leaves it at 1.
    const bool isFirstCatEver = isNewKind && save.CatsDomain().AdoptCatAtLeastOnce().size() == 1;
    OwnedCatRedDotService::MarkOwnedCatUnread(cat->CatInstanceId, true);
    // The codex has an entry for each kind, so only a new kind lights it, while the dot above
    // belongs to the single cat.
    if (isNewKind) CodexBookRedDotService::MarkCodexBookCatUnread(cat->CatId, true);
    save.MarkDirty();
    WeeklyScoreLogic::AddWeeklyScore(save, WeeklyScoreKind::CatAcquire, ServerTimeProvider::UtcNow());
    if (isFirstCatEver) TrackFirstCat();
    return true;
}

// Kinds are added once and not taken out when a cat leaves, so adopting the same kind again is not
// new. Ids below 1 are not recorded.
bool CatSpawnLogic::EnsureAdoptCatAtLeastOnce(PlayerSaveData& save, int catId) {
    if (catId <= 0) return false;
    save.InitializeRuntimeState();
    return AddUnique(save.CatsDomain().AdoptCatAtLeastOnce(), catId);
}

std::shared_ptr<CatSaveRecord> CatSpawnLogic::TryRemoveOwnedCatByInstanceId(PlayerSaveData& save,
                                                                            std::string_view catInstanceId) {
    auto cat = TryFindOwnedCatByInstanceId(save, catInstanceId);
    if (!cat) return nullptr;
    // Compares pointers, so exactly the record that was found goes. The local pointer keeps it
    // alive for the caller.
    std::erase(save.Cats(), cat);
    save.MarkDirty();
    return cat;
}

std::shared_ptr<CatSaveRecord> CatSpawnLogic::TryFindOwnedCatByInstanceId(PlayerSaveData& save,
                                                                          std::string_view catInstanceId) {
    save.InitializeRuntimeState();
    return save.GetCatByInstanceId(catInstanceId);
}

std::shared_ptr<CatSaveRecord> CatSpawnLogic::TryFindOwnedCatByInstanceId(std::string_view catInstanceId) {
    PlayerSaveData* save = FindCurrentSave();
    return save ? TryFindOwnedCatByInstanceId(*save, catInstanceId) : nullptr;
}

std::vector<std::string> CatSpawnLogic::CollectOwnedCatInstanceIds(PlayerSaveData& save) const {
    save.InitializeRuntimeState();
    std::vector<std::string> instanceIds;
    for (const auto& cat : save.Cats()) instanceIds.push_back(cat->CatInstanceId);
    return instanceIds;
}

std::set<int> CatSpawnLogic::CollectOwnedCatIds(const PlayerSaveData& save) {
    std::set<int> catIds;
    for (const auto& cat : save.Cats()) {
        if (cat->CatId > 0) catIds.insert(cat->CatId);
    }
    return catIds;
}

int CatSpawnLogic::GetOwnedCatCount(PlayerSaveData& save) const {
    save.InitializeRuntimeState();
    // Passengers are not in the list of cats at home, so they are added here to hold their places.
    return static_cast<int>(save.Cats().size()) + GameLogic::CatBus().CountPassengers(save);
}

int CatSpawnLogic::GetTotalCatCapacity(const PlayerSaveData& save) const {
    return GameLogic::RegionUnlock().GetTotalCatCapacity(save);
}

bool CatSpawnLogic::HasUnlimitedCatCapacity(const PlayerSaveData& save) const {
    return GameLogic::RegionUnlock().HasUnlimitedCatCapacity(save);
}

int CatSpawnLogic::GetRemainingCatCapacity(PlayerSaveData& save) const {
    const int ownedCount = GetOwnedCatCount(save);
    // A town that holds more cats than its capacity has 0 places left, not a negative number.
    return std::max(0, GetTotalCatCapacity(save) - ownedCount);
}

bool CatSpawnLogic::HasAvailableCatCapacity(PlayerSaveData& save, int requiredCapacity) const {
    return GetRemainingCatCapacity(save) >= requiredCapacity;
}

void CatSpawnLogic::RecordCoinTotalByInstanceId(std::string_view catInstanceId, int coinAmount) {
    auto* save = FindCurrentSave();
    // Amounts below 1 are dropped before the lookup, so the total cannot shrink.
    const auto cat = save && coinAmount > 0 ? TryFindOwnedCatByInstanceId(*save, catInstanceId) : nullptr;
    if (!cat) return;
    // A negative total in the save restarts from 0, and a sum too large for an int stops at the
    // limit instead of wrapping round.
    cat->CoinTotal = SaturatingAdd(std::max(0, cat->CoinTotal), coinAmount);
    save->MarkDirty();
}

Vec3 CatSpawnLogic::ResolveCatTopWorldPosition(const Handle<SceneObject>& cat) {
    if (!cat) return Vec3(0);
    std::optional<Rect> bounds;
    for (const auto& renderer : cat->GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // The first box is taken as it is and not joined to an empty one, which would stretch the
        // result to the origin.
        if (renderer->IsEnabled()) bounds = bounds ? bounds->Union(renderer->Bounds()) : renderer->Bounds();
    }
    if (!bounds) return cat->Position() + Vec3(0, UndrawnCatHeight, 0);
    // Depth comes from the cat itself, because the joined box has only two dimensions.
    return {bounds->Center().x, bounds->Max.y, cat->Position().z};
}

}  // namespace qm
