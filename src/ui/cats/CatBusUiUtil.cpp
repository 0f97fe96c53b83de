#include "ui/cats/CatBusUiUtil.h"

#include <algorithm>
#include <vector>

#include "analytics/Analytics.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/UICatSpine.h"

namespace qm::CatBusUiUtil {
namespace {

void TrackRescue(const PlayerSaveData& save, const CatSaveRecord& cat, std::int64_t missingSince) {
    const std::int64_t now = ServerTimeProvider::UtcNow().ToUnixSeconds();
    const std::int64_t age = missingSince < 1 ? 0 : std::max<std::int64_t>(now - missingSince, 0);
    Analytics::Track("cat_bus_rescue", {{"level", save.Level()},
                                        {"cat_id", cat.CatId},
                                        {"cat_instance_id", cat.CatInstanceId},
                                        {"missing_age_sec", age},
                                        {"queue_count_after", GameLogic::CatBus().GetMissingCount(save)}});
}

}  // namespace

std::string ResolveCatName(const CatSaveRecord* cat) {
    return cat ? GetCatName(*cat) : std::string();
}

bool ApplyCatGraphic(const Handle<UICatSpine>& view, const CatSaveRecord* cat, CatBusCatAppearance appearance,
                     std::string_view behaviorAnimation) {
    const bool hasCat = cat && cat->CatId > 0;
    SetActive(view, hasCat);
    if (!view || !hasCat) return false;
    const std::vector<int> skinIds = appearance == CatBusCatAppearance::BusUniform
                                         ? std::vector(BusUniformSkinIds.begin(), BusUniformSkinIds.end())
                                         : CatSkinLogic::GetAllEquippedSkinIds(*cat);
    if (!view->ApplySkin(cat->CatId, skinIds, cat->BodyShape, cat->TailLength)) return false;
    view->PlayLoopIfNotPlaying(0, behaviorAnimation);
    view->PlayLoopIfNotPlaying(1, "face@blink_loop");
    view->PlayLoopIfNotPlaying(2, "tail@wag_front_loop");
    return true;
}

bool TryRescueMissingCat(const std::string& expectedCatInstanceId) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return false;
    const auto head = GameLogic::CatBus().TryPeekRescueTarget(*save);
    const auto restored = GameLogic::CatBus().TryRescueHead(*save, expectedCatInstanceId);
    if (!restored) {
        Log::Error("[CatBusUiUtil] 고양이버스 재회 실패 — 대기열 head 가 기대한 고양이와 다릅니다. InstanceId={}",
                   expectedCatInstanceId);
        return false;
    }
    CatBusRescuePresentationQueue::Enqueue(restored->CatInstanceId);
    TrackRescue(*save, *restored, head->MissingAtEpochSeconds);
    return true;
}

}  // namespace qm::CatBusUiUtil
