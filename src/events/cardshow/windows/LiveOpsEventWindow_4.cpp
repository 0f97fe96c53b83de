/*
 * Connects the card table to the rules of the event and shows what comes of each tap. A tap goes
 * from the board to the rules, which raise their events before the flip call returns; the handlers
 * start the animations and note what is still owed, and the click handler then decides when a
 * stage's reward is paid. Prizes are saved before they are seen, so the counters and the check
 * mark are held back until the effects catch up. The pending fields that carry this are reset on
 * every show and hide.
 */
#include "events/cardshow/windows/LiveOpsEventWindow_4.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/CardShowData.h"
#include "data/savedata/events/CardShowProgress.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "events/cardshow/CardShowEventLogic.h"
#include "events/cardshow/windows/CardShowBoard.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/windows/LiveOpsEventCells.h"
#include "logic/GameLogic.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr const char* RemainingTargetTerm = "UI/LiveOpsEvent/4/RemainingTarget";

CardShowEventLogic& Rules() {
    return GameLogic::CardShow();
}

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

}  // namespace

QM_COMPONENT(LiveOpsEventWindow_4);

void LiveOpsEventWindow_4::Bind(Fields& fields) {
    LiveOpsEventWindow::Bind(fields);
    fields.Optional("_tokenAmountText", _tokenAmountText);
    fields.Optional("_completeTxt", _completeTxt);
    fields.Value("_tokenInsufficientShakeDuration", _tokenInsufficientShakeDuration);
    fields.Value("_tokenInsufficientShakeStrength", _tokenInsufficientShakeStrength);
    fields.Value("_tokenInsufficientFlashDuration", _tokenInsufficientFlashDuration);
    fields.Value("_tokenInsufficientFlashColor", _tokenInsufficientFlashColor);
    fields.Optional("_board", _board);
    fields.Optional("_stageSlider", _stageSlider);
    fields.Value("_rewardCellTemplate", _rewardCellTemplate);
    fields.Optional("_rewardCellRoot", _rewardCellRoot);
    fields.Optional("_currentRewardArrow", _currentRewardArrow);
    fields.Value("_currentRewardArrowOffset", _currentRewardArrowOffset);
    fields.Optional("_remainingTargetText", _remainingTargetText);
    fields.Optional("_bunnyHatSkeleton", _bunnyHatSkeleton);
    fields.Value("_bunnyHatIdleAnim", _bunnyHatIdleAnim);
    fields.Value("_bunnyHatAction0Anim", _bunnyHatAction0Anim);
    fields.Value("_bunnyHatAction1Anim", _bunnyHatAction1Anim);
    fields.Value("_bunnyHatAction2Anim", _bunnyHatAction2Anim);
    fields.Value("_bunnyHatFinishLoopAnim", _bunnyHatFinishLoopAnim);
    fields.Value("_bunnyHatFinishOneShotAnim", _bunnyHatFinishOneShotAnim);
    fields.Value("_bunnyHatTrack", _bunnyHatTrack);
}

// The board's events stay subscribed from here until OnDestroyContent, while those of the rules
// are subscribed only between show and hide.
void LiveOpsEventWindow_4::OnInitializeContent() {
    if (!_board) return;
    _board->OnCardClicked.Subscribe(this, &LiveOpsEventWindow_4::HandleCardClicked);
    _board->OnShuffleReset.Subscribe(this, &LiveOpsEventWindow_4::HandleShuffleReset);
    _board->OnShuffleComplete.Subscribe(this, &LiveOpsEventWindow_4::HandleShuffleComplete);
    _board->OnCardsArrivedAtHat.Subscribe(this, &LiveOpsEventWindow_4::HandleCardsArrivedAtHat);
}

void LiveOpsEventWindow_4::OnDestroyContent() {
    StopArrowBounce();
    StopTokenAmountInsufficientFeedback();
    if (!_board) return;
    _board->OnCardClicked.Unsubscribe(this);
    _board->OnShuffleReset.Unsubscribe(this);
    _board->OnShuffleComplete.Unsubscribe(this);
    _board->OnCardsArrivedAtHat.Unsubscribe(this);
}

