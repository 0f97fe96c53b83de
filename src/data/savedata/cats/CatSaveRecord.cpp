/*
 * Creates cat records and repairs their costumes, body traits and happiness, checking against the
 * game data tables where these are available. Without them costumes are kept and happiness falls
 * back to a default, so a cat can still be repaired.
 */
#include "data/savedata/cats/CatSaveRecord.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/savedata/RecordUtils.h"

namespace qm {
namespace {

void RepairCostumes(std::vector<CatEquippedSkinSaveRecord>& skins) {
    std::erase_if(skins, [](const CatEquippedSkinSaveRecord& skin) {
        return !IsDefined(skin.SlotType) || skin.CatSkinId <= 0 || !CatSaveRecord::IsSlotTypeMatchingSkinData(skin);
    });
    // Runs after the filter, so an invalid later costume cannot displace a valid earlier one in
    // the same slot.
    KeepLastOfDuplicates(skins, &CatEquippedSkinSaveRecord::SlotType);
}

}  // namespace

CatSaveRecord::CatSaveRecord(int catId) : CatInstanceId(NewId()), CatId(catId) {}

void CatSaveRecord::EnsureDefaults() {
    if (CatInstanceId.empty()) CatInstanceId = NewId();
    RepairCostumes(EquippedSkins);
    ResetIfUndefined(BodyShape);
    ResetIfUndefined(TailLength);
    // An empty time marks happiness as not yet set, so any stored value is replaced. Stamping the
    // time keeps later calls from resetting it again.
    if (LastHappinessUpdateAt.empty()) {
        HappinessValue = ResolveHappinessBaseline();
        LastHappinessUpdateAt = Clock::UtcNow().ToRoundTrip();
    }
    RaiseToZero(CoinTotal, HappinessValue);
}

int CatSaveRecord::ResolveHappinessBaseline() const {
    if (!GameDataContainer::IsInitialized()) return DefaultHappinessBaseline;
    if (const auto* kind = GameDataContainer::CatsByIndex().Find(CatId)) return kind->HappinessBaseline;
    // Only a positive id that has no row is logged; zero and below take the default quietly.
    if (CatId > 0) {
        Log::Error(
            "[CatSaveRecord] CatId={}을 GameData에서 찾지 못했습니다. 행복도 baseline을 기본값({})으로 폴백. "
            "data_cat.csv FK 확인 필요.",
            CatId, DefaultHappinessBaseline);
    }
    return DefaultHappinessBaseline;
}

bool CatSaveRecord::IsSlotTypeMatchingSkinData(const CatEquippedSkinSaveRecord& skin) {
    // Without the table nothing can be judged, and a missing file must not undress every cat.
    const auto& table = GameDataContainer::CatSkinsByIndex();
    if (table.empty()) return true;
    const auto* row = table.Find(skin.CatSkinId);
    // Once the table has rows, a skin missing from it counts as a mismatch, and RepairCostumes
    // removes it.
    return row && row->SlotType == skin.SlotType;
}

}  // namespace qm
