/*
 * Shows the card table: it lays out a cell for each card, paints the cells from the rules' states
 * and animates turns, shuffles and the final hiding. Sequences are chained on `_animationTail` and
 * run one after another, while single turns start at once and are collected in
 * `_pendingFlipTasks`, which a shuffle or hiding waits for before it moves any card. Clicks are
 * passed on through `OnCardClicked` only while `_busyCount` is zero. The board never changes the
 * rules' state; a shuffle reads the new deal from them once the old cards are out of the way.
 */
#include "events/cardshow/windows/CardShowBoard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/ScopeGuard.h"
#include "core/async/Combinators.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "events/cardshow/CardShowEventLogic.h"
#include "events/cardshow/windows/CardShowCardCell.h"
#include "logic/GameLogic.h"

namespace qm {
namespace {

constexpr int InitialCellCapacity = 12;
constexpr int InitialRevealedCapacity = 4;
constexpr float EndScale = 1;

/// Which miss face each card shows is chance, not a seed: every table is dealt its own way.
Random& MissVariantRandom() {
    static Random random(std::random_device{}());
    return random;
}

CardShowEventLogic& Rules() {
    return GameLogic::CardShow();
}

/// Waits for `task` and takes any failure of it as handled, so that nothing is logged for it.
Task<> IgnoringFailure(Task<> task) {
    try {
        co_await task;
    } catch (...) {
    }
}

}  // namespace

// Blocks clicks for as long as it lives, so a coroutine that keeps one as a local lets go of it
// however it ends. Holds add up, and the table opens when the last is gone. It refers to the board
// by handle because the board may be destroyed first.
class CardShowBoard::BusyHold {
public:
    explicit BusyHold(CardShowBoard& board) : _board(&board), _generation(board._busyGeneration) { ++board._busyCount; }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;
    ~BusyHold() {
        CardShowBoard* board = _board.Get();
        if (board && board->_busyGeneration == _generation) board->_busyCount = std::max(0, board->_busyCount - 1);
    }

private:
    Handle<CardShowBoard> _board;
    int _generation;
};

QM_COMPONENT(CardShowBoard);

void CardShowBoard::Bind(Fields& fields) {
    fields.Value("_cellPrefab", _cellPrefab);
    fields.Optional("_cellRoot", _cellRoot);
    fields.Optional("_layoutGroup", _layoutGroup);
    fields.Optional("_hatTarget", _hatTarget);
    fields.Value("_cardBackSprite", _cardBackSprite);
    fields.Value("_goldAceSprite", _goldAceSprite);
    fields.Value("_missSprites", _missSprites);
}

void CardShowBoard::OnDestroy() {
    for (const auto& cell : _cells) {
        if (cell) cell->OnClicked.Unsubscribe(this);
    }
    SetLayoutEnabled(true);
    _animationTail = {};
    _pendingFlipTasks.clear();
    StopAllGoldenFx();
    OnCardClicked.Clear();
    OnShuffleReset.Clear();
    OnShuffleComplete.Clear();
    OnCardsArrivedAtHat.Clear();
}

// Building.

void CardShowBoard::EnsureBuilt(int cardCount) {
    if (!_cellPrefab || !_cellRoot) {
        Log::Error("[CardShowBoard] Cell prefab/root not wired.");
        return;
    }
    // A table of the right size is kept as it is, so callers have to repaint the cells themselves.
    if (_isBuilt && std::ssize(_cells) == cardCount) return;
    if (!_layoutGroup) _layoutGroup = _cellRoot->GetComponent<LayoutGroup>();
    // As square a table as the cards allow: 6 and 9 cards in threes, 12 and 16 in fours.
    if (const auto grid = _layoutGroup.As<GridLayout>())
        grid->SetColumns(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(cardCount, 1))))));
    // The layout must be on to place the new cells, and a shuffle that changes the table's size
    // calls this with it switched off.
    SetLayoutEnabled(true);
    DestroyCells();
    _cells.reserve(std::max(InitialCellCapacity, cardCount));
    for (int index = 0; index < cardCount; ++index) {
        const auto cell = _cellPrefab->Instantiate<CardShowCardCell>(_cellRoot);
        if (!cell) continue;
        cell->Object().SetName(fmt::format("Card{}", index));
        cell->Object().SetActive(true);
        cell->Initialize(index);
        cell->OnClicked.Subscribe(this, &CardShowBoard::HandleCellClicked);
        _cells.push_back(cell);
    }
    // Placed at once, because the shuffle reads the cells' positions as soon as this returns.
    _cellRoot->RebuildLayout();
    _isBuilt = true;
}

