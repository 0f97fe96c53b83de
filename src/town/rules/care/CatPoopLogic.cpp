/*
 * Works out how many poops the town holds and turns cell distances into world units, logging
 * broken inputs and giving 0.
 */
#include "town/rules/care/CatPoopLogic.h"

#include <algorithm>

#include "core/Log.h"

namespace qm::CatPoopLogic {

int ResolveTargetCount(int savedCount, int zeroHappinessCatCount, int maxCount) {
    if (maxCount < 1) {
        Log::Error("[CatPoopLogic] maxCount가 {}입니다. data_cat_poop_config.csv의 MaxPoopCount를 확인하세요.",
                   maxCount);
        return 0;
    }
    if (zeroHappinessCatCount < 0) {
        Log::Error("[CatPoopLogic] zeroHappinessCatCount가 음수({})입니다. 집계 경로가 깨졌습니다.",
                   zeroHappinessCatCount);
        return 0;
    }
    // With 5 saved, 3 cats and a maximum of 4 this gives 5: the maximum caps the cats' share
    // alone.
    return std::max(savedCount, std::min(maxCount, zeroHappinessCatCount));
}

float CellsToWorld(float cells, float cellSize) {
    if (cellSize <= 0) {
        Log::Error("[CatPoopLogic] cellSize가 {}입니다. Grid 구성이 깨졌습니다.", cellSize);
        return 0;
    }
    return cells * cellSize;
}

}  // namespace qm::CatPoopLogic
