/*
 * Decides which pieces of the town are faded, marked or pulsing, and keeps that up while modes,
 * selection and drags change. The setters store the new state and, if it differs, run one pass
 * over all pieces, crops and seated cats. For each piece the pass resolves an alpha, replaces its
 * ghost and then its mark, which depends on whether a ghost is there. Seated cats follow the ghost
 * of the piece they sit on, so they are refreshed after the pieces. Update repeats part of this at
 * intervals, to hold the fade against animations and to follow cats that sit down or get up.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "data/gamedata/GameDataContainer.h"
#include "engine/Time.h"
#include "engine/render/draw/Renderer.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "town/feed/FeedSpawnSlot.h"
#include "town/feed/IFeedSpawn.h"
#include "town/layout/TilePlacement.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/ICatRegistry.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "town/visuals/TileObjectAnchorController.h"
#include "town/visuals/TownObjectVisualSystem.h"

namespace qm {
namespace {

// Keeps the pulse's period above zero, since the phase is divided by it.
constexpr float MinPulseSeconds = 0.05f;
/// Between the top of a piece's picture and its badge, in world units.
constexpr float BadgeGap = 0.12f;

}  // namespace

void TownObjectVisualSystem::SetGhost(TownTileGhostKind kind, TileObjectLayer activeLayer,
                                      std::span<const LayerCell> extraTargets) {
    KeySet targets(extraTargets.begin(), extraTargets.end());
    // A pass rebuilds every ghost, so an unchanged request stops here. Being sets, the targets
    // compare equal whatever their order or repeats.
    if (kind == _activeGhostKind && activeLayer == _activeGhostLayer && targets == _extraGhostTargets) return;
    _activeGhostKind = kind;
    _activeGhostLayer = activeLayer;
    _extraGhostTargets = std::move(targets);
    ApplyGhostPass();
}

void TownObjectVisualSystem::SetSelectionFocus(bool isActive, std::span<const LayerCell> selectedTargets) {
    // When inactive, the given targets are ignored and the focus is emptied.
    KeySet targets = isActive ? KeySet(selectedTargets.begin(), selectedTargets.end()) : KeySet();
    if (targets == _selectionFocusTargets) return;
    _selectionFocusTargets = std::move(targets);
    ApplyGhostPass();
}

void TownObjectVisualSystem::SetSelectionHighlight(bool isActive, TileObjectLayer selectedLayer,
                                                   Vec3Int selectedOrigin) {
    const auto key = isActive ? std::optional(LayerCell{selectedLayer, selectedOrigin}) : std::nullopt;
    // Stores the new key and compares the old one with it in a single step.
    if (std::exchange(_selectionHighlightKey, key) != key) ApplyGhostPass();
}

// Looks the piece up before ending the previous drag, so a call for a missing piece returns false
// and changes nothing.
bool TownObjectVisualSystem::BeginGhost(TileObjectLayer layer, Vec3Int originCell) {
    VisualInstance* visual = FindVisual(layer, originCell);
    if (!visual) return false;
    EndGhost();
    _dragged = visual->Anchor;
    RefreshGhost({layer, originCell}, *visual);
    RefreshSeatedCatGhosts();
    return true;
}

// Finds the piece by its anchor, not by the key that BeginGhost was given. `_dragged` is cleared
// first, and the cats come last because they read the ghost that is reset here.
void TownObjectVisualSystem::EndGhost() {
    const auto dragged = std::exchange(_dragged, nullptr);
    if (!dragged) return;
    for (auto& [key, visual] : _instancesByKey) {
        if (visual.Anchor == dragged) visual.Ghost.reset();
    }
    RefreshSeatedCatGhosts();
}

// The first rule that matches wins: drag and extra targets, then the mode, then the selection
// focus, then the highlight. So a focused piece on an inactive layer takes the layer's alpha.
// Expects an anchor, since a null one would equal an empty `_dragged`; RefreshGhost checks that
// beforehand.
std::optional<float> TownObjectVisualSystem::ResolveGhostAlpha(const LayerCell& key,
                                                               const VisualInstance& visual) const {
    if (visual.Anchor == _dragged || _extraGhostTargets.contains(key)) return GhostAlpha;
    // Fixed placements fade even on the active layer, with the alpha of their own layer.
    if (_activeGhostKind == TownTileGhostKind::InactiveEditLayer &&
        (key.Layer != _activeGhostLayer || TileObjectPlacementRules::IsFixedPlacement(visual.TileObjectId))) {
        return Clamp01(key.Layer == TileObjectLayer::Floor ? _inactiveFloorLayerAlpha : _inactiveObjectLayerAlpha);
    }
    if (_activeGhostKind == TownTileGhostKind::RegionPreset) {
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(visual.TileObjectId);
        if (row && row->Type == TileObjectType::RegionPreset) return GhostAlpha;
    }
    if (_selectionFocusTargets.contains(key)) return Clamp01(_selectionFocusAlpha);
    // Not the same as none: alpha 1 fades nothing, but creates the ghost through which the pulse
    // applies its tint.
    if (key == _selectionHighlightKey) return 1;
    return std::nullopt;
}

void TownObjectVisualSystem::RefreshGhost(const LayerCell& key, VisualInstance& visual) {
    // First, so that the next ghost remembers the true colours.
    visual.Ghost.reset();
    if (const auto alpha = visual.Anchor ? ResolveGhostAlpha(key, visual) : std::nullopt) {
        visual.Ghost = std::make_unique<Ghost>(visual.Anchor->Object(), *alpha);
    }
    // Has to follow the ghost's renewal, because a piece with a ghost gets no mark.
    RefreshMark(key, visual);
}

void TownObjectVisualSystem::RefreshMark(const LayerCell& key, VisualInstance& visual) {
    // Where ghosts set apart what a tap cannot act on, what it can act on is marked as well: pale art is not a ghost.
    const TemplateRef& mark = _activeGhostKind == TownTileGhostKind::Unpaintable    ? _paintMark
                              : _activeGhostKind == TownTileGhostKind::RegionPreset ? _upgradeMark
                                                                                    : nullptr;
    // The dye works ghosts only the town's own placements, so a locked region's preview stands unghosted: a brush
    // goes only where there is something to paint.
    const bool canAct = _activeGhostKind != TownTileGhostKind::Unpaintable ||
                        GameLogic::PaintWorkshop().IsPaintable(visual.TileObjectId);
    const bool isMarked = mark && canAct && visual.Anchor && !visual.Ghost && key.Layer == _activeGhostLayer;
    // A choice in the window passes over every piece again; one that keeps its mark keeps it as it is.
    if (isMarked && visual.Mark && visual.MarkTemplate == mark) return;
    // From here on the old mark is gone, whether it is unwanted now or its template has changed.
    if (const auto old = std::exchange(visual.Mark, nullptr)) old->Destroy();
    visual.MarkTemplate = nullptr;
    if (!isMarked) return;
    const auto root = visual.Anchor->VisualRoot();
    std::optional<Rect> picture;
    for (const auto& renderer : visual.Anchor->Object().GetComponentsInChildren<Renderer>()) {
        picture = picture ? picture->Union(renderer->Bounds()) : renderer->Bounds();
    }
    // Without a visual root or any renderer there is nothing to centre on or to measure, so the
    // piece stays unmarked.
    if (!root || !picture) return;

    // Beside the object, not under it, so that its sorting and its mirror leave the mark alone.
    visual.Mark = mark->Instantiate(_root);
    visual.MarkTemplate = mark;
    const Vec3 centre = root->Position();
    visual.Mark->SetPosition(centre);
    if (const auto ring = visual.Mark->Find("Ring")) {
        // The ring grows with the mean of the footprint's sides: 2x1 gives a scale of 1.5, 2x2
        // gives 2.
        ring->SetLocalScale(Vec3(Vec2(static_cast<float>(visual.Footprint.x + visual.Footprint.y) / 2), 1));
    }
    if (const auto badge = visual.Mark->Find("Badge")) {
        // Sits above the drawn picture and not the footprint: a top edge at 3 puts the badge at
        // 3.12.
        badge->SetPosition(Vec3(centre.x, picture->Max.y + BadgeGap, centre.z));
    }
}

// None when the piece has no mark, the mark has no badge, or no renderer of the badge is active
// and enabled.
std::optional<Rect> TownObjectVisualSystem::BadgeBoundsOf(const LayerCell& key) const {
    const VisualInstance* visual = _instancesByKey.Find(key);
    const auto badge = visual && visual->Mark ? visual->Mark->Find("Badge") : nullptr;
    if (!badge) return std::nullopt;
    std::optional<Rect> bounds;
    for (const auto& renderer : badge->GetComponentsInChildren<Renderer>()) {
        if (renderer->IsActiveAndEnabled()) bounds = bounds ? bounds->Union(renderer->Bounds()) : renderer->Bounds();
    }
    return bounds;
}

std::optional<Rect> TownObjectVisualSystem::PictureBoundsOf(const LayerCell& key) const {
    const VisualInstance* visual = _instancesByKey.Find(key);
    if (!visual || !visual->Anchor) return std::nullopt;
    std::optional<Rect> bounds;
    for (const auto& renderer : visual->Anchor->Object().GetComponentsInChildren<Renderer>()) {
        // Parts that are disabled do not widen the bounds, and if nothing is drawn the result
        // stays empty.
        if (renderer->IsActiveAndEnabled()) bounds = bounds ? bounds->Union(renderer->Bounds()) : renderer->Bounds();
    }
    return bounds;
}

// Where badges overlap, the first piece in the map's order is returned, not the one drawn in
// front.
std::optional<LayerCell> TownObjectVisualSystem::FindPieceByBadgeAt(Vec2 world) const {
    for (const auto& [key, visual] : _instancesByKey) {
        if (const auto bounds = visual.Mark ? BadgeBoundsOf(key) : std::nullopt; bounds && bounds->Contains(world))
            return key;
    }
    return std::nullopt;
}

void TownObjectVisualSystem::ApplyGhostPass() {
    for (auto& [key, visual] : _instancesByKey) RefreshGhost(key, visual);
    RefreshCropGhosts();
    RefreshSeatedCatGhosts();
    // Comes last because the pass has just replaced the highlighted piece's ghost, and the new one
    // has no tint yet.
    UpdateSelectionHighlightPulse();
}

void TownObjectVisualSystem::RefreshCropGhosts() {
    // Every mode that ghosts what it cannot act on acts on no crop: they fade as the fixed pieces do.
    _cropGhosts.clear();
    // Only a mode fades crops; a drag, extra targets or a selection focus alone leave them as they
    // are.
    const auto farm = _activeGhostKind != TownTileGhostKind::None ? SceneServices::TryGet<IFeedSpawnQuery>() : nullptr;
    if (!farm) return;
    const float alpha =
        _activeGhostKind == TownTileGhostKind::InactiveEditLayer ? Clamp01(_inactiveObjectLayerAlpha) : GhostAlpha;
    for (const Handle<FeedSpawnSlot>& spot : farm->Spots()) {
        if (spot) _cropGhosts.push_back(std::make_unique<Ghost>(spot->Object(), alpha));
    }
}

// Gathers the cats that should be faded, then changes only the ghosts that differ from that list.
// A cat counts when its target is a tile object, it owns a slot there and that piece has a ghost.
// If the registry or the cats are unavailable the list is empty, and all cat ghosts go.
void TownObjectVisualSystem::RefreshSeatedCatGhosts() {
    std::vector<std::pair<Handle<SceneObject>, float>> wanted;
    const auto cats = SceneServices::TryGet<ICatRegistry>();
    const auto objects = SceneServices::TryGet<ITileObjectRegistry>();
    if (cats && objects && _instancesByKey.size() > 0) {
        for (const Handle<TownCat>& cat : cats->ActiveCats()) {
            const CatTargetHandle target = cat->CurrentTarget();
            const auto tileObject = target.IsTileObject() ? objects->TryGetTileObjectController(target) : nullptr;
            if (!tileObject || !tileObject->TryGetOwnerSlotIndex(cat->TargetId())) continue;
            const VisualInstance* visual = FindVisual(TileObjectLayer::Object, tileObject->OriginCell());
            // The lookup goes by origin alone, so this also confirms that the visual found is the
            // very object the registry means.
            if (!visual || !visual->Ghost || &visual->Anchor->Object() != &tileObject->Object()) continue;
            wanted.emplace_back(&cat->Object(), visual->Ghost->Alpha());
        }
    }
    // Those that got up or whose piece came back first, so that a ghost made again remembers the true colours.
    std::erase_if(_seatedCatGhosts, [&](const SeatedCatGhost& ghost) {
        // Exact comparison of the alphas works, since both are copies of what a ghost was given. A
        // change from 0.5 to 0.4 drops the ghost here, and the loop below makes a new one.
        return !ghost.Cat || std::ranges::none_of(wanted, [&](const auto& want) {
            return want.first == ghost.Cat && want.second == ghost.Ghost->Alpha();
        });
    });
    for (const auto& [cat, alpha] : wanted) {
        // A cat that still has its ghost is skipped, as a second one would remember the faded
        // colours as the true ones.
        if (std::ranges::none_of(_seatedCatGhosts, [&](const SeatedCatGhost& ghost) { return ghost.Cat == cat; })) {
            _seatedCatGhosts.push_back({cat, std::make_unique<Ghost>(*cat, alpha)});
        }
    }
}

void TownObjectVisualSystem::Update() {
    const bool isGhosting = !_selectionFocusTargets.empty() || _activeGhostKind != TownTileGhostKind::None ||
                            _dragged || !_extraGhostTargets.empty() || !_seatedCatGhosts.empty();
    // Unscaled time keeps the interval the same when game time is slowed or stopped.
    if (!isGhosting || Time::UnscaledNow() < _nextGhostReassertTime) return;
    _nextGhostReassertTime = Time::UnscaledNow() + GhostReassertIntervalSeconds;
    RefreshSeatedCatGhosts();
    for (const SeatedCatGhost& ghost : _seatedCatGhosts) ghost.Ghost->Reassert();
    // Cats are coloured again in every ghosting state, the pieces only while there is a selection
    // focus.
    if (_selectionFocusTargets.empty()) return;
    for (const auto& [key, visual] : _instancesByKey) {
        if (visual.Ghost) visual.Ghost->Reassert();
    }
}

// Tints whatever ghost the highlighted piece has, also one that another rule made, but leaves a
// dragged piece alone.
void TownObjectVisualSystem::UpdateSelectionHighlightPulse() {
    const VisualInstance* visual = _selectionHighlightKey ? _instancesByKey.Find(*_selectionHighlightKey) : nullptr;
    if (visual && visual->Ghost && visual->Anchor != _dragged) visual->Ghost->Reassert(ResolveSelectionHighlightTint());
}

Color TownObjectVisualSystem::ResolveSelectionHighlightTint() const {
    const double period = std::max(_selectionHighlightPulseSeconds, MinPulseSeconds);
    // The remainder is taken in double, so that the phase stays fine-grained after a long running
    // time.
    const float phase = static_cast<float>(std::fmod(Time::UnscaledNow(), period) / period);
    // A triangle wave, 0 at both ends of the period and full in the middle, so it wraps without a
    // jump. With a period of 0.8 s and strength 0.6, 0.2 s in gives phase 0.25, a wave of 0.5 and
    // an alpha of 0.3.
    return _selectionHighlightColor.WithAlpha(Clamp01(_selectionHighlightStrength) * (1 - std::abs(2 * phase - 1)));
}

}  // namespace qm
