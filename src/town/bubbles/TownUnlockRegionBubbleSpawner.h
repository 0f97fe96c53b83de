#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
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
    /// Where the town's first view looks: a bubble stands on the cell of its block nearest it, so that it is seen
    /// whole from there; without it, at the block's centre.
    std::optional<Vec2> _nearestTo;
    /// The part of the first view, in the world, where a bubble's foot leaves it whole and clear of the screen's
    /// buttons at every screen shape: a bubble stands on the cell of its block nearest it, and within it where the
    /// block lies beyond, at the block's side. Only for the regions that are offered early on, listed here: the later
    /// ones, far off, keep their bubbles on their blocks, out of that view.
    std::optional<Rect> _keepWithin;
    std::vector<int> _keptWithinRegions;

    std::map<int, Handle<UnlockRegionBubble>> _bubbleByRegion;
    bool _isInitialized = false;
};

}  // namespace qm
