#pragma once

#include <memory>
#include <string_view>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {

/// The placement that a workshop was asked to work on. That there is none is an error, logged under `workshop`.
inline std::shared_ptr<TownTilePlacementSaveRecord> FindPlacementFor(std::string_view workshop,
                                                                     const PlayerSaveData& save,
                                                                     std::string_view instanceId) {
    if (instanceId.empty()) {
        Log::Error("[{}] FindPlacement: 잘못된 입력. instanceId=", workshop);
        return nullptr;
    }
    auto placement = save.Town().FindPlacement(instanceId);
    if (!placement) Log::Error("[{}] FindPlacement: 배치를 찾을 수 없습니다. instanceId={}", workshop, instanceId);
    return placement;
}

}  // namespace qm
