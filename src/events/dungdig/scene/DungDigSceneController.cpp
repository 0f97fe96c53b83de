/*
 * Keeps the board of the current stage and, during a transition, a second one sliding in, and
 * passes the window's calls to the current board. Setup reuses the current board or spawns one,
 * whereas PlayStageTransitionAsync always spawns a new board, slides both, destroys the old one
 * and promotes the new. Taps on either board are relayed through this object's OnCellClicked, but
 * boards are not interactable while they slide. Without a current board, the forwarding calls do
 * nothing or return an empty value.
 */
#include "events/dungdig/scene/DungDigSceneController.h"

#include <cmath>

#include "core/Log.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "events/dungdig/DungDigStageLayout.h"
#include "events/dungdig/scene/DungDigTiming.h"

namespace qm {

QM_COMPONENT(DungDigSceneController);

void DungDigSceneController::Bind(Fields& fields) {
    fields.Value("_boardPrefab", _boardPrefab);
    fields.Optional("_boardsRoot", _boardsRoot);
    fields.Value("_transitionSlideDistance", _transitionSlideDistance);
    fields.Optional("_anchorCamera", _anchorCamera);
    fields.Value("_boardViewportAnchor", _boardViewportAnchor);
    fields.Value("_transitionSeconds", _transitionSeconds);
    fields.Value("_transitionEase", _transitionEase);
}

Handle<Camera> DungDigSceneController::AnchorCamera() const {
    return _anchorCamera ? _anchorCamera : Camera::Main();
}

SceneObject& DungDigSceneController::BoardsRoot() {
    return _boardsRoot ? *_boardsRoot : Object();
}

// Run at each Setup and transition, so the boards follow the camera's present view. The default
// anchor (0.5, 0.25) is the middle of the screen's width, a quarter of the way up. Without a
// camera the root stays where it is.
void DungDigSceneController::PlaceBoardsRoot() {
    const Handle<Camera> camera = AnchorCamera();
    if (!camera) return;
    // The camera is orthographic, so the depth between it and the boards does not move the point.
    const Vec2 anchor = camera->ViewportToWorldPoint(_boardViewportAnchor);
    BoardsRoot().SetPosition(anchor);
}

Handle<DungDigBoard> DungDigSceneController::SpawnBoard() {
    const auto board = _boardPrefab->Instantiate<DungDigBoard>(BoardsRoot());
    if (!board) return nullptr;
    board->Object().SetLocalPosition(Vec2(0));
    // A board spawned later has missed earlier SetTokenAmountText calls, so it gets the stored
    // text here.
    board->SetTokenAmountText(_tokenAmountText);
    board->OnCellClicked.Subscribe(this, [this](int cellIndex) { OnCellClicked.Raise(cellIndex); });
    return board;
}

// Takes the member by reference so that it is left empty for the caller. An empty handle is
// accepted, which lets callers skip the test.
void DungDigSceneController::DestroyBoard(Handle<DungDigBoard>& board) {
    if (board) {
        board->OnCellClicked.Unsubscribe(this);
        // A slide may still be running on the board, so it is stopped before the object goes.
        Tween::KillAll(board->Object());
        board->Cleanup();
        board->Object().Destroy();
    }
    board = nullptr;
}

void DungDigSceneController::Setup(const DungDigStageLayout* layout, std::span<const int> alreadyDugCellIndices,
                                   std::span<const int> alreadyRevealedSerials) {
    if (!_boardPrefab) {
        Log::Error("[DungDigSceneController] _boardPrefab is not assigned.");
        return;
    }
    DestroyBoard(_pendingBoard);
    PlaceBoardsRoot();
    if (!_currentBoard) _currentBoard = SpawnBoard();
    if (!_currentBoard) return;
    // A cancelled transition can leave this board away from the centre; any slide is stopped
    // first, or it would move the board off again.
    Tween::KillAll(_currentBoard->Object());
    _currentBoard->Object().SetLocalPosition(Vec2(0));
    _currentBoard->Setup(layout, alreadyDugCellIndices, alreadyRevealedSerials);
    _currentBoard->SetInteractable(true);
}

// The arguments are taken by value because a coroutine may run on after the caller's own copies
// are gone.
Task<> DungDigSceneController::PlayStageTransitionAsync(std::optional<DungDigStageLayout> nextLayout,
                                                        std::vector<int> nextDugCellIndices,
                                                        std::vector<int> nextRevealedSerials, CancellationToken token) {
    if (!_boardPrefab || !nextLayout) co_return;
    DestroyBoard(_pendingBoard);
    PlaceBoardsRoot();
    _pendingBoard = SpawnBoard();
    if (!_pendingBoard) co_return;
    _pendingBoard->Setup(&*nextLayout, nextDugCellIndices, nextRevealedSerials);
    _pendingBoard->SetInteractable(false);
    _pendingBoard->SetTokenAmountFoldedImmediate(true);
    // Starts one slide distance to the right. Both boards then move the same distance with the
    // same time and ease, so they stay that far apart: with 20, halfway through they are at -10
    // and 10.
    _pendingBoard->Object().SetLocalPosition(Vec2(_transitionSlideDistance, 0));

    // Local handles, because the members may be changed while this method waits.
    const Handle<DungDigBoard> leaving = _currentBoard;
    if (leaving) {
        leaving->SetInteractable(false);
        // Not awaited, so the box folds during the slide; by default 0.25 seconds against 0.6.
        leaving->PlayTokenAmountFoldAsync(true, token).Forget();
        Tween::LocalMove(leaving->Object(), Vec2(-_transitionSlideDistance, 0), _transitionSeconds)
            .SetEase(_transitionEase)
            .SetUnscaled();
    }
    const Handle<DungDigBoard> arriving = _pendingBoard;
    Tween::LocalMove(arriving->Object(), Vec2(0), _transitionSeconds).SetEase(_transitionEase).SetUnscaled();

    try {
        co_await DelayUnscaled(DungDigTiming::WholeMilliseconds(_transitionSeconds), token);
    } catch (const CancelledError&) {
        // Both stay where they are, neither taking taps, until the next setup or clean-up.
        if (leaving) Tween::KillAll(leaving->Object());
        if (arriving) Tween::KillAll(arriving->Object());
        co_return;
    }

    // The old board must go before the member is overwritten, or its handle would be lost with the
    // board still in the scene.
    DestroyBoard(_currentBoard);
    _currentBoard = std::exchange(_pendingBoard, nullptr);
    // The arriving board may have been destroyed during the slide.
    if (!_currentBoard) co_return;
    try {
        co_await _currentBoard->PlayTokenAmountFoldAsync(false, token);
    } catch (const CancelledError&) {
        // The slide is already over, so a cancel here only skips the unfolding: the box snaps open
        // and the board still becomes interactable.
        if (_currentBoard) _currentBoard->SetTokenAmountFoldedImmediate(false);
    }
    if (_currentBoard) _currentBoard->SetInteractable(true);
}

Task<> DungDigSceneController::PlayDigAsync(int cellIndex, CancellationToken token) {
    if (_currentBoard) co_await _currentBoard->PlayDigAsync(cellIndex, token);
}

Task<> DungDigSceneController::PlayClearAllAsync(CancellationToken token) {
    if (_currentBoard) co_await _currentBoard->PlayClearAllAsync(token);
}

std::optional<DungDigPoopFlyCue> DungDigSceneController::RemovePoopForFly(int placementSerial) {
    return _currentBoard ? _currentBoard->RemovePoopForFly(placementSerial) : std::nullopt;
}

void DungDigSceneController::SetTokenAmountText(std::string_view text) {
    // Stored even when there is no board yet, for SpawnBoard to use.
    _tokenAmountText = text;
    if (_currentBoard) _currentBoard->SetTokenAmountText(text);
}

void DungDigSceneController::SetTokenAmountFoldedImmediate(bool collapsed) {
    if (_currentBoard) _currentBoard->SetTokenAmountFoldedImmediate(collapsed);
}

void DungDigSceneController::PlayTokenAmountInsufficientFeedback() {
    if (_currentBoard) _currentBoard->PlayTokenAmountInsufficientFeedback();
}

// Leaves no board and no subscribers. A later Setup spawns a fresh board, but listeners have to
// subscribe again.
void DungDigSceneController::Cleanup() {
    OnCellClicked.Clear();
    DestroyBoard(_pendingBoard);
    DestroyBoard(_currentBoard);
}

// 0 stands both for no board and for a board without a layout.
int DungDigSceneController::CurrentStage() const {
    return _currentBoard ? _currentBoard->Stage() : 0;
}

// Points into the board's own copy, so it must not be kept past that board's next Setup or its
// destruction.
const DungDigStageLayout* DungDigSceneController::CurrentLayout() const {
    return _currentBoard ? _currentBoard->Layout() : nullptr;
}

}  // namespace qm
