/*
 * Counts puzzle visits until a cycle of hints is earned, then hands the hints to the cats that the
 * player looks at. One `_state` holds the visit count, the looks left, the hints not yet given and
 * those already assigned. TryConsumeGuide opens the cycle when it is due, takes the cat's hint and
 * wipes the state after the last look. Candidates are drawn from the save once, at the opening, so
 * later changes to the town do not alter a running cycle.
 */
#include "town/rules/care/CatThinkingGuideLogic.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RecordUtils.h"
#include "town/rules/cats/CatSpawnLogic.h"

namespace qm {
namespace {

constexpr std::size_t FacilityChoiceCount = 2;

bool SellsTileObject(const ShopProductData& product) {
    return product.Category == ShopCategory::TileObject && product.RewardType == GameItemType::TileObject &&
           product.RewardIndex > 0;
}

}  // namespace

QM_RULE_OBJECT(CatThinkingGuideLogic, CatThinkingGuide);

bool CatThinkingGuideLogic::TryRecordQualifiedPlay() {
    // Visits made while a cycle is open or waiting to open are dropped, not banked for the next
    // one.
    if (_state.RemainingPresentationCount > 0 || _state.PendingQualifiedPlayCount >= RequiredPlayCountPerCycle)
        return false;
    ++_state.PendingQualifiedPlayCount;
    return true;
}

std::optional<CatThinkingGuideEntry> CatThinkingGuideLogic::TryConsumeGuide(const PlayerSaveData& save,
                                                                            const CatSaveRecord& cat) {
    if (!EnsureActiveCycle(save)) return std::nullopt;
    // Held as a copy, because clearing the cycle on the last look destroys the map that it came
    // from.
    const CatThinkingGuideEntry entry = GetOrAssignEntryForCat(cat.CatInstanceId);
    if (--_state.RemainingPresentationCount == 0) ClearActiveCycle();
    return entry;
}

bool CatThinkingGuideLogic::EnsureActiveCycle(const PlayerSaveData& save) {
    if (_state.RemainingPresentationCount > 0) return true;
    if (_state.PendingQualifiedPlayCount < RequiredPlayCountPerCycle) return false;

    // Has to come before the filling below: it resets the visit count to 0, so that the next cycle
    // must be earned anew.
    ClearActiveCycle();
    _state.RemainingPresentationCount = PresentationCountPerCycle;
    _state.PendingEntries = BuildCandidateEntries(save);
    Random::Shared().Shuffle(_state.PendingEntries);
    // Padding after the shuffle keeps real hints ahead of the defaults. One candidate gives that
    // hint first, then two defaults.
    _state.PendingEntries.resize(PresentationCountPerCycle, {CatThinkingGuideType::Default});
    return true;
}

CatThinkingGuideEntry CatThinkingGuideLogic::GetOrAssignEntryForCat(const std::string& catInstanceId) {
    auto& pending = _state.PendingEntries;
    // The front is read even for a cat that already has a hint, so the list must not be empty
    // here. It holds three entries for three looks, and a look removes at most one.
    const auto [assignment, isNew] = _state.AssignedEntries.try_emplace(catInstanceId, pending.front());
    if (isNew) pending.erase(pending.begin());
    return assignment->second;
}

std::vector<CatThinkingGuideEntry> CatThinkingGuideLogic::BuildCandidateEntries(const PlayerSaveData& save) {
    const std::set<int> ownedIds = CatSpawnLogic::CollectOwnedCatIds(save);
    std::vector<int> neverAdopted, gone;
    for (const auto& [catId, kind] : GameDataContainer::CatsByIndex()) {
        if (ownedIds.contains(catId)) continue;
        (ListHas(save.CatsDomain().AdoptCatAtLeastOnce(), catId) ? gone : neverAdopted).push_back(catId);
    }

    using enum CatThinkingGuideType;
    std::vector<CatThinkingGuideEntry> entries;
    if (!neverAdopted.empty()) entries.push_back({UnownedCat, Random::Shared().Pick(neverAdopted)});
    if (!gone.empty()) entries.push_back({MissingDiscoveredCat, Random::Shared().Pick(gone)});
    if (const auto productId = TryChooseFacilityProductId(save)) entries.push_back({Facility, *productId});
    return entries;
}

std::optional<int> CatThinkingGuideLogic::TryChooseFacilityProductId(const PlayerSaveData& save) {
    std::vector<const ShopProductData*> products;
    for (const auto& [index, product] : GameDataContainer::ShopProductsByIndex()) {
        if (SellsTileObject(product) && GetPlacedTileObjectCount(save, product.RewardIndex) == 0)
            products.push_back(&product);
    }
    if (products.empty()) return std::nullopt;
    std::ranges::sort(products, {},
                      [](const auto* product) { return std::pair(product->PriceAmount, product->Index); });
    // The smaller size matters when a single product is left, since growing the list would add
    // null pointers for Pick to choose.
    products.resize(std::min(products.size(), FacilityChoiceCount));
    return Random::Shared().Pick(products)->Index;
}

int CatThinkingGuideLogic::GetPlacedTileObjectCount(const PlayerSaveData& save, int tileObjectId) {
    return static_cast<int>(
        std::ranges::count(save.PlacedTiles(), tileObjectId, &TownTilePlacementSaveRecord::TileObjectId));
}

bool CatThinkingGuideLogic::IsFacilityPurchaseLimitReached(const PlayerSaveData& save, const ShopProductData& product) {
    // A limit of 0 or less means unlimited.
    return product.PurchaseLimit > 0 && GetPlacedTileObjectCount(save, product.RewardIndex) >= product.PurchaseLimit;
}

}  // namespace qm