void LiveOpsEventWindow_4::OnShowContent() {
    _pendingRewardStage = 0;
    _boardResetThisFlip = false;
    _suppressAcquiredCheckStage = 0;
    _pendingFinaleHatArrival = false;
    _currentArrowStage = -1;
    // Stands ahead of the first completion check, so that the hat, the board and the reward cells
    // all see the state it leaves.
    Rules().RepairSpuriousCompletion();
    ApplyInitialBunnyHatAnimation();
    // Before the first tap: the rules raise everything inside the turn itself.
    SubscribeLogicEvents();
    if (_board) {
        // A finished show has no board to play, so the cards lie face down and no spread is
        // queued.
        if (IsEventCompleted()) {
            _board->ShowAllBacksImmediate();
        } else {
            _board->RebuildFromLogic(EventIndex());
            _board->PlayShuffleIntro();
        }
    }
    // The cells must exist before they are refreshed, and the slider is set without animation
    // because nothing has just been won.
    EnsureRewardCells();
    RefreshRewardCells();
    RefreshStageSlider(false);
    RefreshTokenAmount();
    RefreshCompleteTxt();
    RefreshTargetIndicator();
    // The refresh above has already placed the arrow, but perhaps from cell positions that the
    // layout had yet to settle; this places it again a frame later.
    ResyncCurrentRewardArrowAfterLayoutAsync().Forget();
}

void LiveOpsEventWindow_4::OnHideContent() {
    // Cut off first, so that no event of the rules can start a new animation or set a pending
    // field while the rest is being cleared.
    UnsubscribeLogicEvents();
    _pendingRewardStage = 0;
    _boardResetThisFlip = false;
    _suppressAcquiredCheckStage = 0;
    _pendingFinaleHatArrival = false;
    StopArrowBounce();
    StopTokenAmountInsufficientFeedback();
    _currentArrowStage = -1;
    if (_board) _board->Clear();
}

// The rules' events.

void LiveOpsEventWindow_4::SubscribeLogicEvents() {
    // Makes a repeated call harmless: each handler ends up subscribed once, not twice.
    UnsubscribeLogicEvents();
    Rules().OnCardRevealed.Subscribe(this, &LiveOpsEventWindow_4::HandleCardRevealed);
    Rules().OnBoardReset.Subscribe(this, &LiveOpsEventWindow_4::HandleBoardReset);
    Rules().OnStageCleared.Subscribe(this, &LiveOpsEventWindow_4::HandleStageCleared);
    Rules().OnFinaleCleared.Subscribe(this, &LiveOpsEventWindow_4::HandleFinaleCleared);
    Events().OnTokenChanged.Subscribe(this, &LiveOpsEventWindow_4::HandleTokenChanged);
}

void LiveOpsEventWindow_4::UnsubscribeLogicEvents() {
    Rules().OnCardRevealed.Unsubscribe(this, &LiveOpsEventWindow_4::HandleCardRevealed);
    Rules().OnBoardReset.Unsubscribe(this, &LiveOpsEventWindow_4::HandleBoardReset);
    Rules().OnStageCleared.Unsubscribe(this, &LiveOpsEventWindow_4::HandleStageCleared);
    Rules().OnFinaleCleared.Unsubscribe(this, &LiveOpsEventWindow_4::HandleFinaleCleared);
    Events().OnTokenChanged.Unsubscribe(this, &LiveOpsEventWindow_4::HandleTokenChanged);
}

/// A card already turned, a finished show, or a table left open past the end of its week turns nothing, and a tap on
/// it is no fault; a face-down card refused while the week runs and wands are in hand is.
bool LiveOpsEventWindow_4::IsRefusalAFault(int cardIndex) const {
    if (!Rules().IsParticipationAllowed() || Rules().IsEventCompleted()) return false;
    const auto cards = Rules().GetCardStates();
    // An index outside the table counts as a fault too: with 12 cards, both -1 and 12 do. The
    // range tests come first because they guard the array access.
    return cardIndex < 0 || cardIndex >= std::ssize(cards) || cards[cardIndex] == CardShowCardState::Unrevealed;
}