// Empties the whole root, not just the cells listed in `_cells`. The index counts down, so it
// stays right if a child leaves its parent on being destroyed.
void CardShowBoard::DestroyCells() {
    // Off at once, so that the layout rebuilt in this frame no longer counts them.
    for (int index = _cellRoot->Object().ChildCount() - 1; index >= 0; --index) {
        const Handle<SceneObject> child = _cellRoot->Object().Child(index);
        child->SetActive(false);
        child->Destroy();
    }
    _cells.clear();
}

void CardShowBoard::HandleCellClicked(int cardIndex) {
    // A click during a hold is dropped, not kept for later.
    if (_busyCount > 0) return;
    OnCardClicked.Raise(cardIndex);
}

// States.

std::vector<CardShowCardState> CardShowBoard::CardStates() const {
    return Rules().GetCardStates();
}

// Cells must exist before they are painted. The turned aces are collected as well, so that the
// next shuffle also sends those to the hat that were found before this table was built.
void CardShowBoard::RebuildFromLogic(int /*eventIndex*/) {
    EnsureBuilt(static_cast<int>(CardStates().size()));
    ApplyAllFromLogic();
    SyncRevealedTargetsFromState();
}

void CardShowBoard::ApplyAllFromLogic() {
    const auto states = CardStates();
    for (int index = 0; index < std::ssize(_cells); ++index) {
        // A cell beyond the end of the states shows a back.
        ApplyCardState(index, index < std::ssize(states) ? states[index] : CardShowCardState::Unrevealed);
    }
}

void CardShowBoard::RefreshCard(int cardIndex) {
    const auto states = CardStates();
    if (cardIndex < 0 || cardIndex >= std::ssize(_cells) || cardIndex >= std::ssize(states)) return;
    ApplyCardState(cardIndex, states[cardIndex]);
}

void CardShowBoard::ApplyCardState(int cardIndex, CardShowCardState state) {
    const auto& cell = _cells[cardIndex];
    if (!cell) return;
    cell->SetFace(FaceFor(state, cardIndex));
    cell->SetTint(Colors::White);
    cell->SetInteractable(state != CardShowCardState::TargetRevealed && state != CardShowCardState::MissRevealed);
}

SpriteRef CardShowBoard::FaceFor(CardShowCardState state, int cardIndex) {
    switch (state) {
        case CardShowCardState::TargetRevealed: return _goldAceSprite;
        case CardShowCardState::MissRevealed: return MissFace(cardIndex);
        default: return _cardBackSprite;
    }
}

SpriteRef CardShowBoard::MissFace(int cardIndex) {
    if (_missSprites.empty()) return nullptr;
    // The faces are dealt for one table size and kept, so a miss looks the same each time it is
    // painted. A different number of cells calls for a new deal.
    if (_missVariants.size() != _cells.size()) ShuffleMissVariants();
    const int faces = static_cast<int>(_missSprites.size());
    if (cardIndex >= 0 && cardIndex < std::ssize(_missVariants)) return _missSprites[_missVariants[cardIndex]];
    // The second remainder keeps the index from going negative: with 3 faces, -1 gives (-1 + 3) %
    // 3 = 2.
    return _missSprites[((cardIndex % faces) + faces) % faces];
}

void CardShowBoard::ShuffleMissVariants() {
    _missVariants.clear();
    if (_missSprites.empty() || _cells.empty()) return;
    const int faces = static_cast<int>(_missSprites.size());
    // Dealing in turn before the shuffle keeps the faces even: 9 cards with 4 faces get 3, 2, 2
    // and 2 of them.
    for (int index = 0; index < std::ssize(_cells); ++index) _missVariants.push_back(index % faces);
    for (int index = static_cast<int>(_missVariants.size()) - 1; index >= 1; --index) {
        std::swap(_missVariants[index], _missVariants[MissVariantRandom().Range(0, index + 1)]);
    }
}

void CardShowBoard::SyncRevealedTargetsFromState() {
    _revealedTargetIndices.clear();
    _revealedTargetIndices.reserve(InitialRevealedCapacity);
    const auto states = CardStates();
    for (int index = 0; index < std::ssize(states); ++index) {
        if (states[index] == CardShowCardState::TargetRevealed) _revealedTargetIndices.push_back(index);
    }
}

