// The end of a stage: the wait for its last flights, the reward, the shovel that sweeps the row while the next board
// slides in, and the clear-all that finishes every remaining stage one after another.

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/async/Combinators.h"
#include "data/gamedata/events/DungDigData.h"
#include "data/savedata/events/DungDigSaveRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "events/dungdig/DungDigEventLogic.h"
#include "events/dungdig/scene/DungDigSceneController.h"
#include "events/dungdig/scene/DungDigTiming.h"
#include "events/dungdig/windows/LiveOpsEventWindow_1.h"
#include "events/frame/windows/LiveOpsEventCells.h"
#include "logic/GameLogic.h"
#include "ui/cells/LiveOpsRotationRewardCellBinder.h"
#include "ui/collect/CollectEffectManager.h"

namespace qm {
namespace {

constexpr const char* StageCompleteSfxKey = "UI/sfx_ui_mission_complete";
constexpr const char* ClearStartSfxKey = "UI/LiveOps/1/sfx_poop_clear_start";

using DungDigTiming::WholeMilliseconds;

/// Cancellation ends a step quietly; any other failure goes on.
Task<> Quietly(Task<> task) {
    try {
        co_await task;
    } catch (const CancelledError&) {
    }
}

}  // namespace

// Only starts the transition and keeps its task; the rules' call returns while the flights are
// still in the air. The flag is raised last, and PlayClearAllAsync reads it to learn that its fill
// really cleared a stage and that there is a task to wait for.
void LiveOpsEventWindow_1::HandleStageCleared(int stage) {
    UpdateRewardCellAcquired(stage);
    UpdateCurrentStageHighlight();
    // The flights of this stage's last pieces are pending already: the rules found them first.
    _activeStageClearTask = WaitFliesThenPlayStageTransitionAsync(stage, EnsureSequenceToken());
    _hasActiveStageClearTask = true;
}

Task<> LiveOpsEventWindow_1::WaitFliesThenPlayStageTransitionAsync(int clearedStage, CancellationToken token) {
    const ScopeGuard releaseClose([this] { SetCloseInteractable(true); });
    std::vector<Task<>> waits;
    waits.reserve(_pendingFlyTasks.size() + 1);
    if (_sceneController) waits.push_back(_sceneController->PlayClearAllAsync(token));
    // The list holds the flights begun since it was last emptied, landed ones included. They are
    // moved out before the first wait, so pieces found later gather in an empty list and belong to
    // the next clear.
    for (Task<>& flight : _pendingFlyTasks) waits.push_back(std::move(flight));
    _pendingFlyTasks.clear();
    co_await WhenAll(std::move(waits));
    // Once the showing is over there must be no sound, reward effect or board transition.
    if (token.IsCancelled()) co_return;

    PlaySfx(StageCompleteSfxKey);
    PlayStageClearRewardCollectEffect(clearedStage);
    co_await PlayStageTransitionAsync(clearedStage, token);
}

// The effect starts from the stage's reward cell when that cell is on screen; without a cell or
// its rect it uses the form that needs no start point. A missing row or an amount of zero or less
// plays nothing.
void LiveOpsEventWindow_1::PlayStageClearRewardCollectEffect(int clearedStage) {
    if (!CollectEffectManager::HasInstance()) return;
    const DungDigStageData* row = FindStageData(clearedStage);
    if (!row || row->RewardAmount <= 0) return;
    const GameItem reward = row->Reward();
    const SpriteRef sprite = LiveOpsRotationRewardCellBinder::ResolveCollectEffectSprite(reward);
    CollectEffectManager& effects = *CollectEffectManager::Instance();
    const auto cell = FindRewardCell(clearedStage);
    const UIRect* cellRect = cell ? UIRect::Of(cell->Object()) : nullptr;
    if (!cellRect) return effects.PlayCollectEffect(reward, row->RewardAmount, sprite);
    effects.PlayCollectEffect(reward, cellRect->LocalToScreen(Vec2(0)), {.SpriteOverride = sprite});
}

Task<> LiveOpsEventWindow_1::PlayStageTransitionAsync(int clearedStage, CancellationToken token) {
    const auto progress = ResolveProgress();
    const int nextStage = progress ? progress->CurrentStage : clearedStage;
    // Progress already points at the stage to play next. With stage 3 cleared and CurrentStage at
    // 4, board 4 slides in; when CurrentStage has not moved past the cleared stage, or there is no
    // progress at all, nothing follows.
    if (clearedStage >= nextStage) {
        // The last stage: only the sweep, and then the board is left clean.
        co_await Quietly(PlayShovelSweepOutAsync(token));
        if (!token.IsCancelled() && _pristineTxt) _pristineTxt->SetActive(true);
        co_return;
    }
    const DungDigStageLayout* layout = GameLogic::DungDig().GetStageLayout(nextStage);
    if (!layout || !_sceneController) co_return;
    const auto record = progress->FindStage(nextStage);
    // Copied out of the record, so the transition does not look into save data while it runs over
    // many frames. A stage without a record starts with nothing dug and nothing found.
    std::vector<int> dug = record ? record->DugCellIndices : std::vector<int>();
    std::vector<int> found = record ? record->RevealedPoopSerials : std::vector<int>();
    co_await Quietly(
        WhenAll(_sceneController->PlayStageTransitionAsync(*layout, std::move(dug), std::move(found), token),
                PlayShovelSweepOutAsync(token)));
    // Quietly swallows the cancel, so only the token tells here whether the window is still
    // showing. The new row must not be built before this point, since the sweep ends by clearing
    // the silhouettes.
    if (token.IsCancelled()) co_return;
    RefreshSilhouettes(*layout, record.get());
    RefreshStageSlider();
    UpdateClearAllButtonState();
    RefreshTokenAmount();
}

Task<> LiveOpsEventWindow_1::PlayShovelSweepOutAsync(CancellationToken token) {
    const Handle<UIRect> overlay = _shovelSweepRoot ? _shovelSweepRoot : _flyingPoopRoot;
    // A destroyed silhouette counts as none. With no live one left there is nothing to sweep, and
    // the method ends without a shovel or a wait.
    const bool hasSilhouette = std::ranges::any_of(_spawnedSilhouettes, [](const auto& image) { return !!image; });
    if (!_shovelTemplate || !overlay || !_poopRoot || !hasSilhouette) co_return;

    // The row must hold still while its pieces leave it one by one.
    LayoutGroup* layout = _poopRoot->OwnParts().Layout;
    const bool wasLayoutEnabled = layout && layout->IsEnabled();
    const bool wasFittingWidth = _poopRoot->FitsContent(AxisX);
    if (wasLayoutEnabled) layout->SetEnabled(false);
    // Setting the width to its present value pins it, so the row does not shrink as its pieces
    // move to the overlay.
    if (wasFittingWidth) _poopRoot->SetWidth(_poopRoot->Width());

    // The tween may outlive this frame of the sweep by an update, so what it reads is shared with it.
    struct Sweep {
        std::vector<Handle<Image>> Detached;
        std::vector<bool> Carried;
    };
    const auto state = std::make_shared<Sweep>();
    state->Detached.reserve(_spawnedSilhouettes.size());
    for (const auto& silhouette : _spawnedSilhouettes) {
        if (!silhouette) continue;
        silhouette->Object().SetParent(overlay, true);
        state->Detached.push_back(silhouette);
    }
    // Right to left, the order in which the blade meets them. It must come before Carried is
    // filled, because the two lists go by the same index.
    std::ranges::sort(state->Detached, std::greater<>(),
                      [](const Handle<Image>& image) { return image->Object().Position().x; });
    state->Carried.assign(state->Detached.size(), false);

    const Handle<SceneObject> shovel = _shovelTemplate->Instantiate(overlay);
    UIRect* shovelRect = shovel ? UIRect::Of(*shovel) : nullptr;
    // Runs on every way out, the early return below and a cancel included. The row is tested
    // before its layout is touched, because the layout pointer is good only as long as the row
    // lives. Only what was on before is switched on again.
    const ScopeGuard restoreRow([=, this] {
        if (shovel) shovel->Destroy();
        if (!_poopRoot) return;
        if (wasLayoutEnabled && layout) layout->SetEnabled(true);
        if (wasFittingWidth) _poopRoot->SetFitsContent(AxisX);
    });
    if (!shovelRect) co_return;

    const Rect area = overlay->LocalRect();
    // Anchored positions count from the anchor, so its place in the overlay is taken off both ends
    // of the path. With an area from -500 to 500, an anchor at 0.5 and a margin of 200, anchorX is
    // 0 and the shovel goes from 700 to -700; with an anchor at 0, anchorX is -500 and it goes
    // from 1200 to -200.
    const float anchorX = area.Min.x + (area.Max.x - area.Min.x) * shovelRect->AnchorMin().x;
    shovelRect->SetAnchoredPosition({area.Max.x - anchorX + _shovelOffscreenMargin, shovelRect->AnchoredPosition().y});
    PlaySfx(ClearStartSfxKey);

    // Runs on each tween update and hangs every piece at or right of the blade onto the shovel,
    // which then carries it along. With the blade at 400, a piece at 420 is taken and one at 380
    // waits. Destroyed pieces are marked as carried too, so they are passed over from then on.
    const auto pickUp = [state, shovel, bladeOffset = _shovelBladeOffsetX] {
        if (!shovel) return;
        const float bladeX = shovel->TransformPoint(Vec2(bladeOffset, 0)).x;
        for (size_t i = 0; i < state->Detached.size(); ++i) {
            const Handle<Image>& silhouette = state->Detached[i];
            if (state->Carried[i] || (silhouette && silhouette->Object().Position().x < bladeX)) continue;
            if (silhouette) silhouette->Object().SetParent(shovel, true);
            state->Carried[i] = true;
        }
    };
    const Tween sweep =
        Tween::AnchoredMoveX(shovel, area.Min.x - anchorX - _shovelOffscreenMargin, _shovelSweepDuration)
            .SetEase(_shovelSweepEase)
            .SetUnscaled()
            .OnUpdate(pickUp);
    try {
        co_await DelayUnscaled(WholeMilliseconds(_shovelSweepDuration), token);
    } catch (const CancelledError&) {
        // The tween runs apart from this coroutine and would go on moving the shovel, so it is
        // stopped before the cancel is passed up.
        sweep.Kill();
        throw;
    }
    // Comes before the guard switches the row's layout on again. After a cancel this is skipped,
    // and the pieces stay listed for the next ClearSilhouettes.
    ClearSilhouettes();
}

void LiveOpsEventWindow_1::HandleClearAllClicked() {
    if (GameLogic::DungDig().CanClearRemaining()) PlayClearAllAsync(EnsureSequenceToken()).Forget();
}

Task<> LiveOpsEventWindow_1::PlayClearAllAsync(CancellationToken token) {
    if (!_sceneController) co_return;
    SetInteractable(false);
    if (_clearAllButton) _clearAllButton->SetInteractable(false);
    // Also covers a failure that leaves the loop by exception, so the window cannot stay locked.
    const ScopeGuard giveInputBack([this] {
        SetInteractable(true);
        if (_clearAllButton) _clearAllButton->SetInteractable(true);
        UpdateClearAllButtonState();
    });
    DungDigEventLogic& dig = GameLogic::DungDig();
    while (!token.IsCancelled() && dig.CanClearRemaining()) {
        // Lowered before each fill, so a flag left from an earlier clear cannot pass for this one.
        // HandleStageCleared raises it again inside the fill.
        _hasActiveStageClearTask = false;
        _batchSfxDiscoverPlayed = _batchSfxFlyingPlayed = _batchSfxArrivePlayed = false;
        // Each filled stage is one batch of flights, and raises its stage clear before this returns.
        if (!dig.TryCompleteCurrentStageByFill() || !_hasActiveStageClearTask) break;
        try {
            // Waits for the flights, the reward and the whole board change before the next fill,
            // so two stages never overlap within this loop.
            co_await _activeStageClearTask;
        } catch (const CancelledError&) {
            break;
        }
        _hasActiveStageClearTask = false;
    }
}

}  // namespace qm