void LiveOpsEventWindow_4::HandleCardClicked(int cardIndex) {
    // Must be lowered before FlipCard, since HandleBoardReset raises it from inside that call and
    // it is read again below.
    _boardResetThisFlip = false;
    if (!Rules().FlipCard(cardIndex)) {
        // Having no token is an ordinary refusal, answered with a shake and a flash of the amount;
        // the log is kept for refusals that the table cannot explain.
        if (Events().GetTokenAmount(EventIndex()) < 1) {
            PlayTokenAmountInsufficientFeedback();
        } else if (IsRefusalAFault(cardIndex)) {
            Log::Error("[CardShow] 카드 뒤집기가 거부됐습니다(토큰 보유 중) — cardIndex={}, reason={}", cardIndex,
                       Rules().DescribeFlipBlockReason(cardIndex));
        }
    }
    // A stage cleared on a board that stays pays once the reveal has been seen; one whose board was used up pays
    // when the shuffle has gathered the cards.
    if (_pendingRewardStage >= 1 && !_boardResetThisFlip) {
        // Emptied at once, so that the stage is paid a single time: a HandleShuffleReset that
        // comes before the queued action finds 0 and pays nothing.
        const int stage = std::exchange(_pendingRewardStage, 0);
        if (_board) {
            // The action may run long after this call, so it holds a handle to the window and
            // tests it, not a bare pointer.
            _board->RunAfterAnimations([window = Handle<LiveOpsEventWindow_4>(this), stage] {
                if (window) window->PlayRewardCollectEffect(stage);
            });
        } else {
            PlayRewardCollectEffect(stage);
        }
    }
}

// Runs inside FlipCard. The card's turn is only started here, while the texts and the slider take
// the new state at once.
void LiveOpsEventWindow_4::HandleCardRevealed(int cardIndex, bool wasTarget) {
    if (_board) _board->PlayFlip(cardIndex, wasTarget);
    RefreshTargetIndicator();
    RefreshStageSlider(true);
    RefreshTokenAmount();
    if (wasTarget) TryPlayBunnyHatFoundAnimation();
}

void LiveOpsEventWindow_4::HandleStageCleared(int stageIndex) {
    const int maxStage = Rules().GetMaxStage();
    const bool isLast = maxStage >= 1 && stageIndex >= maxStage;
    // Set before RefreshRewardCells, which would otherwise show the check mark on this stage now,
    // as the save already has it claimed. ShowAcquiredCheckAfterCollectAsync lifts it once the
    // reward effect has played.
    if (!isLast) _suppressAcquiredCheckStage = stageIndex;
    RefreshRewardCells();
    RefreshStageSlider(true);
    RefreshTargetIndicator();
    // The last stage's prize is the finale's.
    if (isLast) return;
    // Only noted here, because the rules may still reset the board within the same flip. If stage
    // 3 clears and the board stays, HandleCardClicked pays 3; if the board is reset,
    // HandleShuffleReset does.
    _pendingRewardStage = stageIndex;
    // It is in the save already; the counters count it as it lands, once the table has been seen.
    if (const GameItem prize = GetRepresentativeReward(stageIndex); prize.Type != GameItemType::TileObject)
        HoldBackUntilItLands(prize);
}

void LiveOpsEventWindow_4::HandleFinaleCleared() {
    // Must be up before the hide-all is queued, as HandleCardsArrivedAtHat uses it to tell the
    // finale from an ordinary shuffle.
    _pendingFinaleHatArrival = true;
    PlayGrandRewardCollectEffect();
    if (_board) {
        // Queued ahead of the hide-all, so the fanfare sounds after the reveal and before the
        // cards leave. The grand prize above does not wait for either.
        _board->RunAfterAnimations([] { PlaySfx(MissionCompleteSfxKey); });
        _board->PlayHideAll();
    } else {
        PlaySfx(MissionCompleteSfxKey);
    }
    RefreshRewardCells();
    RefreshStageSlider(true);
    RefreshTargetIndicator();
}

void LiveOpsEventWindow_4::HandleBoardReset() {
    // Tells HandleCardClicked, still waiting on FlipCard, to leave a pending reward to the
    // shuffle.
    _boardResetThisFlip = true;
    if (_board) _board->PlayShuffle();
}

void LiveOpsEventWindow_4::HandleShuffleReset() {
    RefreshTargetIndicator();
    RefreshStageSlider(true);
    // Pays the stage that HandleCardClicked left pending. A shuffle with no cleared stage behind
    // it finds 0 and pays nothing.
    if (_pendingRewardStage >= 1) PlayRewardCollectEffect(std::exchange(_pendingRewardStage, 0));
}