void CardShowBoard::SetLayoutEnabled(bool enabled) {
    if (_layoutGroup) _layoutGroup->SetEnabled(enabled);
}

void CardShowBoard::StopAllGoldenFx() {
    for (const auto& cell : _cells) {
        if (cell) cell->StopGoldenFx();
    }
}

void CardShowBoard::ShowAllBacksImmediate() {
    EnsureBuilt(static_cast<int>(CardStates().size()));
    SetLayoutEnabled(true);
    // With an empty tail the next sequence does not wait for anything queued before this call.
    _animationTail = {};
    _pendingFlipTasks.clear();
    _revealedTargetIndices.clear();
    StopAllGoldenFx();
    for (const auto& cell : _cells) {
        if (!cell) continue;
        cell->ResetVisualTransform();
        cell->SetFace(_cardBackSprite);
        cell->SetTint(Colors::White);
        // Paints backs whatever the states say and takes no clicks; `ApplyCardState` makes the
        // unturned cards clickable again.
        cell->SetInteractable(false);
    }
}

void CardShowBoard::Clear() {
    SetLayoutEnabled(true);
    _animationTail = {};
    _pendingFlipTasks.clear();
    _revealedTargetIndices.clear();
    _busyCount = 0;
    // A sequence still under way may own a hold from before. If a new hold has raised the count
    // from 0 to 1, the old one's end would bring it back to 0 and open the table too early; the
    // changed generation stops that.
    ++_busyGeneration;
    StopAllGoldenFx();
}

// The queue.

void CardShowBoard::EnqueueAnimation(std::function<Task<>()> operation) {
    _animationTail = RunAfter(_animationTail, std::move(operation));
}

// Takes the operation as a function because a task starts running as soon as it is made. Both
// parameters are taken by value, so that they live in the coroutine until the earlier sequence has
// ended.
Task<> CardShowBoard::RunAfter(Task<> previous, std::function<Task<>()> operation) {
    co_await IgnoringFailure(std::move(previous));
    // A sequence that fails takes nothing down with it, and nobody needs to hear of it.
    co_await IgnoringFailure(operation());
}

void CardShowBoard::PlayShuffleIntro() {
    EnqueueAnimation([this] { return ShuffleIntroRoutine(); });
}

void CardShowBoard::PlayShuffle() {
    EnqueueAnimation([this] { return ShuffleRoutine(); });
}

void CardShowBoard::PlayHideAll() {
    EnqueueAnimation([this] { return HideAllRoutine(); });
}

void CardShowBoard::RunAfterAnimations(std::function<void()> action) {
    EnqueueAnimation([this, action = std::move(action)] { return RunActionAfterFlipsAsync(action); });
}

Task<> CardShowBoard::RunAfterPendingFlipsAsync() {
    // Whatever is pending when the operation starts, also turns begun after it was queued.
    std::vector<Task<>> flips = std::exchange(_pendingFlipTasks, {});
    // The member list was emptied above, so a turn begun during this loop is added there without
    // disturbing it and waits for the next caller.
    for (const Task<>& flip : flips) co_await IgnoringFailure(flip);
}

Task<> CardShowBoard::RunActionAfterFlipsAsync(std::function<void()> action) {
    co_await RunAfterPendingFlipsAsync();
    if (action) action();
}

// Turns.

void CardShowBoard::PlayFlip(int cardIndex, bool wasTarget) {
    // Only the last ace of a board locks the table; during other turns the player can go on
    // clicking. This must be called before the rules deal the next board, which sets the remaining
    // count back to full.
    const bool locksInput = wasTarget && Rules().GetRemainingBoardTargetCount() == 0;
    _pendingFlipTasks.push_back(FlipRoutine(cardIndex, wasTarget, locksInput));
}

Task<> CardShowBoard::FlipRoutine(int cardIndex, bool wasTarget, bool locksInput) {
    if (cardIndex < 0 || cardIndex >= std::ssize(_cells) || !_cells[cardIndex]) co_return;
    // A handle of its own, as `_cells` may be rebuilt while the card is still turning.
    const Handle<CardShowCardCell> cell = _cells[cardIndex];
    if (!wasTarget) {
        co_await cell->PlayFlipAsync(MissFace(cardIndex), Colors::White, false, CardShowCardCell::FlipDuration,
                                     EndScale);
        co_return;
    }
    // Listed before the first wait, so that a shuffle queued right after the click takes this ace
    // along. It may be there already if the list was synced from the states in between.
    if (std::ranges::find(_revealedTargetIndices, cardIndex) == _revealedTargetIndices.end())
        _revealedTargetIndices.push_back(cardIndex);
    std::optional<BusyHold> hold;
    if (locksInput) hold.emplace(*this);
    co_await cell->PlayGoldenRevealAsync(_goldAceSprite, Colors::White);
}

