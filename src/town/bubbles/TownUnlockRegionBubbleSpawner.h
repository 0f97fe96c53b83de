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

class Camera;
class TownCameraController;
class TownTilemapSystem;
class UnlockRegionBubble;

/// Keeps a bubble over the region that is on offer, affordable or not, through every change of the save. Wherever the
/// game brings the camera to rest, a bubble in view is whole and clear of the screen's buttons, so that it can be
/// tapped: one that the view cuts or a button covers moves to another cell of its block where it is so, or out of view.
/// One out of view stays there, unless the view looks at its block: then it comes to a cell of the block in view. Of
/// such cells it takes one where it covers none of the town's names and signposts, if there is one.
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
    void LateUpdate() override;

    struct Offer {
        Handle<UnlockRegionBubble> Bubble;
        /// Where on its block it may stand.
        std::vector<Vec3> Spots;
        /// A view that shows this shows the block.
        Vec2 BlockCenter{0};
    };
    struct View {
        Vec3 Position;
        float OrthoSize = 0;
        Vec2Int ScreenSize{0};
        bool operator==(const View&) const = default;
    };

    Routine InitializeNextFrame();
    void SpawnUnlockRegionBubble(int regionIndex);
    void KeepInSight(const Offer& offer, const Camera& camera) const;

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

    std::map<int, Offer> _offerByRegion;
    Handle<TownCameraController> _cameraController;
    /// The camera's view at the last frame, to tell when it has come to rest.
    std::optional<View> _lastView;
    bool _isInitialized = false;
};

}  // namespace qm