void LiveOpsEventWindow_4::HandleCardsArrivedAtHat() {
    // Taken before the skeleton is tested, so the mark is used up even when there is no hat to
    // animate.
    const bool wasFinale = std::exchange(_pendingFinaleHatArrival, false);
    if (!_bunnyHatSkeleton || !_bunnyHatSkeleton->State()) return;
    PlaySfx(HatAbsorbSfxKey);
    // After an ordinary board the idle clip follows and loops; after the finale the other clip
    // follows and plays once.
    PlayBunnyHat(_bunnyHatAction2Anim, false, wasFinale ? &_bunnyHatFinishLoopAnim : &_bunnyHatIdleAnim, !wasFinale);
}

// The completion text waits for this event, so that it does not appear over cards that are still
// moving.
void LiveOpsEventWindow_4::HandleShuffleComplete() {
    RefreshCompleteTxt();
    UpdateCurrentRewardArrow(Rules().GetCurrentStage());
}

void LiveOpsEventWindow_4::HandleTokenChanged(int eventIndex) {
    if (eventIndex == EventIndex()) RefreshTokenAmount();
}

// What the window shows.

std::shared_ptr<CardShowProgress> LiveOpsEventWindow_4::GetProgress() const {
    // May be null; those who call this test it and then treat no stage as claimed.
    return Events().FindProgress<CardShowProgress>(EventIndex());
}

// Picks the one reward that stands for a stage in its cell and its effects. Rows of coin, tile
// object, coin give the tile object; rows without one give the last row. A stage with no rows
// gives zero coins, so callers always have an item.
GameItem LiveOpsEventWindow_4::GetRepresentativeReward(int stage) {
    const auto* rows = GameDataContainer::CardShowStageRewardsByStage().Find(stage);
    if (!rows || rows->empty()) return {GameItemType::Coin, 0};
    // Searching from the back makes the last tile object win when a stage has several.
    const auto tileObject =
        std::ranges::find(rows->rbegin(), rows->rend(), GameItemType::TileObject, &CardShowStageRewardData::RewardType);
    return tileObject != rows->rend() ? tileObject->Reward() : rows->back().Reward();
}

void LiveOpsEventWindow_4::EnsureRewardCells() {
    const int maxStage = Rules().GetMaxStage();
    // The cells are built anew only when their number differs from the number of stages, so
    // showing the window again reuses them.
    if (std::ssize(_rewardCells) == maxStage || !_rewardCellTemplate || !_rewardCellRoot) return;
    DestroyObjects(_rewardCells);
    for (int stage = 1; stage <= maxStage; ++stage) {
        const auto cell = _rewardCellTemplate->Instantiate<LiveOpsEventRewardCell>(_rewardCellRoot);
        if (cell) cell->Object().SetActive(true);
        // Pushed even when it is null, so that the cell of a stage always stands at index stage -
        // 1; the readers of this list test for null.
        _rewardCells.push_back(cell);
    }
    if (UIRect* root = UIRect::Of(*_rewardCellRoot)) root->RebuildLayout();
}

void LiveOpsEventWindow_4::RefreshRewardCells() {
    const auto progress = GetProgress();
    const int maxStage = Rules().GetMaxStage();
    // A current stage of 0 marks the first cell as current instead of none.
    const int current = std::max(1, Rules().GetCurrentStage());
    for (int index = 0; index < std::ssize(_rewardCells); ++index) {
        const auto& cell = _rewardCells[index];
        if (!cell) continue;
        const int stage = index + 1;
        cell->SetStageTextColorOverride(false);
        cell->Bind(stage, GetRepresentativeReward(stage));
        // Claimed in the save is not enough: the stage whose reward has yet to be collected on
        // screen stays unchecked.
        cell->SetAcquired(progress && progress->IsStageClaimed(stage) && stage != _suppressAcquiredCheckStage, true);
        cell->SetCurrent(stage == current);
        cell->SetLastReward(maxStage >= 1 && stage == maxStage);
    }
    UpdateCurrentRewardArrow(current);
}

void LiveOpsEventWindow_4::RefreshStageSlider(bool animate) {
    const int maxStage = Rules().GetMaxStage();
    const auto progress = GetProgress();
    int claimed = 0;
    // Each claimed stage adds one, so stages 1 to 3 claimed out of 5 give 3. Without progress the
    // loop does not run and the count stays 0.
    for (int stage = 1; progress && stage <= maxStage; ++stage) claimed += progress->IsStageClaimed(stage);
    ShowStageTrack(_stageSlider, StageTrackFill(claimed, maxStage), animate);
}

void LiveOpsEventWindow_4::RefreshTokenAmount() {
    if (_tokenAmountText) _tokenAmountText->SetText(std::to_string(Events().GetTokenAmount(EventIndex())));
}