// Sequences.

Task<> CardShowBoard::PlayCardSfxRun(int count) {
    for (int played = 0; played < count; ++played) {
        PlaySfx(CardSfxKey);
        co_await DelayUnscaled(ShuffleSfxIntervalSeconds);
    }
}

Task<> CardShowBoard::CaptureHomeAndCenterWhenReady() {
    SetLayoutEnabled(true);
    // One frame with the layout on, followed by a rebuild, makes the homes the places in the grid
    // and not wherever an animation left the cells. The root is checked again because it may be
    // gone after the wait.
    co_await NextFrame();
    if (_cellRoot) _cellRoot->RebuildLayout();
    CaptureHomesNow();
}

void CardShowBoard::CaptureHomesNow() {
    if (_cells.empty()) {
        _center = Vec2(0);
        return;
    }
    // The limits start reversed, so the first cell sets both. The middle of the resulting box is
    // the centre, which a partly filled last row does not pull aside as it would an average.
    Vec2 low(std::numeric_limits<float>::max());
    Vec2 high(std::numeric_limits<float>::lowest());
    for (const auto& cell : _cells) {
        if (!cell) continue;
        cell->CaptureHome();
        low = glm::min(low, cell->HomeAnchoredPosition());
        high = glm::max(high, cell->HomeAnchoredPosition());
    }
    _center = (low + high) * 0.5f;
    if (_hatTarget && _cellRoot) {
        // Measured from the root's top-left corner, where the grid anchors its cells.
        const Vec2 local = _cellRoot->Object().InverseTransformPoint(Vec2(_hatTarget->Object().Position()));
        const Rect& area = _cellRoot->LocalRect();
        // For an area that starts at (-300, -200) and is 400 high, the local point (0, 250)
        // becomes (300, 50), which is 50 above the top edge.
        _hatPoint = {local.x - area.Min.x, local.y - (area.Min.y + area.Height())};
    } else {
        _hatPoint = {_center.x, high.y + DefaultHatRise};
    }
}

Task<> CardShowBoard::SpreadFromCenterAsync() {
    // The sounds run beside the moves, which set out after a short lead.
    PlayCardSfxRun(SpreadSfxCount).Forget();
    co_await DelayUnscaled(ShuffleSfxLeadSeconds);
    std::vector<Task<>> moves;
    moves.reserve(_cells.size());
    for (int index = 0; index < std::ssize(_cells); ++index) {
        const auto& cell = _cells[index];
        if (!cell) continue;
        moves.push_back(
            cell->MoveToAsync(cell->HomeAnchoredPosition(), SpreadDuration, index * StaggerStep, SpreadEase));
    }
    // All the moves are running already, so awaiting them in turn takes only as long as the last
    // one to finish.
    for (const Task<>& move : moves) co_await WhenDone(move);
}

Task<> CardShowBoard::ShuffleIntroRoutine() {
    if (_cells.empty()) co_return;
    const BusyHold hold(*this);
    SyncRevealedTargetsFromState();
    co_await CaptureHomeAndCenterWhenReady();
    // Off while the cards move, so that the layout does not put them back in the grid.
    SetLayoutEnabled(false);
    // Keeps a handle and not `this`, since the guard may run after the board is destroyed.
    const ScopeGuard layoutBack([board = Handle<CardShowBoard>(this)] {
        if (board) board->SetLayoutEnabled(true);
    });
    for (const auto& cell : _cells) {
        if (cell) cell->SnapTo(_center);
    }
    co_await SpreadFromCenterAsync();
}

Task<> CardShowBoard::FlyRevealedToHatAsync() {
    // Without turned aces there is neither a flight nor `OnCardsArrivedAtHat` nor the pause after
    // it.
    if (_revealedTargetIndices.empty()) co_return;
    std::vector<Task<>> flights;
    for (const int index : _revealedTargetIndices) {
        if (index >= 0 && index < std::ssize(_cells) && _cells[index])
            flights.push_back(_cells[index]->FlyAndShrinkAsync(_hatPoint, FlyToHatDuration));
    }
    for (const Task<>& flight : flights) co_await WhenDone(flight);
    OnCardsArrivedAtHat.Raise();
    co_await DelayUnscaled(FlyToGatherGapSeconds);
}

