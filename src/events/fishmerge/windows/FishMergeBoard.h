#pragma once

#include <array>
#include <optional>
#include <unordered_map>

#include "core/Event.h"
#include "core/Handle.h"
#include "engine/canvas/UIComponent.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/render/image/Sprite.h"
#include "engine/templates/Template.h"

namespace qm {

class FishMergeBoard;
class Image;
class UIRect;

/// One of the board's 35 places. It lights up while a fish that would merge hovers over it.
class FishMergeBoardCell final : public UIComponent {
public:
    int CellIndex() const { return _cellIndex; }
    void Initialize(int cellIndex);
    void SetHighlighted(bool highlighted);

private:
    void Bind(Fields& fields) override;

    Handle<Image> _background;
    Color _normalColor{1, 1, 1, 1};
    Color _highlightColor{1, 1, 0.6f, 1};
    int _cellIndex = -1;
    bool _isHighlighted = false;
};

/// A fish on the board, which the finger picks up and drops. Positions are anchored positions in the fish root.
class FishMergeFishItem final : public UIComponent, public IPressHandler, public IDragHandler {
public:
    int CellIndex() const { return _cellIndex; }
    int Level() const { return _level; }
    Handle<Image> FishImage() const { return _image; }

    void Bind(FishMergeBoard& board, int cellIndex, int level, SpriteRef sprite);
    void UpdateLevel(int level, SpriteRef sprite);
    void SetCellIndex(int cellIndex) { _cellIndex = cellIndex; }
    void SnapToAnchored(Vec2 position, bool animate);
    void PlaySpawnPunch();
    void PlayMergeHint(Vec2 basePosition, Vec2 targetPosition, float duration);
    void StopMergeHint();
    void SetVisible(bool visible);

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void Bind(Fields& fields) override;

    Handle<Image> _image;
    float _dragLiftScale = 1.1f;
    float _spawnPunchScale = 1.2f;
    float _spawnPunchDuration = 0.25f;
    float _snapDuration = 0.18f;

    Handle<FishMergeBoard> _board;
    int _cellIndex = -1;
    int _level = 0;
    bool _isDragged = false;
    bool _isHinting = false;
    Vec2 _hintBasePosition{0};
};

/// The 7 x 5 board of the fish merge: its cells, and a fish item over each cell that holds a fish. The board never
/// changes the save: a drop becomes a request, and the window applies what the rules accept.
class FishMergeBoard final : public UIComponent {
public:
    static constexpr int Columns = 7;
    static constexpr int Rows = 5;
    static constexpr int CellCount = Columns * Rows;
    static constexpr int HighestMergeableLevel = 7;

    Event<int> OnDragStarted;
    Event<int> OnDragCancelled;
    Event<int, int> OnMoveRequested;
    Event<int, int> OnMergeRequested;
    Event<int, int> OnSwapRequested;

    void EnsureBuilt();
    void RebuildFromLogic(int eventIndex);
    void Clear();
    Handle<FishMergeFishItem> EnsureFishAt(int cellIndex, int level, bool animate);
    void RemoveFishAt(int cellIndex, bool destroyImmediately);
    Handle<FishMergeFishItem> GetFishAt(int cellIndex) const;
    Handle<UIRect> GetCellRect(int cellIndex) const;
    Handle<FishMergeBoardCell> GetCell(int cellIndex) const;
    /// The centre of the cell as an anchored position in the fish root; zero without the cell or the root.
    Vec2 GetCellAnchoredPositionInFishRoot(int cellIndex) const;
    int HighlightedCell() const { return _highlightedCell ? _highlightedCell->CellIndex() : -1; }

    void ApplyMove(int fromIndex, int toIndex, bool animate);
    void ApplySwap(int fromIndex, int toIndex, bool animate);
    void ApplyMerge(int fromIndex, int toIndex, int mergedLevel);
    bool TryStartMergeHint(int indexA, int indexB, float offsetDistance, float duration);
    void StopMergeHint(int indexA, int indexB);
    void SnapFishToOriginalCell(FishMergeFishItem& fish);
    void ClearHighlight();

    /// The lowest-indexed cell whose rectangle holds the screen point.
    std::optional<int> FindCellAtScreenPoint(Vec2 screenPoint) const;
    /// The fish follows the finger; the cell under it lights up when the drop would merge.
    void UpdateDragHover(const FishMergeFishItem& fish, Vec2 screenPoint);
    void HandleFishDragStarted(FishMergeFishItem& fish);
    void HandleFishDropped(FishMergeFishItem& fish, Vec2 screenPoint);
    /// From a screen point to an anchored position in the fish root.
    std::optional<Vec2> ScreenToFishRoot(Vec2 screenPoint) const;

    static SpriteRef ResolveFishSprite(int level);

private:
    void Bind(Fields& fields) override;
    bool WouldMerge(const FishMergeFishItem& fish, int targetCell) const;

    TemplateRef _cellPrefab;
    Handle<UIRect> _cellRoot;
    TemplateRef _fishPrefab;
    Handle<UIRect> _fishRoot;

    std::vector<Handle<FishMergeBoardCell>> _cells;
    std::unordered_map<int, Handle<FishMergeFishItem>> _fishByCell;
    Handle<FishMergeBoardCell> _highlightedCell;
};

}  // namespace qm