void LiveOpsEventWindow_4::RefreshCompleteTxt() {
    if (_completeTxt) _completeTxt->SetActive(IsEventCompleted());
}

void LiveOpsEventWindow_4::RefreshTargetIndicator() {
    if (!_remainingTargetText) return;
    _remainingTargetText->SetText(Localize(RemainingTargetTerm, {{"VALUE", Rules().GetRemainingBoardTargetCount()}}));
}

void LiveOpsEventWindow_4::UpdateCurrentRewardArrow(int currentStage) {
    if (!_currentRewardArrow) return;
    const int index = currentStage - 1;
    // Stage 1 points at index 0. A completed event, a stage outside the list or a null cell gives
    // no target, and the arrow is hidden.
    const Handle<LiveOpsEventRewardCell> target =
        !IsEventCompleted() && index >= 0 && index < std::ssize(_rewardCells) ? _rewardCells[index] : nullptr;
    if (!target) {
        StopArrowBounce();
        _currentRewardArrow->Object().SetActive(false);
        _currentArrowStage = -1;
        return;
    }
    // Already there: going on would only restart the bounce. Callers that need the arrow placed
    // again set _currentArrowStage to -1 first.
    if (currentStage == _currentArrowStage) return;
    _currentArrowStage = currentStage;
    // The old bounce would keep writing the arrow's height and so undo the position set below.
    StopArrowBounce();
    const UIRect* cellRect = UIRect::Of(target->Object());
    const Vec2 world = cellRect ? cellRect->Object().TransformPoint(cellRect->LocalRect().Center())
                                : Vec2(target->Object().Position());
    // The cell's centre is set in world space first; the offset is then added in the arrow's own
    // anchored space. Swapped, the world position would wipe out the offset.
    _currentRewardArrow->Object().SetPosition(world);
    _currentRewardArrow->SetAnchoredPosition(_currentRewardArrow->AnchoredPosition() + _currentRewardArrowOffset);
    _currentRewardArrow->Object().SetAsLastSibling();
    _currentRewardArrow->Object().SetActive(true);
    // The top of the bounce is measured from the height just set, so this has to come after the
    // offset.
    _arrowBounceTween =
        Tween::AnchoredMoveY(_currentRewardArrow, _currentRewardArrow->AnchoredPosition().y + ArrowBounceDistance,
                             ArrowBounceDurationSeconds)
            .SetEase(Easing::InOutSine)
            .SetLoops(Tween::Forever, LoopType::Yoyo)
            .SetUnscaled();
}

void LiveOpsEventWindow_4::StopArrowBounce() {
    _arrowBounceTween.Kill();
    _arrowBounceTween = {};
}

Task<> LiveOpsEventWindow_4::ResyncCurrentRewardArrowAfterLayoutAsync() {
    co_await NextFrame(ShowingToken());
    // The window may have been hidden during the frame that was waited.
    if (!IsVisible()) co_return;
    // Without this, UpdateCurrentRewardArrow would see the same stage and leave the arrow where it
    // was.
    _currentArrowStage = -1;
    UpdateCurrentRewardArrow(Rules().GetCurrentStage());
}

// The bunny in the hat.

void LiveOpsEventWindow_4::PlayBunnyHat(const std::string& clip, bool loop, const std::string* then, bool thenLoops) {
    AnimationState* state = _bunnyHatSkeleton ? _bunnyHatSkeleton->State() : nullptr;
    if (!state) return;
    state->SetAnimation(_bunnyHatTrack, clip, loop);
    if (then) state->AddAnimation(_bunnyHatTrack, *then, thenLoops);
}

void LiveOpsEventWindow_4::ApplyInitialBunnyHatAnimation() {
    if (!_bunnyHatSkeleton || !_bunnyHatSkeleton->Skeleton()) return;
    if (IsEventCompleted()) {
        PlayBunnyHat(_bunnyHatFinishOneShotAnim, false, nullptr, false);
    } else {
        PlayBunnyHat(_bunnyHatIdleAnim, true, nullptr, false);
    }
}

