/*
 * Draws the merge grid and turns drags into requests. A fish item passes its pointer events to the
 * board, which finds the cell under the finger, highlights a possible merge and, at the drop,
 * raises a move, merge or swap request. The owner of the board answers through the Apply methods
 * or snaps the fish back. _fishByCell links cells to fish and must agree with each fish's own cell
 * index, so both are changed together. The cells must be built before any fish position can be
 * worked out.
 */
#include "events/fishmerge/windows/FishMergeBoard.h"

#include <limits>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/FishMergeData.h"
#include "data/savedata/events/FishMergeSaveRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tween.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"

namespace qm {

QM_COMPONENT(FishMergeBoardCell);
QM_COMPONENT(FishMergeFishItem);
QM_COMPONENT(FishMergeBoard);

// A cell.

void FishMergeBoardCell::Bind(Fields& fields) {
    fields.Optional("_background", _background);
    fields.Value("_normalColor", _normalColor);
    fields.Value("_highlightColor", _highlightColor);
}

void FishMergeBoardCell::Initialize(int cellIndex) {
    _cellIndex = cellIndex;
    // Also gives the background its normal colour, which need not be the one the template came
    // with.
    SetHighlighted(false);
}

void FishMergeBoardCell::SetHighlighted(bool highlighted) {
    _isHighlighted = highlighted;
    if (_background) _background->SetColor(highlighted ? _highlightColor : _normalColor);
}

// A fish.

void FishMergeFishItem::Bind(Fields& fields) {
    fields.Optional("_image", _image);
    fields.Value("_dragLiftScale", _dragLiftScale);
    fields.Value("_spawnPunchScale", _spawnPunchScale);
    fields.Value("_spawnPunchDuration", _spawnPunchDuration);
    fields.Value("_snapDuration", _snapDuration);
}

// The cell and level are set even without an image, since dragging and merging depend on them and
// not on the picture.
void FishMergeFishItem::Bind(FishMergeBoard& board, int cellIndex, int level, SpriteRef sprite) {
    _board = Handle<FishMergeBoard>(&board);
    _cellIndex = cellIndex;
    _level = level;
    if (!_image) return;
    _image->SetSprite(std::move(sprite));
    // The item takes the sprite's own size, so this has to follow SetSprite.
    _image->SetNativeSize();
    _image->SetColor(Colors::White);
    _image->SetRaycastTarget(true);
}

void FishMergeFishItem::UpdateLevel(int level, SpriteRef sprite) {
    _level = level;
    if (_image && sprite) _image->SetSprite(std::move(sprite));
}

// The hint must be stopped first: its flag would otherwise stay set, and a later StopMergeHint
// would throw the fish back to the old base position. Without animation, or with no duration, the
// fish is placed at once.
void FishMergeFishItem::SnapToAnchored(Vec2 position, bool animate) {
    StopMergeHint();
    Tween::KillAll(Object());
    if (!animate || _snapDuration <= 0) {
        Rect().SetAnchoredPosition(position);
        return;
    }
    Tween::AnchoredMove(Object(), position, _snapDuration).SetEase(Easing::OutQuad).SetUnscaled();
}

// The scale goes back to 1 first, because a killed punch can leave it anywhere in between. The
// punch takes the excess over 1, so the default 1.2 gives a strength of 0.2.
void FishMergeFishItem::PlaySpawnPunch() {
    Tween::KillAll(Object());
    Object().SetLocalScale(1);
    Tween::PunchScale(Object(), _spawnPunchScale - 1, _spawnPunchDuration, 6, 0.5f).SetUnscaled();
}

// Swings between the two positions without end until it is stopped. A fish in the hand is left
// alone, since the tween would fight the finger. The base position is kept so that StopMergeHint
// can restore it.
void FishMergeFishItem::PlayMergeHint(Vec2 basePosition, Vec2 targetPosition, float duration) {
    if (duration <= 0 || _isDragged) return;
    Tween::KillAll(Object());
    Rect().SetAnchoredPosition(basePosition);
    _hintBasePosition = basePosition;
    _isHinting = true;
    Tween::AnchoredMove(Object(), targetPosition, duration)
        .SetEase(Easing::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUnscaled();
}

void FishMergeFishItem::StopMergeHint() {
    // Without this check a fish that has no hint would lose its running tween and jump to a stale
    // base position.
    if (!_isHinting) return;
    Tween::KillAll(Object());
    Rect().SetAnchoredPosition(_hintBasePosition);
    _isHinting = false;
}

void FishMergeFishItem::SetVisible(bool visible) {
    if (_image) _image->SetEnabled(visible);
}

void FishMergeFishItem::OnBeginDrag(PointerEvent& event) {
    // Without a board no drag is begun, and OnDrag and OnEndDrag then do nothing.
    if (!_board) return;
    event.IsEligibleForClick = false;
    StopMergeHint();
    _isDragged = true;
    Tween::KillAll(Object());
    // Multiplied into the present scale, while OnEndDrag returns to 1 and not to the scale found
    // here.
    Object().SetLocalScale(Object().LocalScale() * _dragLiftScale);
    // The cells beneath must be found while the fish covers them.
    if (_image) _image->SetRaycastTarget(false);
    // Drawn over the other fish while it is carried.
    Object().SetAsLastSibling();
    _board->HandleFishDragStarted(*this);
}

void FishMergeFishItem::OnDrag(PointerEvent& event) {
    if (!_isDragged || !_board) return;
    if (const auto position = _board->ScreenToFishRoot(event.Position)) Rect().SetAnchoredPosition(*position);
    _board->UpdateDragHover(*this, event.Position);
}

void FishMergeFishItem::OnEndDrag(PointerEvent& event) {
    if (!_isDragged) return;
    _isDragged = false;
    Tween::KillAll(Object());
    Object().SetLocalScale(1);
    if (_image) _image->SetRaycastTarget(true);
    // Comes last, because an accepted merge destroys this fish.
    if (_board) _board->HandleFishDropped(*this, event.Position);
}

// The board.

void FishMergeBoard::Bind(Fields& fields) {
    fields.Value("_cellPrefab", _cellPrefab);
    fields.Optional("_cellRoot", _cellRoot);
    fields.Value("_fishPrefab", _fishPrefab);
    fields.Optional("_fishRoot", _fishRoot);
}

void FishMergeBoard::EnsureBuilt() {
    // A complete grid is kept, so this can be called before any use of the cells. A missing or
    // short one is built from scratch.
    if (std::ssize(_cells) == CellCount) return;
    if (!_cellPrefab || !_cellRoot) {
        Log::Error("[FishMergeBoard] Cell prefab/root not assigned.");
        return;
    }
    for (const auto& child : _cellRoot->Object().Children()) child->Destroy();
    _cells.clear();
    _cells.reserve(CellCount);
    for (int index = 0; index < CellCount; ++index) {
        const auto cell = _cellPrefab->Instantiate<FishMergeBoardCell>(_cellRoot);
        if (!cell) {
            Log::Error("[FishMergeBoard] The cell template has no FishMergeBoardCell.");
            // Dropped whole, so the next call starts over instead of working with part of a grid.
            _cells.clear();
            return;
        }
        cell->Object().SetActive(true);
        cell->Initialize(index);
        _cells.push_back(cell);
    }
    // A drag may begin in this very frame: the cells must stand where the grid puts them.
    _cellRoot->RebuildLayout();
}

void FishMergeBoard::RebuildFromLogic(int eventIndex) {
    EnsureBuilt();
    const auto progress = GameLogic::LiveOpsEvent().FindProgress<FishMergeSaveRecord>(eventIndex);
    if (!progress) return Clear();
    progress->EnsureDefaults();
    // Fish whose cell is still occupied are kept and only updated by the loop below; the rest go.
    // If the save holds level 2 in cell 4 and nothing in cell 3, the fish of 4 stays and that of 3
    // is destroyed. Entries whose fish no longer exists are dropped too.
    std::erase_if(_fishByCell, [&](const auto& entry) {
        const auto& [cell, fish] = entry;
        if (cell >= 0 && cell < CellCount && progress->GetCell(cell) > 0 && fish) return false;
        if (fish) fish->Object().Destroy();
        return true;
    });
    for (int cell = 0; cell < CellCount; ++cell) {
        if (const int level = progress->GetCell(cell); level > 0) EnsureFishAt(cell, level, false);
    }
}

void FishMergeBoard::Clear() {
    for (const auto& [cell, fish] : _fishByCell) {
        if (fish) fish->Object().Destroy();
    }
    _fishByCell.clear();
    ClearHighlight();
}

// Gives the cell a single fish: one already there takes the new level and place, otherwise one is
// made from the template. Returns null for a cell off the board, a level below 1, or a missing
// template or root.
Handle<FishMergeFishItem> FishMergeBoard::EnsureFishAt(int cellIndex, int level, bool animate) {
    if (cellIndex < 0 || cellIndex >= CellCount || level < 1) return nullptr;
    EnsureBuilt();
    const Vec2 position = GetCellAnchoredPositionInFishRoot(cellIndex);
    if (const auto fish = GetFishAt(cellIndex)) {
        fish->UpdateLevel(level, ResolveFishSprite(level));
        fish->SetCellIndex(cellIndex);
        fish->SnapToAnchored(position, animate);
        if (animate) fish->PlaySpawnPunch();
        return fish;
    }
    if (!_fishPrefab || !_fishRoot) return nullptr;
    const auto fish = _fishPrefab->Instantiate<FishMergeFishItem>(_fishRoot);
    if (!fish) return nullptr;
    fish->Object().SetActive(true);
    fish->Bind(*this, cellIndex, level, ResolveFishSprite(level));
    // Placed at once, since a slide would be killed by the punch that may follow.
    fish->SnapToAnchored(position, false);
    if (animate) fish->PlaySpawnPunch();
    _fishByCell[cellIndex] = fish;
    return fish;
}

// Without destroyImmediately only the entry goes, and the fish object itself is left alone.
void FishMergeBoard::RemoveFishAt(int cellIndex, bool destroyImmediately) {
    const auto found = _fishByCell.find(cellIndex);
    if (found == _fishByCell.end()) return;
    if (destroyImmediately && found->second) found->second->Object().Destroy();
    _fishByCell.erase(found);
}

// An entry whose fish has been destroyed counts as an empty cell.
Handle<FishMergeFishItem> FishMergeBoard::GetFishAt(int cellIndex) const {
    const auto found = _fishByCell.find(cellIndex);
    return found != _fishByCell.end() && found->second ? found->second : nullptr;
}

Handle<FishMergeBoardCell> FishMergeBoard::GetCell(int cellIndex) const {
    return cellIndex >= 0 && cellIndex < std::ssize(_cells) ? _cells[cellIndex] : nullptr;
}

Handle<UIRect> FishMergeBoard::GetCellRect(int cellIndex) const {
    const auto cell = GetCell(cellIndex);
    return cell ? Handle<UIRect>(&cell->Rect()) : nullptr;
}

// Subtracts the centre of the root's rectangle. If that centre is at (350, 250), the local point
// (400, 250) becomes (50, 0).
std::optional<Vec2> FishMergeBoard::ScreenToFishRoot(Vec2 screenPoint) const {
    if (!_fishRoot) return std::nullopt;
    // Fish hang from the root's centre.
    return _fishRoot->ScreenToLocal(screenPoint) - _fishRoot->LocalRect().Center();
}

// Cells and fish hang under different roots, so the cell's centre travels through screen space:
// from the cell's rectangle to the screen, then into the fish root. The result is only right once
// the grid has been laid out.
Vec2 FishMergeBoard::GetCellAnchoredPositionInFishRoot(int cellIndex) const {
    const auto cell = GetCell(cellIndex);
    if (!cell || !_fishRoot) return Vec2(0);
    const UIRect& rect = cell->Rect();
    return ScreenToFishRoot(rect.LocalToScreen(rect.LocalRect().Center())).value_or(Vec2(0));
}

std::optional<int> FishMergeBoard::FindCellAtScreenPoint(Vec2 screenPoint) const {
    for (const auto& cell : _cells) {
        if (cell && cell->Rect().ContainsScreenPoint(screenPoint)) return cell->CellIndex();
    }
    return std::nullopt;
}

bool FishMergeBoard::WouldMerge(const FishMergeFishItem& fish, int targetCell) const {
    if (targetCell == fish.CellIndex()) return false;
    const auto target = GetFishAt(targetCell);
    // With the limit at 7, two fish of level 7 would merge, while two of level 8 lead to a swap
    // request. This only chooses the highlight and the request; FishMergeEventLogic decides again
    // for itself.
    return target && target->Level() == fish.Level() && fish.Level() <= HighestMergeableLevel;
}

void FishMergeBoard::UpdateDragHover(const FishMergeFishItem& fish, Vec2 screenPoint) {
    const std::optional<int> hovered = FindCellAtScreenPoint(screenPoint);
    const Handle<FishMergeBoardCell> cell = hovered ? GetCell(*hovered) : nullptr;
    // Saves work while the finger stays on the lit cell. A cell that would not merge is never
    // stored, so it is tested anew with each drag event.
    if (cell == _highlightedCell) return;
    ClearHighlight();
    if (cell && WouldMerge(fish, *hovered)) {
        cell->SetHighlighted(true);
        _highlightedCell = cell;
    }
}

void FishMergeBoard::HandleFishDragStarted(FishMergeFishItem& fish) {
    ClearHighlight();
    OnDragStarted.Raise(fish.CellIndex());
}

void FishMergeBoard::HandleFishDropped(FishMergeFishItem& fish, Vec2 screenPoint) {
    ClearHighlight();
    const int from = fish.CellIndex();
    const std::optional<int> target = FindCellAtScreenPoint(screenPoint);
    // A drop outside the grid or on the fish's own cell asks nothing of the rules; the fish slides
    // home.
    if (!target || *target == from) {
        SnapFishToOriginalCell(fish);
        OnDragCancelled.Raise(from);
        return;
    }
    // The fish lies where it was dropped until the window answers.
    if (!GetFishAt(*target)) {
        OnMoveRequested.Raise(from, *target);
    } else if (WouldMerge(fish, *target)) {
        OnMergeRequested.Raise(from, *target);
    } else {
        OnSwapRequested.Raise(from, *target);
    }
}

void FishMergeBoard::ClearHighlight() {
    if (_highlightedCell) _highlightedCell->SetHighlighted(false);
    _highlightedCell = nullptr;
}

void FishMergeBoard::SnapFishToOriginalCell(FishMergeFishItem& fish) {
    fish.SnapToAnchored(GetCellAnchoredPositionInFishRoot(fish.CellIndex()), true);
}

void FishMergeBoard::ApplyMove(int fromIndex, int toIndex, bool animate) {
    const auto fish = GetFishAt(fromIndex);
    if (fromIndex == toIndex || !fish) return;
    // Only the entry is erased. The local handle keeps hold of the fish, which is entered again
    // under its new cell below.
    _fishByCell.erase(fromIndex);
    // A fish that stood on the target was redrawn away by the rules' own change of it.
    RemoveFishAt(toIndex, true);
    _fishByCell[toIndex] = fish;
    fish->SetCellIndex(toIndex);
    fish->SnapToAnchored(GetCellAnchoredPositionInFishRoot(toIndex), animate);
}

void FishMergeBoard::ApplySwap(int fromIndex, int toIndex, bool animate) {
    // Both fish are looked up before either entry is overwritten, or one of them would be lost.
    const auto a = GetFishAt(fromIndex);
    const auto b = GetFishAt(toIndex);
    if (fromIndex == toIndex || !a || !b) return;
    _fishByCell[toIndex] = a;
    _fishByCell[fromIndex] = b;
    a->SetCellIndex(toIndex);
    b->SetCellIndex(fromIndex);
    a->SnapToAnchored(GetCellAnchoredPositionInFishRoot(toIndex), animate);
    b->SnapToAnchored(GetCellAnchoredPositionInFishRoot(fromIndex), animate);
}

// The cell changes raised before OnMerged have as a rule already removed one fish and updated the
// other, so each step here also works on a board that is up to date. What it then adds is the
// punch on the target.
void FishMergeBoard::ApplyMerge(int fromIndex, int toIndex, int mergedLevel) {
    RemoveFishAt(fromIndex, true);
    if (const auto target = GetFishAt(toIndex)) {
        target->UpdateLevel(mergedLevel, ResolveFishSprite(mergedLevel));
        target->SetCellIndex(toIndex);
        target->SnapToAnchored(GetCellAnchoredPositionInFishRoot(toIndex), false);
        target->PlaySpawnPunch();
    } else {
        EnsureFishAt(toIndex, mergedLevel, true);
    }
}

// Moves the two fish towards each other. With centres at (0, 0) and (100, 0) and an offset of 10,
// one swings to (10, 0) and the other to (90, 0). Refused if a fish is missing or the centres
// coincide, as there is no direction then.
bool FishMergeBoard::TryStartMergeHint(int indexA, int indexB, float offsetDistance, float duration) {
    if (indexA == indexB || offsetDistance <= 0 || duration <= 0) return false;
    const auto a = GetFishAt(indexA);
    const auto b = GetFishAt(indexB);
    if (!a || !b) return false;
    const Vec2 positionA = GetCellAnchoredPositionInFishRoot(indexA);
    const Vec2 positionB = GetCellAnchoredPositionInFishRoot(indexB);
    const Vec2 apart = positionB - positionA;
    if (glm::dot(apart, apart) <= std::numeric_limits<float>::denorm_min()) return false;
    const float length = glm::length(apart);
    const Vec2 direction = length > 0.00001f ? apart / length : Vec2(0);
    a->PlayMergeHint(positionA, positionA + direction * offsetDistance, duration);
    b->PlayMergeHint(positionB, positionB - direction * offsetDistance, duration);
    return true;
}

void FishMergeBoard::StopMergeHint(int indexA, int indexB) {
    if (const auto a = GetFishAt(indexA)) a->StopMergeHint();
    if (const auto b = GetFishAt(indexB)) b->StopMergeHint();
}

// Null when the level has no row or the row no path. UpdateLevel then keeps the sprite it had.
SpriteRef FishMergeBoard::ResolveFishSprite(int level) {
    const FishMergeLevelData* row = GameDataContainer::FishMergeLevelsByLevel().Find(level);
    return row && !row->SpritePath.empty() ? Sprite::Load(row->SpritePath) : nullptr;
}

}  // namespace qm
