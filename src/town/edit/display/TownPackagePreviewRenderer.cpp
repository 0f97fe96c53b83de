/*
 * Spawns a see-through copy of a theme's members under one temporary root, then moves those copies
 * as the anchor cell changes. Show builds the set, MoveTo places the same instances again without
 * spawning, and Clear drops them with their root. A member that lacks data or fails to spawn is
 * left out, and the rest still appear.
 */
#include "town/edit/display/TownPackagePreviewRenderer.h"

#include <utility>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "town/land/TownTilemapSystem.h"
#include "town/visuals/TileObjectAnchorController.h"
#include "town/visuals/TileObjectLayoutSpawnUtil.h"

namespace qm {
namespace {

// Sprites keep their own colour and change in alpha alone, while skeletons are set to white with
// that alpha. Inactive children are included, so a part that is switched on later is translucent
// too.
void ApplyAlpha(const SceneObject& object, float alpha) {
    for (const auto& sprite : object.GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) {
        sprite->SetColor(sprite->Color().WithAlpha(alpha));
    }
    for (const auto& animation : object.GetComponentsInChildren<SkeletonAnimation>(Inactive::Include)) {
        if (animation->Skeleton()) animation->Skeleton()->SetColor(Colors::White.WithAlpha(alpha));
    }
}

}  // namespace

void TownPackagePreviewRenderer::Show(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell,
                                      const TownTilemapSystem& tilemapSystem, int paletteId) {
    Clear();
    _rootObject =
        SceneObject::Create(fmt::format("ThemePackagePreview_{}", blueprint.ThemeIndex), tilemapSystem.Grid());
    for (int index = 0; index < std::ssize(blueprint.Members); ++index) {
        const ThemePackageMember& member = blueprint.Members[index];
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(member.TileObjectId);
        if (!row) {
            Log::Error("[TownPackagePreviewRenderer] 구성 시설 데이터를 찾지 못했습니다. Id={}", member.TileObjectId);
            continue;
        }
        const Vec3Int origin = blueprint.GetMemberOrigin(index, anchorCell);
        const auto anchor = TileObjectLayoutSpawnUtil::Spawn(*row, origin, member.IsFlipped, _rootObject,
                                                             tilemapSystem.GetCellCenterWorld(origin),
                                                             tilemapSystem.Grid(), "PackagePreview", paletteId);
        if (!anchor) continue;
        ApplyAlpha(anchor->Object(), PreviewAlpha);
        // Keeps the member's index because skipped members leave gaps: if member 1 of three fails,
        // the list holds 0 and 2.
        _instances.push_back({index, row, anchor});
    }
}

// Expects the blueprint that Show was given, since the stored indices are used on its members
// unchecked.
void TownPackagePreviewRenderer::MoveTo(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell,
                                        const TownTilemapSystem& tilemapSystem) {
    for (const auto& [index, row, anchor] : _instances) {
        const Vec3Int origin = blueprint.GetMemberOrigin(index, anchorCell);
        anchor->Place(*row, origin, tilemapSystem.GetCellCenterWorld(origin), blueprint.Members[index].IsFlipped);
    }
}

void TownPackagePreviewRenderer::Clear() {
    _instances.clear();
    // The members were spawned under this root, so they need no destroying one by one. The handle
    // is emptied first, which leaves nothing to destroy on a second call.
    DestroyObject(std::exchange(_rootObject, nullptr));
}

}  // namespace qm
