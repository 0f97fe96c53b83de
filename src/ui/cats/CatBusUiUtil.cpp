#include "ui/cats/CatBusUiUtil.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameLogic.h"
#include "town/bus/CatBusAnalytics.h"
#include "town/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/UICatSpine.h"

namespace qm::CatBusUiUtil {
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
    CatBusAnalytics::TrackRescue(head.get(), GameLogic::CatBus().GetMissingCount(*save),
                                 CatBusClock::NowEpochSeconds());
    return true;
}

}  // namespace qm::CatBusUiUtil
