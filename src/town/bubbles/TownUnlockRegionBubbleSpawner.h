#pragma once

#include <map>

#include "core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "engine/templates/Template.h"

namespace qm {

class TownTilemapSystem;
class UnlockRegionBubble;

/// Keeps a bubble over the region that is on offer, affordable or not, through every change of the save.
class TownUnlockRegionBubbleSpawner final : public Component {
public:
    Event<int> OnUnlockRegionClicked;

    void EnsureInitialized();
    void Refresh();
    /// Forgotten if the region has no bubble now.
    void SetUnlockRegionTutorialIndicatorActive(int regionIndex, bool isActive);

private:
    void Bind(Fields& fields) override;
    void Start() override { InitializeNextFrame(); }
    void OnDestroy() override;

    Routine InitializeNextFrame();
    void SpawnUnlockRegionBubble(int regionIndex);

    TemplateRef _unlockRegionBubblePrefab;
    Handle<TownTilemapSystem> _tilemapSystem;

    std::map<int, Handle<UnlockRegionBubble>> _bubbleByRegion;
    bool _isInitialized = false;
};

}  // namespace qm
