#include "town/bubbles/TownUnlockRegionBubbleSpawner.h"

#include <algorithm>
#include <utility>

#include "data/gamedata/rows/RegionData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "logic/GameLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "town/bubbles/UnlockRegionBubble.h"
#include "town/land/TownTilemapSystem.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {

QM_COMPONENT(TownUnlockRegionBubbleSpawner);

void TownUnlockRegionBubbleSpawner::Bind(Fields& fields) {
    fields.Value("_unlockRegionBubblePrefab", _unlockRegionBubblePrefab);
    fields.Required("_tilemapSystem", _tilemapSystem);
    fields.Value("_nearestTo", _nearestTo, [](std::string_view text) {
        Vec2 point;
        ParseField(text, point);
        return std::optional(point);
    });
    fields.Value("_keepWithin", _keepWithin, [](std::string_view text) {
        Rect area;
        ParseField(text, area);
        return std::optional(area);
    });
    fields.Value("_keptWithinRegions", _keptWithinRegions);
}

Routine TownUnlockRegionBubbleSpawner::InitializeNextFrame() {
    co_await NextFrame();
    EnsureInitialized();
}

void TownUnlockRegionBubbleSpawner::EnsureInitialized() {
    if (std::exchange(_isInitialized, true)) return;
    RegionRedDotService::EnsureBaseNodes();
    if (PlayerSaveData* save = FindCurrentSave())
        save->OnChanged.Subscribe(this, &TownUnlockRegionBubbleSpawner::Refresh);
    Refresh();
}

void TownUnlockRegionBubbleSpawner::OnDestroy() {
    for (const auto& [regionIndex, bubble] : _bubbleByRegion) DestroyObject(bubble);
}

void TownUnlockRegionBubbleSpawner::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!_isInitialized || !save || !_unlockRegionBubblePrefab) return;
    const auto offered = GameLogic::RegionUnlock().GetUnlockableRegions(*save);
    std::erase_if(_bubbleByRegion, [&](const auto& entry) {
        const bool isWithdrawn = std::ranges::count(offered, entry.first, &RegionData::Index) == 0;
        if (isWithdrawn) DestroyObject(entry.second);
        return isWithdrawn;
    });
    for (const RegionData* region : offered) {
        if (!_bubbleByRegion.contains(region->Index)) SpawnUnlockRegionBubble(region->Index);
    }
}

void TownUnlockRegionBubbleSpawner::SpawnUnlockRegionBubble(int regionIndex) {
    auto center = _nearestTo ? _tilemapSystem->TryGetRegionBlockCellNearestWorld(regionIndex, *_nearestTo, _keepWithin)
                             : _tilemapSystem->TryGetRegionBlockCenterWorld(regionIndex);
    if (!center) return;
    if (_keepWithin && std::ranges::count(_keptWithinRegions, regionIndex) > 0)
        center = Vec3(glm::clamp(Vec2(*center), _keepWithin->Min, _keepWithin->Max), center->z);
    const auto parent = TownWorldUiSystem::FindOrCreateInstance()->WorldSpawnRoot();
    const auto bubble = _unlockRegionBubblePrefab->Instantiate<UnlockRegionBubble>(parent);
    bubble->Object().SetName(fmt::format("UnlockRegionBubble_{}", regionIndex));
    bubble->Object().SetPosition(*center);
    bubble->Bind(regionIndex);
    bubble->OnCellClicked.Subscribe(this, [this](int clicked) { OnUnlockRegionClicked.Raise(clicked); });
    _bubbleByRegion[regionIndex] = bubble;
}

void TownUnlockRegionBubbleSpawner::SetUnlockRegionTutorialIndicatorActive(int regionIndex, bool isActive) {
    const auto found = _bubbleByRegion.find(regionIndex);
    if (found != _bubbleByRegion.end() && found->second) found->second->SetTutorialIndicatorActive(isActive);
}

}  // namespace qm
