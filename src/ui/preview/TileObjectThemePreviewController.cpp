/*
 * Lays out the members of a theme on a ground tilemap, each in its own cell, palette and tint, for
 * a camera that can be told to draw at once. Setup clears the old theme, spawns each member
 * through SpawnMember and then sizes the camera. The spawned roots are kept with their tile object
 * ids, which lets ApplyPalette repaint them in place and Cleanup remove them.
 */
#include "ui/preview/TileObjectThemePreviewController.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/image/Texture.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/Tilemap.h"
#include "logic/GameLogic.h"
#include "logic/items/CodexLogic.h"
#include "town/visuals/TileObjectAnchorController.h"
#include "town/visuals/TileObjectLayoutSpawnUtil.h"
#include "ui/preview/PreviewLayerUtility.h"

namespace qm {

QM_COMPONENT(TileObjectThemePreviewController);

namespace {

int PaletteOf(int tileObjectId, const TileObjectThemePreviewController::PaletteResolver& resolver) {
    // An empty resolver is allowed and puts each member in the grayscale palette.
    return resolver ? resolver(tileObjectId) : PaintPaletteIds::Grayscale;
}

bool IsOwned(int tileObjectId) {
    const PlayerSaveData* save = FindCurrentSave();
    // Without a save nothing counts as owned, so a preview that shows the owned state tints every
    // member as unowned.
    return save && GameLogic::Codex().IsTileObjectOwned(*save, tileObjectId);
}

void Tint(const SceneObject& root, const Color& tint) {
    for (const auto& sprite : root.GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) sprite->SetColor(tint);
    for (const auto& animation : root.GetComponentsInChildren<SkeletonAnimation>(Inactive::Include)) {
        // An animation may not have its skeleton yet. It then keeps its colour, and the warning
        // names the object.
        if (Skeleton* skeleton = animation->Skeleton()) {
            skeleton->SetColor(tint);
        } else {
            Log::Warning(
                "[TileObjectThemePreviewController] Skeleton이 아직 초기화되지 않아 틴트를 적용하지 못했습니다. "
                "Object={}",
                animation->Object().Name());
        }
    }
}

}  // namespace

void TileObjectThemePreviewController::Setup(int themeIndex, bool showsOwnedState,
                                             const PaletteResolver& paletteResolver) {
    // Runs even when the theme turns out to have no members, so the stage is then empty and the
    // camera keeps its size.
    Cleanup();
    const auto members = GameDataContainer::GetThemeMembers(themeIndex);
    if (members.empty()) {
        return Log::Error(
            "[TileObjectThemePreviewController] 테마 {}에 구성 행이 없습니다 (data_tile_object_theme_member.csv).",
            themeIndex);
    }
    for (const TileObjectThemeMemberData& member : members) {
        // Ownership matters only if the caller asks for it; otherwise each member gets white,
        // owned or not.
        const bool isDark = showsOwnedState && !IsOwned(member.TileObjectId);
        SpawnMember(member, PaletteOf(member.TileObjectId, paletteResolver),
                    isDark ? _unownedTintColor : Colors::White);
    }
    if (const auto* theme = GameDataContainer::GetTileObjectTheme(themeIndex)) {
        ApplyCameraSize(theme->PreviewCameraOrthoSize);
    }
}

void TileObjectThemePreviewController::ApplyPalette(const PaletteResolver& paletteResolver) {
    for (const auto& [root, id] : _members) {
        const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(id);
        // Only the palette is renewed: positions stay, and the ownership tint is not worked out
        // again. Members whose object or data is gone are skipped.
        if (root && data) TileObjectLayoutSpawnUtil::ApplyPalette(*root, *data, PaletteOf(id, paletteResolver));
    }
}

void TileObjectThemePreviewController::RenderNow() {
    PreviewCamera()->Render();
}

void TileObjectThemePreviewController::ClearRenderTexture() {
    Texture()->Clear();
}

void TileObjectThemePreviewController::Cleanup() {
    // Out of the picture at once: the objects go only when the frame ends, and a new theme may be drawn before.
    for (const Member& member : std::exchange(_members, {})) {
        SetActive(member.Root, false);
        DestroyObject(member.Root);
    }
}

void TileObjectThemePreviewController::Bind(Fields& fields) {
    PreviewStage::Bind(fields);
    fields.Required("_groundTilemap", _groundTilemap);
    fields.Value("_unownedTintColor", _unownedTintColor);
    fields.Value("_testThemeIndex", _testThemeIndex);
}

void TileObjectThemePreviewController::Start() {
    if (_testThemeIndex < 1) return;
    if (!GameDataContainer::IsInitialized()) GameDataContainer::Initialize();
    // No resolver is passed, so the trial theme appears in grayscale, with unowned members tinted.
    Setup(_testThemeIndex, true);
}

void TileObjectThemePreviewController::SpawnMember(const TileObjectThemeMemberData& member, int paletteId,
                                                   const Color& tint) {
    const int id = member.TileObjectId;
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(id);
    // A member that cannot be spawned is left out by itself, and the rest of the theme still
    // appears.
    if (!data) return Log::Warning("[TileObjectThemePreviewController] TileObjectData를 찾지 못했습니다. Id={}", id);
    if (data->PrefabPath.empty()) {
        return Log::Warning("[TileObjectThemePreviewController] PrefabPath가 비어 있습니다. Id={}", id);
    }
    const Vec3Int cell(member.GridX, member.GridY, 0);
    // The tilemap turns the grid cell into a world position, so members keep the distances of the
    // real ground. The object goes under the spawn root and gets its palette in the same call.
    const auto anchor = TileObjectLayoutSpawnUtil::Spawn(*data, cell, member.IsFlipped, SpawnRoot(),
                                                         _groundTilemap->GetCellCenterWorld(cell),
                                                         _groundTilemap->LayoutGrid(), "ThemeTile", paletteId);
    if (!anchor) return;
    // This bypasses PreviewStage::Spawn, so the layer has to be set here. It is the theme's own
    // layer, not the default one that single previews use.
    PreviewLayerUtility::SetLayerRecursively(anchor, PreviewLayerUtility::ThemePreviewLayer());
    Tint(anchor->Object(), tint);
    // Recorded only after a successful spawn, so Cleanup and ApplyPalette deal with just the
    // members that reached the stage.
    _members.push_back({&anchor->Object(), id});
}

}  // namespace qm
