#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/OrderedMap.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "town/layout/TileObjectDepthSorter.h"
#include "town/visuals/Ghost.h"
#include "town/visuals/ITownObjectVisual.h"

namespace qm {

class TileObjectAnchorController;
class TownTilemapSystem;

/// Owns what the player sees of every placed tile object, and keeps it in the right painting order. Whatever is asked
/// of an object that is not there does nothing.
class TownObjectVisualSystem final : public Component, public ITownObjectVisual {
public:
    static constexpr float GhostAlpha = 0.15f;
    static constexpr float GhostReassertIntervalSeconds = 0.15f;

    /// Replaces whatever has the same layer and origin; `level` picks the parts of its picture that show.
    void Spawn(int tileObjectId, Vec3Int originCell, bool isFlipped, std::string tileInstanceId, PaintColorRef colorRef,
               int level = 1, bool animate = false);
    void Despawn(TileObjectLayer layer, Vec3Int originCell);
    void ClearAll();
    bool TryMove(TileObjectLayer layer, Vec3Int fromOrigin, Vec3Int toOrigin, bool isFlipped);
    /// Shows it elsewhere, still under the name of its own origin.
    bool TryPreviewMove(TileObjectLayer layer, Vec3Int originCell, Vec3Int targetOrigin, bool isFlipped);
    void MarkDepthSortDirty() { _isDepthSortDirty = true; }

    /// Its anchor, which stands on the centre of its origin cell.
    Handle<SceneObject> TryGetTransform(TileObjectLayer layer, Vec3Int originCell);
    bool TryPlayTapPunch(TileObjectLayer layer, Vec3Int originCell);
    bool TrySetRuntimeTargetEnabled(TileObjectLayer layer, Vec3Int originCell, bool isEnabled);
    void SetGrayscale(TileObjectLayer layer, Vec3Int originCell, float grayscaleAmount);

    void SetPalette(TileObjectLayer layer, Vec3Int origin, PaintColorRef colorRef) override;
    void SetPaletteColors(TileObjectLayer layer, Vec3Int origin, std::span<const Color32> colors,
                          int slotCount) override;
    void RestorePalette(TileObjectLayer layer, Vec3Int origin) override;
    void UpdateSavedPalette(TileObjectLayer layer, Vec3Int origin, PaintColorRef colorRef) override;
    std::optional<LayerCell> FindPieceByBadgeAt(Vec2 world) const override;
    std::optional<Rect> PictureBoundsOf(const LayerCell& key) const override;
    /// Where the badge of that piece is drawn, while the mode marks it.
    std::optional<Rect> BadgeBoundsOf(const LayerCell& key) const;

    void SetGhost(TownTileGhostKind kind, TileObjectLayer activeLayer,
                  std::span<const LayerCell> extraTargets = {}) override;
    using ITownObjectVisual::SetSelectionFocus;
    void SetSelectionFocus(bool isActive, std::span<const LayerCell> selectedTargets = {}) override;
    void SetSelectionHighlight(bool isActive, TileObjectLayer selectedLayer = TileObjectLayer::Object,
                               Vec3Int selectedOrigin = Vec3Int(0)) override;
    /// Fades the one object that is being dragged, whatever else applies to it.
    bool BeginGhost(TileObjectLayer layer, Vec3Int originCell);
    void EndGhost();

    /// Whether something drawn in front of the piece would hide part of it, were it standing at `origin`: a piece
    /// nearer the viewer, or the fences and gate drawn over the whole town. Judged by the piece as it first came,
    /// whole.
    bool IsPictureHiddenAt(const LayerCell& key, Vec3Int origin) const;

private:
    struct KeyHash {
        size_t operator()(const LayerCell& key) const {
            return std::hash<Vec3Int>()(key.Cell) * 2 + static_cast<size_t>(key.Layer);
        }
    };
    using KeySet = std::unordered_set<LayerCell, KeyHash>;

    struct VisualInstance {
        int TileObjectId = 0;
        Handle<TileObjectAnchorController> Anchor;
        bool IsFlipped = false;
        /// Differs from its key's origin while a move is previewed.
        Vec3Int RenderedOrigin{0};
        Vec2Int Footprint{1};
        PaintColorRef SavedColor;
        /// What it drew when it came, about the middle of its origin cell, before any growing in.
        std::optional<Rect> RestingPicture;
        Tween SpawnAnimation;
        std::unique_ptr<qm::Ghost> Ghost;
        /// In the dye works and the workshop, the ring and badge that say a tap acts on it.
        Handle<SceneObject> Mark;
        TemplateRef MarkTemplate;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    VisualInstance* FindVisual(TileObjectLayer layer, Vec3Int originCell);
    void ShowAt(VisualInstance& visual, Vec3Int originCell, bool isFlipped);
    void ResolveDepthSorting();

    std::optional<float> ResolveGhostAlpha(const LayerCell& key, const VisualInstance& visual) const;
    void RefreshGhost(const LayerCell& key, VisualInstance& visual);
    void RefreshMark(const LayerCell& key, VisualInstance& visual);
    void ApplyGhostPass();
    void RefreshCropGhosts();
    /// A cat on a faded piece fades with it, or it would hide the piece it sits on.
    void RefreshSeatedCatGhosts();
    void UpdateSelectionHighlightPulse();
    Color ResolveSelectionHighlightTint() const;

    Handle<TownTilemapSystem> _tilemapSystem;
    Handle<SceneObject> _root;
    Seconds _spawnAnimationDuration = 0.4f;
    Easing _spawnAnimationEase = Easing::OutBack;
    float _inactiveObjectLayerAlpha = 0.35f;
    float _inactiveFloorLayerAlpha = 0.35f;
    float _selectionFocusAlpha = 0.5f;
    Color _selectionHighlightColor{0.3f, 0.88f, 0.36f};
    float _selectionHighlightStrength = 0.55f;
    float _selectionHighlightPulseSeconds = 1.2f;
    /// Shown, while ghosts set them apart, over what can be painted or upgraded: a "Ring" scaled to the footprint and
    /// a "Badge" over the picture.
    TemplateRef _paintMark;
    TemplateRef _upgradeMark;

    OrderedMap<LayerCell, VisualInstance, KeyHash> _instancesByKey;
    bool _isDepthSortDirty = false;
    std::vector<TileObjectDepthSorter::Entry> _depthEntries;
    std::vector<TileObjectAnchorController*> _depthAnchors;
    std::vector<int> _resolvedDepths;

    TownTileGhostKind _activeGhostKind = TownTileGhostKind::None;
    TileObjectLayer _activeGhostLayer = TileObjectLayer::Object;
    KeySet _extraGhostTargets;
    KeySet _selectionFocusTargets;
    std::optional<LayerCell> _selectionHighlightKey;
    Handle<TileObjectAnchorController> _dragged;
    /// The farm's crops, which are not tile objects and which no mode acts on.
    std::vector<std::unique_ptr<qm::Ghost>> _cropGhosts;
    struct SeatedCatGhost {
        Handle<SceneObject> Cat;
        std::unique_ptr<qm::Ghost> Ghost;
    };
    std::vector<SeatedCatGhost> _seatedCatGhosts;
    double _nextGhostReassertTime = 0;
};

}  // namespace qm