void LiveOpsEventWindow_4::TryPlayBunnyHatFoundAnimation() {
    const CardShowStageData* stage = Rules().FindStageData(Rules().GetCurrentStage());
    // With 3 targets on the board and 2 left, 1 is found and the first clip plays; with 1 or 0
    // left, the second does. Missing stage data counts as 0 targets, so neither plays.
    const int found = (stage ? stage->BoardTargetCount : 0) - Rules().GetRemainingBoardTargetCount();
    if (found == 1) {
        PlayBunnyHat(_bunnyHatAction0Anim, false, &_bunnyHatIdleAnim, true);
    } else if (found >= 2) {
        PlayBunnyHat(_bunnyHatAction1Anim, false, &_bunnyHatIdleAnim, true);
    }
}

// Effects.

Vec2 LiveOpsEventWindow_4::ResolveRewardFlyOriginScreenPosition(int stage) const {
    const int index = stage - 1;
    return UIRect::ScreenCenterOf(index >= 0 && index < std::ssize(_rewardCells) ? _rewardCells[index].Get() : nullptr);
}

void LiveOpsEventWindow_4::PlayRewardCollectEffect(int stage) {
    if (stage < 1) return;
    // Starts the timer only if this stage's check mark is the one being held back.
    if (stage == _suppressAcquiredCheckStage) ShowAcquiredCheckAfterCollectAsync(stage).Forget();
    PlaySfx(MissionCompleteSfxKey, RewardFanfareVolumeScale);
    const GameItem reward = GetRepresentativeReward(stage);
    // The same test as in HandleStageCleared, and the two must agree: a reward held back there is
    // let go by landing here, and a tile object is neither held nor flown.
    if (reward.Type != GameItemType::TileObject) FlyHeldReward(reward, ResolveRewardFlyOriginScreenPosition(stage));
}

void LiveOpsEventWindow_4::PlayGrandRewardCollectEffect() {
    const int maxStage = Rules().GetMaxStage();
    const GameItem prize = GetRepresentativeReward(maxStage);
    // The hold comes before the flight, which is made for a reward already held back.
    HoldBackUntilItLands(prize);
    FlyHeldReward(prize, ResolveRewardFlyOriginScreenPosition(maxStage));
}

Task<> LiveOpsEventWindow_4::ShowAcquiredCheckAfterCollectAsync(int stage) {
    co_await DelayUnscaled(AcquiredCheckDelaySeconds);
    // If stage 3 was cleared while stage 2 waited, the field now holds 3 and this wait ends
    // without touching it; the refresh for stage 3 no longer held back the mark of stage 2. Hiding
    // the window sets 0 and ends the wait too.
    if (_suppressAcquiredCheckStage != stage) co_return;
    _suppressAcquiredCheckStage = 0;
    const int index = stage - 1;
    if (IsVisible() && index >= 0 && index < std::ssize(_rewardCells) && _rewardCells[index])
        _rewardCells[index]->SetAcquired(true, true);
}

void LiveOpsEventWindow_4::PlayTokenAmountInsufficientFeedback() {
    if (!_tokenAmountText) return;
    // Read once and kept: a second tap during a flash would otherwise take the flash colour for
    // the original.
    if (!_tokenAmountTextColorCached) {
        _tokenAmountTextOriginalColor = _tokenAmountText->Color();
        _tokenAmountTextColorCached = true;
    }
    // The old shake ends before the new one begins, so that two never pull at the label together.
    _tokenShakeTween.Kill(true);
    _tokenShakeTween =
        Tween::Shake(_tokenAmountText, Vec2(_tokenInsufficientShakeStrength), _tokenInsufficientShakeDuration, 20, 90)
            .SetUnscaled();
    _tokenFlashTween.Kill();
    _tokenAmountText->SetColor(_tokenAmountTextOriginalColor);
    // Holds the label and the colour themselves and not the window, so it does not depend on the
    // window being there when the flash is killed.
    const auto restore = [label = _tokenAmountText, color = _tokenAmountTextOriginalColor] {
        if (label) label->SetColor(color);
    };
    // Two yoyo loops take the colour to the flash and back again.
    _tokenFlashTween = Tween::Tint(_tokenAmountText, _tokenInsufficientFlashColor, _tokenInsufficientFlashDuration)
                           .SetLoops(2, LoopType::Yoyo)
                           .SetUnscaled()
                           .OnKill(restore);
}

void LiveOpsEventWindow_4::StopTokenAmountInsufficientFeedback() {
    _tokenShakeTween.Kill(true);
    _tokenShakeTween = {};
    // Killing the flash runs its OnKill handler, which gives the label its original colour back.
    _tokenFlashTween.Kill();
    _tokenFlashTween = {};
}

}  // namespace qm
