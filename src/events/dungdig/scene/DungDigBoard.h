#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "events/dungdig/DungDigStageLayout.h"

namespace qm {

class DungDigGridCell;
class Grid;
class WorldLabel;
class SpriteRenderer;

/// What the window needs to fly a found piece off the board: its picture and where it lay.
struct DungDigPoopFlyCue {
    int PlacementSerial = 0;
    SpriteRef Sprite;
    Vec3 WorldPos{0};
    Vec2 WorldSize{0};
};

/// One stage laid out in sand: the cells, the pieces under them, a backdrop and outline sized to the grid, and the
/// token box on its top edge. It shows progress and plays its animations; it never changes progress.
class DungDigBoard final : public Component {
public:
    /// The index of a covered cell that was tapped, while the board takes taps.
    Event<int> OnCellClicked;

    int Stage() const;
    const DungDigStageLayout* Layout() const { return _layout ? &*_layout : nullptr; }
    Handle<qm::Grid> Grid() const { return _grid; }

    /// Keeps its own copy of the layout; none leaves the board empty.
    void Setup(const DungDigStageLayout* layout, std::span<const int> alreadyDugCellIndices,
               std::span<const int> alreadyRevealedSerials);
    Task<> PlayDigAsync(int cellIndex, CancellationToken token);
    /// Every cell that is still covered, all at once.
    Task<> PlayClearAllAsync(CancellationToken token);
    /// Takes the piece's sprite off the board; none the second time, or for a piece with no sprite.
    std::optional<DungDigPoopFlyCue> RemovePoopForFly(int placementSerial);
    /// The piece stays hidden until it flies; there is nothing to show here.
    void RevealPoop(int /*placementSerial*/) {}

    void PlayTokenAmountInsufficientFeedback();
    void SetTokenAmountText(std::string_view text);
    void SetTokenAmountFoldedImmediate(bool collapsed);
    Task<> PlayTokenAmountFoldAsync(bool collapse, CancellationToken token);

    void SetInteractable(bool interactable);
    void Cleanup();

    /// Row 0 is the lowest, and the grid is centred on the board.
    Vec3 GetCellLocalCenter(int x, int y, int gridWidth, int gridHeight) const;

    /// For tests and the benchmark.
    int SpawnedCellCount() const { return static_cast<int>(_spawnedCells.size()); }
    Handle<DungDigGridCell> SpawnedCell(int cellIndex) const;
    Handle<SpriteRenderer> SpawnedPoop(int serial) const;

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    Vec2 Stride() const;
    SceneObject& SpawnParent() const;
    void ClearSpawned();
    void SpawnPoops(std::span<const int> alreadyRevealedSerials);
    void SpawnCells();
    void SpawnEffect(const TemplateRef& effect, Vec3 worldPosition, bool destroyWhenDone);
    void HandleCellClicked(int cellIndex);

    Handle<qm::Grid> _grid;
    Handle<SceneObject> _cellRoot;
    TemplateRef _cellPrefab;
    TemplateRef _poopPrefab;
    TemplateRef _shovelEffectPrefab;
    TemplateRef _digParticlePrefab;
    Handle<SpriteRenderer> _backdropRenderer;
    Handle<SpriteRenderer> _outlineRenderer;
    float _outlinePadding = 0;
    Handle<SceneObject> _tokenAmountTransform;
    Handle<WorldLabel> _tokenAmountText;
    float _tokenAmountFoldDuration = 0.25f;
    float _tokenInsufficientShakeDuration = 0.35f;
    float _tokenInsufficientShakeStrength = 0.2f;
    float _tokenInsufficientFlashDuration = 0.15f;
    Color _tokenInsufficientFlashColor{1, 0, 0, 1};
    float _digDurationSeconds = 0.5f;
    float _clearAllHoldSeconds = 1;
    float _tileRemovalDelaySeconds = 0.5f;

    std::vector<Handle<DungDigGridCell>> _spawnedCells;
    /// By serial; empty where a piece has no sprite on the board.
    std::vector<Handle<SpriteRenderer>> _spawnedPoops;
    std::optional<DungDigStageLayout> _layout;
    bool _isInteractable = true;
    std::optional<Color> _tokenLabelRestingColor;
};

}  // namespace qm
