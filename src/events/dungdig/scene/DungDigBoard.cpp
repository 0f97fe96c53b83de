/*
 * Lays a stage out as a grid of sand cells with piece sprites, and plays the digging, clearing and
 * token box animations. Setup copies the layout, fits the backdrop, outline and token box to it,
 * then fills two vectors whose positions double as serial and cell index, so entries are emptied
 * but never removed singly. A tap travels from a cell through HandleCellClicked to OnCellClicked
 * and digs nothing by itself; the dig starts when PlayDigAsync is called. Cells can disappear
 * while a coroutine waits, so handles are tested again afterwards.
 */
#include "events/dungdig/scene/DungDigBoard.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/DungDigData.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tasks/Waits.h"
#include "engine/text/WorldLabel.h"
#include "engine/tilemap/Grid.h"
#include "engine/tween/Tween.h"
#include "events/dungdig/DungDigStageLayout.h"
#include "events/dungdig/scene/DungDigGridCell.h"
#include "events/dungdig/scene/DungDigTiming.h"

namespace qm {
namespace {

constexpr const char* DigSfxKey = "UI/LiveOps/1/sfx_poop_search_click_common";
// Reserved sizes only, to spare early reallocations; a larger stage simply makes the vectors grow.
constexpr int InitialCellCapacity = 64;
constexpr int InitialPoopCapacity = 8;

using DungDigTiming::WholeMilliseconds;

/// A shovel effect goes when its clip has played; one without a clip goes at once.
void DestroyWhenClipEnds(SceneObject& effect) {
    const auto skeleton = effect.GetComponentInChildren<SkeletonAnimation>(Inactive::Include);
    AnimationState* state = skeleton ? skeleton->State() : nullptr;
    const TrackEntryPtr track = state ? state->Current(0) : nullptr;
    if (!track) return effect.Destroy();
    // The callback holds a handle, not a reference, so it does nothing if the effect has been
    // destroyed before its clip completes.
    track->OnComplete.Subscribe(&effect, [target = Handle<SceneObject>(&effect)] {
        if (target) target->Destroy();
    });
}

}  // namespace

QM_COMPONENT(DungDigBoard);

void DungDigBoard::Bind(Fields& fields) {
    fields.Optional("_grid", _grid);
    fields.Optional("_cellRoot", _cellRoot);
    fields.Value("_cellPrefab", _cellPrefab);
    fields.Value("_poopPrefab", _poopPrefab);
    fields.Value("_shovelEffectPrefab", _shovelEffectPrefab);
    fields.Value("_digParticlePrefab", _digParticlePrefab);
    fields.Optional("_backdropRenderer", _backdropRenderer);
    fields.Optional("_outlineRenderer", _outlineRenderer);
    fields.Value("_outlinePadding", _outlinePadding);
    fields.Optional("_tokenAmountTransform", _tokenAmountTransform);
    fields.Optional("_tokenAmountText", _tokenAmountText);
    fields.Value("_tokenAmountFoldDuration", _tokenAmountFoldDuration);
    fields.Value("_tokenInsufficientShakeDuration", _tokenInsufficientShakeDuration);
    fields.Value("_tokenInsufficientShakeStrength", _tokenInsufficientShakeStrength);
    fields.Value("_tokenInsufficientFlashDuration", _tokenInsufficientFlashDuration);
    fields.Value("_tokenInsufficientFlashColor", _tokenInsufficientFlashColor);
    fields.Value("_digDurationSeconds", _digDurationSeconds);
    fields.Value("_clearAllHoldSeconds", _clearAllHoldSeconds);
    fields.Value("_tileRemovalDelaySeconds", _tileRemovalDelaySeconds);
}

void DungDigBoard::OnDestroy() {
    if (_tokenAmountText) Tween::KillAll(_tokenAmountText);
}

int DungDigBoard::Stage() const {
    return _layout ? _layout->Stage : 0;
}

// Distance between the centres of neighbouring cells: cell size plus gap. Without a grid it is
// zero, which puts every cell on the same point.
Vec2 DungDigBoard::Stride() const {
    return _grid ? _grid->CellSize() + _grid->CellGap() : Vec2(0);
}

// Pieces, cells and effects all hang under this one object, so their local positions share one
// space. The choice falls from the cell root to the grid's object, then to the board's own.
SceneObject& DungDigBoard::SpawnParent() const {
    if (_cellRoot) return *_cellRoot;
    return _grid ? _grid->Object() : Object();
}

// Subtracting half of (count - 1) centres the row. With a stride of 1, five columns run from -2 to
// 2 and four columns from -1.5 to 1.5.
Vec3 DungDigBoard::GetCellLocalCenter(int x, int y, int gridWidth, int gridHeight) const {
    const Vec2 stride = Stride();
    return {(x - (gridWidth - 1) * 0.5f) * stride.x, (y - (gridHeight - 1) * 0.5f) * stride.y, 0};
}

// An index outside the grid, or any index before Setup, gives an empty handle instead of reading
// past the vector.
Handle<DungDigGridCell> DungDigBoard::SpawnedCell(int cellIndex) const {
    return cellIndex >= 0 && cellIndex < std::ssize(_spawnedCells) ? _spawnedCells[cellIndex] : nullptr;
}

Handle<SpriteRenderer> DungDigBoard::SpawnedPoop(int serial) const {
    return serial >= 0 && serial < std::ssize(_spawnedPoops) ? _spawnedPoops[serial] : nullptr;
}

void DungDigBoard::Setup(const DungDigStageLayout* layout, std::span<const int> alreadyDugCellIndices,
                         std::span<const int> alreadyRevealedSerials) {
    // Has to come before Stride is used, since the size of everything below is derived from the
    // grid.
    if (!_grid) _grid = GetComponent<qm::Grid>();
    ClearSpawned();
    _layout.reset();
    if (!layout) return;
    _layout = *layout;

    const Vec2 stride = Stride();
    // Counts one gap for each cell, so half a gap is left at either side. Five cells of size 1
    // with a gap of 0.1 span 5.4, and the width is 5.5.
    const float width = stride.x * _layout->GridWidth;
    const float height = stride.y * _layout->GridHeight;
    if (_backdropRenderer) {
        _backdropRenderer->Object().SetLocalPosition(Vec2(0));
        _backdropRenderer->SetSize({width, height});
    }
    if (_outlineRenderer) {
        _outlineRenderer->Object().SetLocalPosition(Vec2(0));
        _outlineRenderer->SetSize({width + 2 * _outlinePadding, height + 2 * _outlinePadding});
    }
    // The grid is centred on the origin, so half its height up is its top edge.
    if (_tokenAmountTransform) _tokenAmountTransform->SetLocalPosition(Vec2(0, height / 2));

    SpawnPoops(alreadyRevealedSerials);
    SpawnCells();
    // Needs the cells spawned just above. Indices with no cell are skipped, and a repeated index
    // does no harm.
    for (const int cellIndex : alreadyDugCellIndices) {
        if (const auto cell = SpawnedCell(cellIndex)) cell->SetDugImmediate();
    }
}

// Adds exactly one entry for each placement, in layout order, which is what lets SpawnedPoop look
// a piece up by serial.
void DungDigBoard::SpawnPoops(std::span<const int> alreadyRevealedSerials) {
    const auto& poops = GameDataContainer::DungDigPoopsByIndex();
    for (const DungDigPoopPlacement& placement : _layout->Placements) {
        Handle<SpriteRenderer> piece;
        const DungDigPoopData* row = poops.Find(placement.PoopDataIndex);
        const bool isFound =
            std::ranges::find(alreadyRevealedSerials, placement.Serial) != alreadyRevealedSerials.end();
        // Stays null for a piece already found, a missing template, an unknown data row or an
        // empty path; no object is created then.
        SpriteRef sprite =
            !isFound && _poopPrefab && row && !row->SpritePath.empty() ? Sprite::Load(row->SpritePath) : nullptr;
        if (sprite) piece = _poopPrefab->Instantiate<SpriteRenderer>(SpawnParent());
        if (piece) {
            piece->SetSprite(std::move(sprite));
            // The piece is centred midway between its first and last cells. With a stride of 1 in
            // a grid 5 wide, a piece 2 wide at column 1 covers centres -1 and 0, so it lies at
            // -0.5.
            const Vec3 first =
                GetCellLocalCenter(placement.OriginX, placement.OriginY, _layout->GridWidth, _layout->GridHeight);
            const Vec3 last =
                GetCellLocalCenter(placement.OriginX + placement.Width - 1, placement.OriginY + placement.Height - 1,
                                   _layout->GridWidth, _layout->GridHeight);
            piece->Object().SetLocalPosition((first + last) * 0.5f);
        }
        // Pushed even when empty; skipping it would shift the serial of every later piece.
        _spawnedPoops.push_back(std::move(piece));
    }
}

void DungDigBoard::SpawnCells() {
    if (!_cellPrefab) return;
    // Rows outside, columns inside: the push order then matches x + y * width, the index given to
    // the cell. In a grid 5 wide, cell (2, 3) is entry 17.
    for (int y = 0; y < _layout->GridHeight; ++y) {
        for (int x = 0; x < _layout->GridWidth; ++x) {
            const auto cell = _cellPrefab->Instantiate<DungDigGridCell>(SpawnParent());
            if (cell) {
                cell->Object().SetLocalPosition(GetCellLocalCenter(x, y, _layout->GridWidth, _layout->GridHeight));
                cell->Bind(x + y * _layout->GridWidth, [this](int cellIndex) { HandleCellClicked(cellIndex); });
                // New cells take over the board's present state, so a SetInteractable call made
                // before Setup still counts.
                cell->SetInteractable(_isInteractable);
            }
            _spawnedCells.push_back(cell);
        }
    }
}

void DungDigBoard::ClearSpawned() {
    for (const auto& cell : _spawnedCells) {
        if (cell) cell->Object().Destroy();
    }
    for (const auto& piece : _spawnedPoops) {
        if (piece) piece->Object().Destroy();
    }
    _spawnedCells.clear();
    _spawnedPoops.clear();
    _spawnedCells.reserve(InitialCellCapacity);
    _spawnedPoops.reserve(InitialPoopCapacity);
}

void DungDigBoard::HandleCellClicked(int cellIndex) {
    if (_isInteractable) OnCellClicked.Raise(cellIndex);
}

void DungDigBoard::SpawnEffect(const TemplateRef& effect, Vec3 worldPosition, bool destroyWhenDone) {
    if (!effect) return;
    SceneObject& parent = SpawnParent();
    // The position arrives in world space but is set as a local one, hence the conversion through
    // the parent.
    const auto instance = effect->Instantiate(
        parent, [&](SceneObject& spawned) { spawned.SetLocalPosition(parent.InverseTransformPoint(worldPosition)); });
    if (instance && destroyWhenDone) DestroyWhenClipEnds(*instance);
}

// Shovel first, then after the delay the sound, the particles and the fade, which is awaited. With
// the default times this takes 0.5 + 0.5 = 1 second. The cell is marked dug only by the last step,
// so IsDug is still false during the delay.
Task<> DungDigBoard::PlayDigAsync(int cellIndex, CancellationToken token) {
    const auto cell = SpawnedCell(cellIndex);
    if (!cell) co_return;
    SpawnEffect(_shovelEffectPrefab, cell->Object().Position(), true);
    if (_tileRemovalDelaySeconds > 0) co_await DelayUnscaled(WholeMilliseconds(_tileRemovalDelaySeconds), token);
    // Setup or Cleanup may have destroyed the cell during the wait.
    if (!cell) co_return;
    PlaySfx(DigSfxKey);
    SpawnEffect(_digParticlePrefab, cell->Object().Position(), false);
    co_await cell->PlayDigAsync(_digDurationSeconds, token);
}

Task<> DungDigBoard::PlayClearAllAsync(CancellationToken token) {
    if (!_layout) co_return;
    // Played once for the whole board, not once for each cell.
    PlaySfx(DigSfxKey);
    for (const auto& cell : _spawnedCells) {
        if (!cell || cell->IsDug()) continue;
        SpawnEffect(_digParticlePrefab, cell->Object().Position(), false);
        // Not awaited, so that all cells fade together. The method's length is set by the hold
        // time below instead: by default 1 second, which outlasts the 0.5 second fade.
        cell->PlayDigAsync(_digDurationSeconds, token).Forget();
    }
    co_await DelayUnscaled(WholeMilliseconds(_clearAllHoldSeconds), token);
}

std::optional<DungDigPoopFlyCue> DungDigBoard::RemovePoopForFly(int placementSerial) {
    if (!_layout) return std::nullopt;
    const auto piece = SpawnedPoop(placementSerial);
    if (!piece) return std::nullopt;
    const Rect bounds = piece->Bounds();
    // The cue must be filled before the object is destroyed, since sprite, position and size are
    // all read from it.
    DungDigPoopFlyCue cue{placementSerial, piece->Sprite(), piece->Object().Position(), bounds.Size()};
    piece->Object().Destroy();
    // Emptied rather than erased, so that the other serials keep their places and a second call
    // finds nothing. The index is in range because SpawnedPoop has just found a piece there.
    _spawnedPoops[placementSerial] = nullptr;
    return cue;
}

void DungDigBoard::PlayTokenAmountInsufficientFeedback() {
    if (!_tokenAmountText) return;
    // Read once, on the first call. A later call may come in the middle of a flash, when the
    // label's colour is not its resting one.
    if (!_tokenLabelRestingColor) _tokenLabelRestingColor = _tokenAmountText->Color();
    const Color resting = *_tokenLabelRestingColor;
    Tween::KillAll(_tokenAmountText->Object(), true);
    Tween::Shake(_tokenAmountText->Object(), Vec2(_tokenInsufficientShakeStrength), _tokenInsufficientShakeDuration, 20,
                 90)
        .SetUnscaled();
    // The shake runs on the label's object and the flash on the label itself, so each is killed
    // separately.
    Tween::KillAll(_tokenAmountText);
    // The new flash has to start from the resting colour, because its second loop returns to where
    // it started.
    _tokenAmountText->SetColor(resting);
    const Handle<WorldLabel> label = _tokenAmountText;
    // Two yoyo loops: to the flash colour and back. The kill callback captures only the label and
    // the colour, so it does not depend on the board.
    Tween::Tint(label, _tokenInsufficientFlashColor, _tokenInsufficientFlashDuration)
        .SetLoops(2, LoopType::Yoyo)
        .SetUnscaled()
        .OnKill([label, resting] {
            if (label) label->SetColor(resting);
        });
}

void DungDigBoard::SetTokenAmountText(std::string_view text) {
    if (_tokenAmountText) _tokenAmountText->SetText(std::string(text));
}

void DungDigBoard::SetTokenAmountFoldedImmediate(bool collapsed) {
    if (!_tokenAmountTransform) return;
    Vec3 scale = _tokenAmountTransform->LocalScale();
    // Folding squeezes only the height; the scale in x and z is kept.
    scale.y = collapsed ? 0.f : 1.f;
    _tokenAmountTransform->SetLocalScale(scale);
}

Task<> DungDigBoard::PlayTokenAmountFoldAsync(bool collapse, CancellationToken token) {
    if (!_tokenAmountTransform) co_return;
    const Handle<SceneObject> box = _tokenAmountTransform;
    // Stays registered until the method ends, the wait included. Cancelling stops the box at
    // whatever height it has reached, and the caller decides where it should end up.
    const ScopeGuard killOnCancel = token.OnCancelled([box] {
        if (box) Tween::KillAll(box);
    });
    Vec3 target = box->LocalScale();
    target.y = collapse ? 0.f : 1.f;
    Tween::Scale(box, target, _tokenAmountFoldDuration).SetUnscaled();
    co_await DelayUnscaled(WholeMilliseconds(_tokenAmountFoldDuration), token);
}

void DungDigBoard::SetInteractable(bool interactable) {
    // Remembered as well as passed on, because SpawnCells and HandleCellClicked read it later.
    _isInteractable = interactable;
    for (const auto& cell : _spawnedCells) {
        if (cell) cell->SetInteractable(interactable);
    }
}

// Unlike Setup, this also drops the subscribers of OnCellClicked, so whoever uses the board again
// has to subscribe again.
void DungDigBoard::Cleanup() {
    ClearSpawned();
    _layout.reset();
    OnCellClicked.Clear();
}

}  // namespace qm
