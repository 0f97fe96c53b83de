/*
 * Declares an owner of temporary preview objects, which live from Show until Clear, the next Show
 * or the owner's destruction.
 */
#pragma once

#include <vector>

#include "engine/scene/SceneObject.h"
#include "town/layout/ThemePackagePlacementLogic.h"

namespace qm {

class TileObjectAnchorController;
class TownTilemapSystem;

/// Shows a theme's objects, translucent, where they would stand. They are no part of the town.
class TownPackagePreviewRenderer {
public:
    static constexpr float PreviewAlpha = 0.65f;

    TownPackagePreviewRenderer() = default;
    // Copying is barred because the destructor destroys the root, and two owners would share one.
    TownPackagePreviewRenderer(const TownPackagePreviewRenderer&) = delete;
    TownPackagePreviewRenderer& operator=(const TownPackagePreviewRenderer&) = delete;
    ~TownPackagePreviewRenderer() { Clear(); }

    // False also after a Show in which no member could be spawned, although a root object exists
    // then.
    bool IsActive() const { return !_instances.empty(); }
    void Show(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell, const TownTilemapSystem& tilemapSystem,
              int paletteId);
    void MoveTo(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell, const TownTilemapSystem& tilemapSystem);
    void Clear();

private:
    struct PreviewInstance {
        int MemberIndex;
        // Borrowed from the game data table; the preview doesn't own it.
        const TileObjectData* Data;
        Handle<TileObjectAnchorController> AnchorController;
    };

    std::vector<PreviewInstance> _instances;
    Handle<SceneObject> _rootObject;
};

}  // namespace qm
