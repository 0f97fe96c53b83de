/*
 * Keeps one VisualInstance per layer and origin cell in `_instancesByKey`; Spawn builds the piece
 * and its looks, and later moves, previews, recolours and removals find it again by that key.
 * Placing goes through ShowAt, which records where and how the piece is shown and flags the
 * painting order as stale. LateUpdate then settles the order of the Object-layer pieces once,
 * however many of them changed since. An entry can outlive its scene object, so lookups go through
 * FindVisual, which treats such an entry as absent.
 */
#include "town/visuals/TownObjectVisualSystem.h"

#include <utility>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "engine/render/draw/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Template.h"
#include "engine/tilemap/Tilemap.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "town/visuals/TileObjectAnchorController.h"
#include "town/visuals/TileObjectLayoutSpawnUtil.h"
#include "town/visuals/TileObjectLevelLook.h"
#include "town/visuals/TileObjectRecolorView.h"

namespace qm {
namespace {

const TileObjectData* FindRow(int tileObjectId) {
    return GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
}

/// What a piece draws, in the world.
std::optional<Rect> PictureOf(const SceneObject& piece) {
    // Stays empty when no renderer is active and enabled, so callers can tell a piece that draws
    // nothing from one with a tiny picture. The first active renderer starts the rectangle, since
    // a union with a default Rect could take in ground the piece does not cover.
    std::optional<Rect> picture;
    for (const auto& renderer : piece.GetComponentsInChildren<Renderer>()) {
        if (renderer->IsActiveAndEnabled()) picture = picture ? picture->Union(renderer->Bounds()) : renderer->Bounds();
    }
    return picture;
}

/// None, with a warning that says why.
TemplateRef LoadArt(int tileObjectId) {
    const TileObjectData* row = FindRow(tileObjectId);
    // Tested ahead of the row, so that a lookup made before the tables are ready is reported as
    // that and not as an unknown id.
    if (!GameDataContainer::IsInitialized()) {
        Log::Warning("[TownObjectVisualSystem] Tile object data not initialized.");
    } else if (!row) {
        Log::Warning("[TownObjectVisualSystem] Tile object data not found. Id={}", tileObjectId);
    } else if (row->PrefabPath.empty()) {
        Log::Warning("[TownObjectVisualSystem] PrefabPath is empty. Id={}", tileObjectId);
    } else if (TemplateRef art = Template::Load(row->PrefabPath)) {
        return art;
    } else {
        Log::Warning("[TownObjectVisualSystem] Prefab not found at path '{}'.", row->PrefabPath);
    }
    return nullptr;
}

void ApplyPalette(SceneObject& instance, const TileObjectData& row, PaintColorRef colorRef) {
    if (!row.IsPaintable) return;
    const PaintWorkshopLogic& paint = GameLogic::PaintWorkshop();
    PaletteResolveResult palette = paint.ResolvePalette(row.Index, colorRef);
    // Only a missing palette falls back to grayscale, and not when grayscale was what was asked
    // for, since the same lookup would just fail again. Other failures keep their own result,
    // which the log below then names.
    if (palette.Failure == PaletteResolveFailure::PaletteMissing &&
        colorRef.PaletteIndex != PaintPaletteIds::Grayscale) {
        palette = paint.ResolvePalette(row.Index, PaintColorRef::Grayscale());
    }
    // The failure is logged but does not stop the method: the unresolved result is still handed to
    // the layout utility.
    if (!palette.IsResolved()) {
        Log::Error(
            "[TownObjectVisualSystem] 팔레트/0번 템플릿 부재 — 단색 회색으로 표시합니다. TileObjectId={}, Color={}, "
            "Failure={}",
            row.Index, colorRef.ToString(), EnumName(palette.Failure));
    }
    TileObjectLayoutSpawnUtil::ApplyPalette(instance, palette);
}

}  // namespace

QM_COMPONENT(TownObjectVisualSystem);

void TownObjectVisualSystem::Bind(Fields& fields) {
    fields.Required("_tilemapSystem", _tilemapSystem);
    fields.Optional("_root", _root);
    fields.Value("_spawnAnimationDuration", _spawnAnimationDuration);
    fields.Value("_spawnAnimationEase", _spawnAnimationEase);
    fields.Value("_inactiveObjectLayerAlpha", _inactiveObjectLayerAlpha);
    fields.Value("_inactiveFloorLayerAlpha", _inactiveFloorLayerAlpha);
    fields.Value("_selectionFocusAlpha", _selectionFocusAlpha);
    fields.Value("_selectionHighlightColor", _selectionHighlightColor);
    fields.Value("_selectionHighlightStrength", _selectionHighlightStrength);
    fields.Value("_selectionHighlightPulseSeconds", _selectionHighlightPulseSeconds);
    fields.Value("_paintMark", _paintMark);
    fields.Value("_upgradeMark", _upgradeMark);
}

void TownObjectVisualSystem::Awake() {
    // Under the grid, each object's sorter finds it without searching the scene.
    if (!_root) _root = SceneObject::Create("TownObjects", _tilemapSystem->Grid());
}

void TownObjectVisualSystem::OnEnable() {
    SceneServices::Register<ITownObjectVisual>(this);
}

void TownObjectVisualSystem::OnDisable() {
    _seatedCatGhosts.clear();
    SceneServices::Unregister<ITownObjectVisual>(this);
}

void TownObjectVisualSystem::LateUpdate() {
    UpdateSelectionHighlightPulse();
    // The flag is cleared before the work starts, so a change that marks it during the resolve is
    // kept for the next LateUpdate instead of being lost.
    if (std::exchange(_isDepthSortDirty, false)) ResolveDepthSorting();
}

// Null both when the key is unknown and when its anchor is gone. The pointer leads into the map,
// so it must not be used once that entry is removed.
TownObjectVisualSystem::VisualInstance* TownObjectVisualSystem::FindVisual(TileObjectLayer layer, Vec3Int originCell) {
    VisualInstance* visual = _instancesByKey.Find({layer, originCell});
    return visual && visual->Anchor ? visual : nullptr;
}

void TownObjectVisualSystem::Spawn(int tileObjectId, Vec3Int originCell, bool isFlipped, std::string tileInstanceId,
                                   PaintColorRef colorRef, int level, bool animate) {
    // The art is loaded before anything is removed, so an unusable id or path leaves the piece
    // already standing there untouched. Ids below 1 are turned away without a warning.
    const TemplateRef art = tileObjectId < 1 ? nullptr : LoadArt(tileObjectId);
    if (!art) return;
    // LoadArt hands out art only when the row exists, so this lookup can be dereferenced without
    // another check.
    const TileObjectData& row = *FindRow(tileObjectId);
    const LayerCell key{row.Layer, originCell};
    Despawn(row.Layer, originCell);

    // Despawn erases the key even if its anchor was already gone, so this creates an entry with
    // default values; no flip, tween or ghost carries over from the former piece.
    VisualInstance& visual = _instancesByKey[key];
    visual.TileObjectId = tileObjectId;
    visual.SavedColor = colorRef;
    visual.Anchor = TileObjectLayoutSpawnUtil::CreateAnchor(row, *art, originCell, _root, "TileObject");
    SceneObject& instance = visual.Anchor->Object();
    ApplyPalette(instance, row, colorRef);
    TileObjectLevelLook::Apply(instance, level);
    ShowAt(visual, originCell, isFlipped);

    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    // Only one of the two branches runs, so the instance id is moved from once. Object-layer
    // pieces are left to the registry; without a registry, or on another layer, only Nature pieces
    // get a controller here.
    if (registry && row.Layer == TileObjectLayer::Object) {
        registry->RegisterTileObject(instance, tileObjectId, originCell, std::move(tileInstanceId));
    } else if (row.Type == TileObjectType::Nature) {
        const auto controller = instance.AddComponent<TileObjectBehaviorController>();
        controller->Initialize(tileObjectId, originCell, std::move(tileInstanceId));
    }
    RefreshGhost(key, visual);
    // Measured before the scale drops to 0 below, or the picture would have no size. It is stored
    // relative to the cell centre: with the centre at (10, 5), a picture from (9, 5) to (11, 8) is
    // kept as (-1, 0) to (1, 3), and IsPictureHiddenAt can add any other centre to it.
    if (const auto picture = PictureOf(instance)) {
        const Vec2 middle(_tilemapSystem->GetCellCenterWorld(originCell));
        visual.RestingPicture = Rect{picture->Min - middle, picture->Max - middle};
    }

    if (animate && _spawnAnimationDuration > 0) {
        // Read after ShowAt has placed the piece, so the tween ends at the scale that placing gave
        // it, flip included.
        const Vec3 fullScale = instance.LocalScale();
        instance.SetLocalScale(0);
        visual.SpawnAnimation = Tween::Scale(instance, fullScale, _spawnAnimationDuration).SetEase(_spawnAnimationEase);
    }
}

bool TownObjectVisualSystem::IsPictureHiddenAt(const LayerCell& key, Vec3Int origin) const {
    const VisualInstance* visual = _instancesByKey.Find(key);
    // A piece that drew nothing when it spawned has no resting picture, and so nothing that could
    // be hidden.
    if (!visual || !visual->Anchor || !visual->RestingPicture) return false;
    const Vec2 middle(_tilemapSystem->GetCellCenterWorld(origin));
    const Rect picture{visual->RestingPicture->Min + middle, visual->RestingPicture->Max + middle};
    const TileObjectDepthSorter::Entry placed(origin, visual->Footprint);
    for (const auto& [otherKey, other] : _instancesByKey) {
        // Only the Object layer is compared, and the piece itself is skipped, because it may still
        // be shown at its old place while `origin` is being tried out.
        if (otherKey == key || otherKey.Layer != TileObjectLayer::Object || !other.Anchor) continue;
        // Other pieces count where they are shown now, so one whose move is being previewed is
        // judged at its preview cell and not at its key.
        if (!TileObjectDepthSorter::IsInFrontOf({other.RenderedOrigin, other.Footprint}, placed)) continue;
        if (const auto drawn = PictureOf(other.Anchor->Object()); drawn && drawn->Overlaps(picture)) return true;
    }
    // Scenery on the piece's own layer, drawn over it wherever it stands.
    const auto renderers = visual->Anchor->Object().GetComponentsInChildren<Renderer>();
    if (renderers.empty()) return false;
    // The first renderer stands for the whole piece when its sorting layer and order are compared
    // with the scenery's.
    const Renderer& own = *renderers.front();
    for (const auto& scenery : Scenes::FindComponents<Tilemap>()) {
        if (!scenery->IsActiveAndEnabled() || scenery->SortingLayer() != own.SortingLayer() ||
            scenery->SortingOrder() <= own.SortingOrder() || !scenery->Bounds().Overlaps(picture))
            continue;
        // The bounds of the whole tilemap are only a rough test, since they also span empty cells;
        // the answer comes from the tiles that are actually there.
        for (const Vec3Int cell : scenery->Cells()) {
            if (const auto drawn = scenery->TileBounds(cell); drawn && drawn->Overlaps(picture)) return true;
        }
    }
    return false;
}

void TownObjectVisualSystem::Despawn(TileObjectLayer layer, Vec3Int originCell) {
    if (const VisualInstance* visual = FindVisual(layer, originCell)) {
        // The drag is ended while the anchor still exists, because `_dragged` refers to that same
        // anchor.
        if (visual->Anchor == _dragged) EndGhost();
        if (visual->Mark) visual->Mark->Destroy();
        SceneObject& instance = visual->Anchor->Object();
        // Unregistering comes before Destroy, so the registry is given an object that is still
        // alive.
        if (const auto registry = SceneServices::TryGet<ITileObjectRegistry>())
            registry->UnregisterTileObject(instance);
        instance.Destroy();
    }
    // Stands outside the check above so that an entry whose anchor is already gone is erased as
    // well. The order is marked stale only if there was an entry to remove.
    if (_instancesByKey.Remove({layer, originCell})) MarkDepthSortDirty();
}

void TownObjectVisualSystem::ClearAll() {
    _selectionFocusTargets.clear();
    // Goes through Despawn so that marks, a running drag and the registry are dealt with as for a
    // single piece.
    for (const LayerCell& key : _instancesByKey.Keys()) Despawn(key.Layer, key.Cell);
}

// Changes how the piece appears but never its key, which lets TryPreviewMove show it elsewhere
// while callers still find it under its own origin. Without a row for its id, nothing changes.
void TownObjectVisualSystem::ShowAt(VisualInstance& visual, Vec3Int originCell, bool isFlipped) {
    const TileObjectData* row = FindRow(visual.TileObjectId);
    if (!row) return;
    // Left running, it would grow back into the old flip.
    if (visual.IsFlipped != isFlipped) visual.SpawnAnimation.Kill();
    // Depth sorting and IsPictureHiddenAt read these fields rather than the key, so they must
    // follow every placement. The footprint is worked out anew because it depends on the flip.
    visual.RenderedOrigin = originCell;
    visual.IsFlipped = isFlipped;
    visual.Footprint = TileObjectFootprintUtils::GetFootprintSize(row, isFlipped);
    visual.Anchor->Place(*row, originCell, _tilemapSystem->GetCellCenterWorld(originCell), isFlipped);
    MarkDepthSortDirty();
}

bool TownObjectVisualSystem::TryMove(TileObjectLayer layer, Vec3Int fromOrigin, Vec3Int toOrigin, bool isFlipped) {
    VisualInstance* found = FindVisual(layer, fromOrigin);
    if (!found) return false;
    // Taken out before Remove, which destroys the entry that `found` points to. The same steps
    // serve a flip in place, where both origins are equal: the entry leaves the map and returns
    // under the same key.
    VisualInstance moved = std::move(*found);
    _instancesByKey.Remove({layer, fromOrigin});
    VisualInstance& visual = _instancesByKey.Set({layer, toOrigin}, std::move(moved));
    ShowAt(visual, toOrigin, isFlipped);
    if (const auto registry = SceneServices::TryGet<ITileObjectRegistry>()) {
        registry->UpdateTileObjectOrigin(visual.Anchor->Object(), toOrigin);
    }
    return true;
}

bool TownObjectVisualSystem::TryPreviewMove(TileObjectLayer layer, Vec3Int originCell, Vec3Int targetOrigin,
                                            bool isFlipped) {
    VisualInstance* visual = FindVisual(layer, originCell);
    // The registry is not told, so it keeps the real origin. Calling again with `originCell` as
    // the target and the old flip puts the piece back.
    if (visual) ShowAt(*visual, targetOrigin, isFlipped);
    return visual != nullptr;
}

void TownObjectVisualSystem::ResolveDepthSorting() {
    // Entries and anchors are filled in step, so index i means the same piece in both, and the
    // resolved depths are read back by that index. The raw anchor pointers are meant for this call
    // alone.
    _depthEntries.clear();
    _depthAnchors.clear();
    for (const auto& [key, visual] : _instancesByKey) {
        if (key.Layer != TileObjectLayer::Object || !visual.Anchor) continue;
        _depthEntries.emplace_back(visual.RenderedOrigin, visual.Footprint);
        _depthAnchors.push_back(visual.Anchor.Get());
    }
    TileObjectDepthSorter::Resolve(_depthEntries, _resolvedDepths);
    for (size_t i = 0; i < _depthAnchors.size(); ++i) _depthAnchors[i]->OverrideSortDepthHalfCells(_resolvedDepths[i]);
}

Handle<SceneObject> TownObjectVisualSystem::TryGetTransform(TileObjectLayer layer, Vec3Int originCell) {
    const VisualInstance* visual = FindVisual(layer, originCell);
    return visual ? &visual->Anchor->Object() : nullptr;
}

bool TownObjectVisualSystem::TryPlayTapPunch(TileObjectLayer layer, Vec3Int originCell) {
    const VisualInstance* visual = FindVisual(layer, originCell);
    if (!visual) {
        Log::Error("[TownObjectVisualSystem] Missing required visual instance for tap punch. Origin=({}, {}, {})",
                   originCell.x, originCell.y, originCell.z);
        return false;
    }
    visual->Anchor->PlayTapPunch();
    return true;
}

// False means that there is no such piece or that it carries no behaviour controller, in which
// case nothing was changed.
bool TownObjectVisualSystem::TrySetRuntimeTargetEnabled(TileObjectLayer layer, Vec3Int originCell, bool isEnabled) {
    const auto instance = TryGetTransform(layer, originCell);
    const auto controller = instance ? instance->GetComponent<TileObjectBehaviorController>() : nullptr;
    if (controller) controller->SetRuntimeTargetEnabled(isEnabled);
    return static_cast<bool>(controller);
}

void TownObjectVisualSystem::SetGrayscale(TileObjectLayer layer, Vec3Int originCell, float grayscaleAmount) {
    const auto instance = TryGetTransform(layer, originCell);
    if (!instance) return;
    // Inactive renderers are included so that parts hidden now have the right amount if they are
    // shown later.
    for (const auto& renderer : instance->GetComponentsInChildren<Renderer>(Inactive::Include)) {
        renderer->Properties().Grayscale = grayscaleAmount;
    }
}

// Shows a colour without recording it, so RestorePalette can still return to `SavedColor`.
// UpdateSavedPalette is the call that makes a colour lasting.
void TownObjectVisualSystem::SetPalette(TileObjectLayer layer, Vec3Int origin, PaintColorRef colorRef) {
    const VisualInstance* visual = FindVisual(layer, origin);
    if (const TileObjectData* row = visual ? FindRow(visual->TileObjectId) : nullptr) {
        ApplyPalette(visual->Anchor->Object(), *row, colorRef);
    }
}

void TownObjectVisualSystem::SetPaletteColors(TileObjectLayer layer, Vec3Int origin, std::span<const Color32> colors,
                                              int slotCount) {
    const auto instance = TryGetTransform(layer, origin);
    const auto view = instance ? instance->GetComponent<TileObjectRecolorView>() : nullptr;
    // An empty list of colours leaves the current look alone, as does a piece without a recolour
    // view.
    if (view && !colors.empty()) view->Apply(colors, slotCount);
}

void TownObjectVisualSystem::RestorePalette(TileObjectLayer layer, Vec3Int origin) {
    if (const VisualInstance* visual = FindVisual(layer, origin)) SetPalette(layer, origin, visual->SavedColor);
}

void TownObjectVisualSystem::UpdateSavedPalette(TileObjectLayer layer, Vec3Int origin, PaintColorRef colorRef) {
    if (VisualInstance* visual = FindVisual(layer, origin)) visual->SavedColor = colorRef;
    SetPalette(layer, origin, colorRef);
}

}  // namespace qm