Task<> CardShowBoard::ShuffleRoutine() {
    if (_cells.empty()) co_return;
    const BusyHold hold(*this);
    co_await RunAfterPendingFlipsAsync();
    co_await DelayUnscaled(ShuffleHoldSeconds);
    StopAllGoldenFx();
    co_await CaptureHomeAndCenterWhenReady();
    SetLayoutEnabled(false);
    const Handle<CardShowBoard> self(this);
    // Runs however the routine ends from here on, so listeners hear of the end even after a
    // failure. It is declared after `hold` and so runs before it: clicks are still blocked while
    // `OnShuffleComplete` is raised.
    const ScopeGuard finish([self] {
        if (!self) return;
        self->SetLayoutEnabled(true);
        self->_revealedTargetIndices.clear();
        self->OnShuffleComplete.Raise();
    });

    co_await FlyRevealedToHatAsync();

    PlayCardSfxRun(GatherSfxCount).Forget();
    co_await DelayUnscaled(ShuffleSfxLeadSeconds);
    std::vector<Task<>> gathers;
    for (int index = 0; index < std::ssize(_cells); ++index) {
        // The aces are left out, as they have just shrunk into the hat.
        if (_cells[index] && std::ranges::find(_revealedTargetIndices, index) == _revealedTargetIndices.end())
            gathers.push_back(_cells[index]->MoveToAsync(_center, GatherDuration, 0, GatherEase));
    }
    for (const Task<>& gather : gathers) co_await WhenDone(gather);

    OnShuffleReset.Raise();

    // A stage that deals more (or fewer) cards gets a table of its own size, laid out before anyone sees it.
    const int cardCount = static_cast<int>(CardStates().size());
    if (cardCount != std::ssize(_cells)) {
        // These indices belong to the old table and would name the wrong cells in the new one.
        _revealedTargetIndices.clear();
        EnsureBuilt(cardCount);
        // The new cells have no homes yet, and the spread needs them. `EnsureBuilt` has also
        // turned the layout on, so it goes off again.
        CaptureHomesNow();
        SetLayoutEnabled(false);
    }
    ShuffleMissVariants();
    // Up to here the cells showed the old board; now they take on the one that the rules have
    // dealt since.
    ApplyAllFromLogic();
    for (const auto& cell : _cells) {
        if (cell) cell->SnapTo(_center);
    }
    co_await SpreadFromCenterAsync();
}

// Leaves a table of backs without dealing anew: aces fly to the hat, turned misses flip back, and
// untouched cards only lose their clicks.
Task<> CardShowBoard::HideAllRoutine() {
    if (_cells.empty()) co_return;
    const BusyHold hold(*this);
    const Handle<CardShowBoard> self(this);
    // Cleared on leaving and not right after the flight, because the loop below still needs the
    // list to pass over the aces in the hat.
    const ScopeGuard forget([self] {
        if (self) self->_revealedTargetIndices.clear();
    });
    co_await RunAfterPendingFlipsAsync();
    co_await DelayUnscaled(ShuffleHoldSeconds);
    StopAllGoldenFx();
    co_await FlyRevealedToHatAsync();

    const auto states = CardStates();
    std::vector<Task<>> turns;
    for (int index = 0; index < std::ssize(_cells); ++index) {
        const auto& cell = _cells[index];
        if (!cell || std::ranges::find(_revealedTargetIndices, index) != _revealedTargetIndices.end()) continue;
        const bool isTurned = index < std::ssize(states) && states[index] != CardShowCardState::Unrevealed;
        if (isTurned) {
            turns.push_back(
                cell->PlayFlipAsync(_cardBackSprite, Colors::White, false, CardShowCardCell::FlipDuration, EndScale));
        } else {
            cell->SetFace(_cardBackSprite);
            cell->SetInteractable(false);
        }
    }
    for (const Task<>& turn : turns) co_await WhenDone(turn);
    // Raised only when the routine runs to its end, unlike in the shuffle, where a guard raises
    // it.
    OnShuffleComplete.Raise();
}

}  // namespace qm
