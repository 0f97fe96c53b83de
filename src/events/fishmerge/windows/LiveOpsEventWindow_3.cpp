/*
 * Runs the event's window: it passes net taps and board drops to the rules and draws what the
 * rules report back. Button and board handlers live from initialisation to destruction, rule
 * handlers only from showing to hiding, so each showing fills the window again from the save.
 * _flyingNetCells ties the net flight to the cell events: a cell in it already has its fish in the
 * save while the board waits for the landing. An idle timer starts a merge hint, which ends as
 * soon as the player acts or a cell changes.
 */
#include "events/fishmerge/windows/LiveOpsEventWindow_3.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/FishMergeData.h"
#include "data/savedata/events/FishMergeSaveRecord.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "events/fishmerge/FishMergeEventLogic.h"
#include "events/fishmerge/windows/FishMergeBoard.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/windows/LiveOpsEventCells.h"
#include "logic/GameLogic.h"
#include "ui/collect/FlyingCopy.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/input/LongPressRepeater.h"

namespace qm {
namespace {

constexpr const char* AmbientSfxKey = "UI/LiveOps/3/sfx_fish_ambient_loop";
constexpr const char* MergeSfxKey = "UI/LiveOps/3/sfx_fish_merge";
constexpr const char* MergeNextLevelSfxKey = "UI/LiveOps/3/sfx_fish_merge_nextlevel";
constexpr const char* CreateSfxKey = "UI/LiveOps/3/sfx_fish_create";
constexpr const char* CollectTokenGuideTerm = "UI/LiveOpsEvent/3/CollectTokenGuide";
constexpr const char* BoardFullTerm = "UI/LiveOpsEvent/3/BoardFull";

FishMergeEventLogic& Rules() {
    return GameLogic::FishMerge();
}

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

}  // namespace

QM_COMPONENT(LiveOpsEventWindow_3);

void LiveOpsEventWindow_3::Bind(Fields& fields) {
    LiveOpsEventWindow::Bind(fields);
    fields.Optional("_tokenAmountText", _tokenAmountText);
    fields.Optional("_completeTxt", _completeTxt);
    fields.Optional("_board", _board);
    fields.Optional("_netButton", _netButton);
    fields.Value("_collectTokenTooltipPivot", _collectTokenTooltipPivot);
    fields.Optional("_aquariumSkeleton", _aquariumSkeleton);
    fields.Value("_aquariumIdleAnim", _aquariumIdleAnim);
    fields.Value("_aquariumSkinNames", _aquariumSkinNames);
    fields.Value("_behaviorTrack", _behaviorTrack);
    fields.Optional("_stageSlider", _stageSlider);
    fields.Optional("_rewardCells", _rewardCells);
    fields.Value("_netFlyFishTemplate", _netFlyFishTemplate);
    fields.Optional("_netFlyFishRoot", _netFlyFishRoot);
    fields.Value("_netFlyDuration", _netFlyDuration);
    fields.Value("_netFlyEase", _netFlyEase);
    fields.Optional("_flyToAquariumFishImages", _flyToAquariumFishImages);
    fields.Value("_fishToAquariumFlyDuration", _fishToAquariumFlyDuration);
    fields.Value("_fishToAquariumFlyEase", _fishToAquariumFlyEase);
    fields.Optional("_completeParticle", _completeParticle);
    fields.Optional("_mergeParticle", _mergeParticle);
    fields.Optional("_mergeParticleAnchor", _mergeParticleAnchor);
    fields.Value("_mergeHintIdleSeconds", _mergeHintIdleSeconds);
    fields.Value("_mergeHintOffset", _mergeHintOffset);
    fields.Value("_mergeHintDuration", _mergeHintDuration);
}

void LiveOpsEventWindow_3::OnInitializeContent() {
    if (_netButton) {
        _netButton->OnClick.Subscribe(this, &LiveOpsEventWindow_3::HandleNetClicked);
        _netLongPressRepeater = _netButton->Object().GetOrAddComponent<LongPressRepeater>();
        _netLongPressRepeater->SetHoldSeconds(NetLongPressHoldSeconds);
        _netLongPressRepeater->SetRepeatIntervalSeconds(NetLongPressRepeatIntervalSeconds);
        _netLongPressRepeater->OnRepeatTick.Subscribe(this, &LiveOpsEventWindow_3::HandleNetRepeatTick);
    }
    if (_board) {
        _board->OnMergeRequested.Subscribe(this, &LiveOpsEventWindow_3::HandleMergeRequested);
        _board->OnMoveRequested.Subscribe(this, &LiveOpsEventWindow_3::HandleMoveRequested);
        _board->OnSwapRequested.Subscribe(this, &LiveOpsEventWindow_3::HandleSwapRequested);
        _board->OnDragStarted.Subscribe(this, &LiveOpsEventWindow_3::HandleDragStarted);
        _board->OnDragCancelled.Subscribe(this, &LiveOpsEventWindow_3::HandleDragCancelled);
    }
}

// The rule handlers are in place before the displays are filled, so no change is missed in
// between. The board alone waits for the next frame; the slider takes its value without animation.
void LiveOpsEventWindow_3::OnShowContent() {
    ResetIdleAndHintState();
    SubscribeRules();
    ApplyInitialAquariumAnimation();
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlayAmbient(AmbientSfxKey);
    RebuildBoardNextFrameAsync().Forget();
    RefreshRewardCells();
    RefreshStageSlider(false);
    RefreshTokenAmount();
    RefreshCompleteTxt();
}

void LiveOpsEventWindow_3::OnUpdateContent() {
    TickMergeHintIdle();
}

// The hint ends while its fish still exist, since clearing the board destroys them. Flights go on
// and check the window themselves when they land.
void LiveOpsEventWindow_3::OnHideContent() {
    StopActiveMergeHint();
    UnsubscribeRules();
    if (SoundManager::HasInstance()) SoundManager::Instance()->StopAmbient();
    if (_board) _board->Clear();
}

void LiveOpsEventWindow_3::OnDestroyContent() {
    if (_netButton) _netButton->OnClick.Unsubscribe(this);
    if (_netLongPressRepeater) _netLongPressRepeater->OnRepeatTick.Unsubscribe(this);
    _netLongPressRepeater = nullptr;
    if (_board) {
        _board->OnMergeRequested.Unsubscribe(this);
        _board->OnMoveRequested.Unsubscribe(this);
        _board->OnSwapRequested.Unsubscribe(this);
        _board->OnDragStarted.Unsubscribe(this);
        _board->OnDragCancelled.Unsubscribe(this);
    }
}

void LiveOpsEventWindow_3::SubscribeRules() {
    // Removing first means a second call enters no handler twice, so no event is answered twice.
    UnsubscribeRules();
    Rules().OnSpawnedFromNet.Subscribe(this, &LiveOpsEventWindow_3::HandleSpawnedFromNet);
    Rules().OnMerged.Subscribe(this, &LiveOpsEventWindow_3::HandleMerged);
    Rules().OnCellChanged.Subscribe(this, &LiveOpsEventWindow_3::HandleCellChanged);
    Rules().OnLevelReached.Subscribe(this, &LiveOpsEventWindow_3::HandleLevelReached);
    Rules().OnLevelRewardGranted.Subscribe(this, &LiveOpsEventWindow_3::HandleLevelRewardGranted);
    Events().OnTokenChanged.Subscribe(this, &LiveOpsEventWindow_3::HandleTokenChanged);
}

void LiveOpsEventWindow_3::UnsubscribeRules() {
    Rules().OnSpawnedFromNet.Unsubscribe(this);
    Rules().OnMerged.Unsubscribe(this);
    Rules().OnCellChanged.Unsubscribe(this);
    Rules().OnLevelReached.Unsubscribe(this);
    Rules().OnLevelRewardGranted.Unsubscribe(this);
    Events().OnTokenChanged.Unsubscribe(this, &LiveOpsEventWindow_3::HandleTokenChanged);
}

// The net.

void LiveOpsEventWindow_3::HandleNetClicked() {
    // Reset before the hold check, so the release after a hold counts as activity too.
    _idleAccumulator = 0;
    StopActiveMergeHint();
    // The release that ends a hold is no tap.
    if (_netLongPressRepeater && _netLongPressRepeater->DidRepeat()) return;
    TryRequestNetSpawn(true);
}

void LiveOpsEventWindow_3::HandleNetRepeatTick() {
    _idleAccumulator = 0;
    StopActiveMergeHint();
    // Without feedback, because a held button would otherwise raise the same message at each tick.
    TryRequestNetSpawn(false);
}

// The token is checked first, so with no token and a full board the tooltip appears and not the
// toast. SpawnFromNet checks both again, along with participation, and a refusal there shows
// nothing.
bool LiveOpsEventWindow_3::TryRequestNetSpawn(bool showFailureFeedback) {
    if (Events().GetTokenAmount(EventIndex()) <= 0) {
        if (showFailureFeedback) ShowCollectTokenTooltip();
        return false;
    }
    if (!Rules().HasEmptyCell()) {
        if (showFailureFeedback) ShowBoardFullToast();
        return false;
    }
    return Rules().SpawnFromNet().has_value();
}

void LiveOpsEventWindow_3::ShowCollectTokenTooltip() {
    if (!UIManager::HasInstance() || !_netButton) return;
    std::string message = Localize(CollectTokenGuideTerm);
    if (message.empty()) return;
    ShowTooltipAsync(std::move(message), UIRect::ScreenCenterOf(_netButton->Object()), _collectTokenTooltipPivot)
        .Forget();
}

void LiveOpsEventWindow_3::ShowBoardFullToast() {
    ShowToast(Localize(BoardFullTerm), *this);
}

void LiveOpsEventWindow_3::ShowToast(std::string message, ObjectRef about) {
    // A term that yields no text shows no toast at all.
    if (message.empty()) return;
    SystemMessageWindow::ShowMessageAsync(std::move(message), Colors::White, ToastDurationSeconds, true, {}, about)
        .Forget();
}

// The rules' events.

void LiveOpsEventWindow_3::HandleTokenChanged(int eventIndex) {
    // The frame's event carries an index, and token changes of other events are ignored.
    if (eventIndex == EventIndex()) RefreshTokenAmount();
}

void LiveOpsEventWindow_3::HandleSpawnedFromNet(int cellIndex) {
    // Nothing is entered without a board, as no flight would then take the cell out again.
    if (!_board) return;
    // The cell change that follows leaves this cell alone until its fish lands.
    _flyingNetCells.insert(cellIndex);
    PlayNetSpawnFlyAsync(cellIndex).Forget();
}

// The event names only the cell, so the level is read from the save, which the rules have already
// changed. Level 0 removes the fish; otherwise EnsureFishAt updates or creates it without a punch.
// A merge from cell 3 into cell 4 thus arrives as a removal at 3 and a new level at 4, before
// HandleMerged adds the effects.
void LiveOpsEventWindow_3::HandleCellChanged(int cellIndex) {
    _idleAccumulator = 0;
    StopActiveMergeHint();
    if (_flyingNetCells.contains(cellIndex) || !_board) return;
    const auto progress = ResolveProgress();
    if (!progress) return;
    if (const int level = progress->GetCell(cellIndex); level < 1) {
        _board->RemoveFishAt(cellIndex, true);
    } else {
        _board->EnsureFishAt(cellIndex, level, false);
    }
}

void LiveOpsEventWindow_3::HandleMerged(int fromIndex, int toIndex, int mergedLevel) {
    PlaySfx(MergeSfxKey);
    if (_board) _board->ApplyMerge(fromIndex, toIndex, mergedLevel);
    // Kept for HandleLevelReached, which the rules may raise next and which is told only the
    // level.
    _lastMergedToIndex = toIndex;
    RefreshStageSlider(true);
}

// The particle plays for each new highest level, the extra sound only from FirstRewardLevel on.
void LiveOpsEventWindow_3::HandleLevelReached(int level) {
    PlayMergeParticleAt(_lastMergedToIndex);
    if (level >= FishMergeEventLogic::FirstRewardLevel) PlaySfx(MergeNextLevelSfxKey);
}

void LiveOpsEventWindow_3::HandleLevelRewardGranted(int level, const GameItem& reward) {
    FlyReward(reward, ResolveRewardFlyOriginScreenPosition(level));
    // The rules marked the level as claimed before raising this, so its cell is drawn as acquired.
    RefreshRewardCells();
    RefreshStageSlider(true);
    // At the final level this still finds the event open and would leave the net button showing,
    // so the override below has to come after it.
    RefreshCompleteTxt();
    if (level >= FishMergeEventLogic::FinalLevel) {
        // The rules mark the event completed only once this returns.
        ApplyCompletionVisualsImmediate();
        PlayCompleteParticle();
    }
    // The aquarium changes its skin only when this flight lands.
    PlayFishToAquariumFlyAsync(level).Forget();
}

// Drops.

void LiveOpsEventWindow_3::HandleDragStarted(int /*cellIndex*/) {
    _idleAccumulator = 0;
    // Holds the idle timer still until EndDrop, which the handlers for a cancelled drag, a merge,
    // a move and a swap all call.
    _isDragInProgress = true;
    StopActiveMergeHint();
}

void LiveOpsEventWindow_3::HandleDragCancelled(int /*cellIndex*/) {
    EndDrop();
}

// Runs before the rules are asked, so the drag is closed whether they accept or refuse, and the
// idle time starts again from zero.
void LiveOpsEventWindow_3::EndDrop() {
    _isDragInProgress = false;
    _idleAccumulator = 0;
    StopActiveMergeHint();
}

void LiveOpsEventWindow_3::HandleMergeRequested(int fromIndex, int toIndex) {
    EndDrop();
    // The rules redraw both cells and the merge as they go.
    if (!Rules().TryMerge(fromIndex, toIndex)) SnapBoardToOriginal(fromIndex);
}

void LiveOpsEventWindow_3::HandleMoveRequested(int fromIndex, int toIndex) {
    EndDrop();
    // A cell with a net fish in flight looks empty on the board, so a drop there comes as a move.
    // The save already holds level 1 in it, TryMove refuses, and the dropped fish slides back.
    if (!Rules().TryMove(fromIndex, toIndex)) return SnapBoardToOriginal(fromIndex);
    if (_board) _board->ApplyMove(fromIndex, toIndex, true);
}

void LiveOpsEventWindow_3::HandleSwapRequested(int fromIndex, int toIndex) {
    EndDrop();
    // An accepted swap raises no event, so the board has to be changed here or both fish would
    // keep their old cells.
    if (!Rules().TrySwap(fromIndex, toIndex)) return SnapBoardToOriginal(fromIndex);
    if (_board) _board->ApplySwap(fromIndex, toIndex, true);
}

void LiveOpsEventWindow_3::SnapBoardToOriginal(int fromIndex) {
    if (!_board) return;
    // The fish is still found under its old cell, because the board changes no entry before the
    // rules agree.
    if (const auto fish = _board->GetFishAt(fromIndex)) _board->SnapFishToOriginalCell(*fish);
}

void LiveOpsEventWindow_3::NotifyUserInteraction() {
    _idleAccumulator = 0;
    StopActiveMergeHint();
}

// What the window shows.

std::shared_ptr<FishMergeSaveRecord> LiveOpsEventWindow_3::ResolveProgress() const {
    return Events().FindProgress<FishMergeSaveRecord>(EventIndex());
}

// Takes the larger of the recorded level and the highest on the board, so a record of 5 stands
// even when only fish of level 2 are left. Without a save it is 0.
int LiveOpsEventWindow_3::HighestLevel() const {
    const auto progress = ResolveProgress();
    return progress ? std::max(progress->MaxLevelReached, progress->GetMaxLevelOnBoard()) : 0;
}

void LiveOpsEventWindow_3::RefreshTokenAmount() {
    if (_tokenAmountText) _tokenAmountText->SetText(std::to_string(Events().GetTokenAmount(EventIndex())));
}

void LiveOpsEventWindow_3::RefreshCompleteTxt() {
    const bool isCompleted = IsEventCompleted();
    if (_completeTxt) _completeTxt->SetActive(isCompleted);
    if (_netButton) _netButton->Object().SetActive(!isCompleted);
}

// Shows the finished state without asking IsEventCompleted, for the moment when the last reward is
// paid but the event is not yet marked.
void LiveOpsEventWindow_3::ApplyCompletionVisualsImmediate() {
    if (_completeTxt) _completeTxt->SetActive(true);
    if (_netButton) _netButton->Object().SetActive(false);
}

void LiveOpsEventWindow_3::RefreshRewardCells() {
    const auto progress = ResolveProgress();
    // The last reward needs a pass of its own, since it depends on all the rows. With rewards at
    // indexes 0, 1 and 3, index 3 is the one marked as last.
    int lastRewarded = -1;
    for (int index = 0; index < std::ssize(_rewardCells); ++index) {
        const FishMergeLevelData* row = Rules().FindLevelData(index + FishMergeEventLogic::FirstRewardLevel);
        if (row && row->HasReward()) lastRewarded = index;
    }
    for (int index = 0; index < std::ssize(_rewardCells); ++index) {
        const auto& cell = _rewardCells[index];
        if (!cell) continue;
        const int level = index + FishMergeEventLogic::FirstRewardLevel;
        const FishMergeLevelData* row = Rules().FindLevelData(level);
        // A level without a reward hides its cell. The others do not move up, because the index
        // fixes the level.
        if (!row || !row->HasReward()) {
            cell->Object().SetActive(false);
            continue;
        }
        cell->Object().SetActive(true);
        cell->Bind(level, row->Reward(), {});
        cell->SetAcquired(progress && progress->IsLevelClaimed(level), false);
        cell->SetLastReward(index == lastRewarded);
    }
}

void LiveOpsEventWindow_3::RefreshStageSlider(bool animate) {
    const int level = HighestLevel();
    // The bar runs from level 4 to level 8: level 4 and below give 0, level 6 gives (6 - 4) / 4 =
    // 0.5, and level 8 gives 1. The float divisor keeps the fraction.
    const float value = level > 0 ? std::clamp((level - 4) / 4.f, 0.f, 1.f) : 0.f;
    ShowStageTrack(_stageSlider, value, animate);
}

// The aquarium.

int LiveOpsEventWindow_3::GetAquariumFishCount() const {
    const int level = HighestLevel();
    if (level < FishMergeEventLogic::FirstRewardLevel) return 0;
    // Between the two limits the count is the level minus 3, so a highest level of 6 within them
    // gives 3 fish. From the final level on it stays at 5.
    return level >= FishMergeEventLogic::FinalLevel ? 5 : level - 3;
}

std::string LiveOpsEventWindow_3::AquariumSkinName() const {
    if (_aquariumSkinNames.empty()) return {};
    // The fish count serves as the index, held within the list: with four names a count of 5 takes
    // the last one, and 0 takes the first.
    return _aquariumSkinNames[std::clamp(GetAquariumFishCount(), 0, static_cast<int>(_aquariumSkinNames.size()) - 1)];
}

// An earlier showing may have left the skeleton in the middle of a movement, so it returns to its
// setup pose before the idle loop starts. The skin then follows from the saved level, without a
// flight.
void LiveOpsEventWindow_3::ApplyInitialAquariumAnimation() {
    if (!_aquariumSkeleton || !_aquariumSkeleton->Skeleton() || !_aquariumSkeleton->State()) return;
    _aquariumSkeleton->Skeleton()->SetToSetupPose();
    _aquariumSkeleton->State()->SetAnimation(_behaviorTrack, _aquariumIdleAnim, true);
    ApplyAquariumSkin(GetAquariumFishCount());
}

void LiveOpsEventWindow_3::ApplyAquariumSkin(int fishCount) {
    if (!_aquariumSkeleton || !_aquariumSkeleton->Skeleton() || _aquariumSkinNames.empty()) return;
    const std::string& name =
        _aquariumSkinNames[std::clamp(fishCount, 0, static_cast<int>(_aquariumSkinNames.size()) - 1)];
    if (name.empty()) return;
    _aquariumSkeleton->Skeleton()->SetSkin(std::string_view(name));
    // Advancing by no time brings the new skin into view without moving the animation on.
    _aquariumSkeleton->Advance(0);
}

void LiveOpsEventWindow_3::PlayCompleteParticle() {
    if (!_completeParticle) return;
    // Cleared first, so a new burst starts afresh instead of joining the remains of the last one.
    _completeParticle->Stop(ParticleStop::EmittingAndClear);
    _completeParticle->Play();
}

void LiveOpsEventWindow_3::PlayMergeParticleAt(int cellIndex) {
    if (!_mergeParticle || !_board) return;
    const auto rect = _board->GetCellRect(cellIndex);
    // An index without a built cell plays nothing.
    if (!rect) return;
    if (_mergeParticleAnchor) _mergeParticleAnchor->SetPosition(Vec2(rect->Object().Position()));
    _mergeParticle->Stop(ParticleStop::EmittingAndClear);
    _mergeParticle->Play();
}

// The window may be hidden or destroyed during the wait, so a handle is taken beforehand and both
// cases are checked before the board is filled.
Task<> LiveOpsEventWindow_3::RebuildBoardNextFrameAsync() {
    const Handle<LiveOpsEventWindow_3> self(this);
    co_await NextFrame();
    if (self && self->IsVisible() && self->_board) self->_board->RebuildFromLogic(self->EventIndex());
}

// Flights. They are not cancelled by hiding, so after each wait they look for the window first.

SpriteRef LiveOpsEventWindow_3::ResolveLvOneFishSprite() {
    return FishMergeBoard::ResolveFishSprite(1);
}

// Flies a copy of the small fish from the net to its cell, then has the board create the real one.
// The landing follows at once if a piece for the flight is missing, otherwise after the duration,
// even when no image could be made. Without it the cell would stay in _flyingNetCells and
// HandleCellChanged would go on ignoring it.
Task<> LiveOpsEventWindow_3::PlayNetSpawnFlyAsync(int cellIndex) {
    const Handle<LiveOpsEventWindow_3> self(this);
    const Handle<UIRect> cellRect = _board ? _board->GetCellRect(cellIndex) : nullptr;
    // Captures the handle and not the window itself, which may be gone by the time this runs.
    const auto land = [self, cellIndex] {
        if (!self) return;
        self->_flyingNetCells.erase(cellIndex);
        // A hidden window shows the fish from the save at its next showing.
        if (!self->IsVisible()) return;
        PlaySfx(CreateSfxKey);
        if (self->_board) self->_board->EnsureFishAt(cellIndex, 1, true);
    };
    if (!_netFlyFishTemplate || !_netFlyFishRoot || !_netButton || !cellRect) co_return land();

    const auto image = _netFlyFishTemplate->Instantiate<Image>(_netFlyFishRoot);
    FlyingCopy flying(image, _netFlyFishRoot);
    if (image) {
        // The copy must not catch taps meant for the button or the board beneath it.
        image->SetRaycastTarget(false);
        if (const SpriteRef sprite = ResolveLvOneFishSprite()) image->SetSprite(sprite);
        flying.PlaceAt(UIRect::ScreenCenterOf(_netButton->Object()));
        flying.MoveTo(UIRect::ScreenCenterOf(cellRect->Object()), _netFlyDuration, _netFlyEase);
    }
    // The wait lasts as long as the flight, so the board's own fish appears as the copy arrives.
    co_await DelayUnscaled(_netFlyDuration);
    land();
}

Vec2 LiveOpsEventWindow_3::ResolveRewardFlyOriginScreenPosition(int level) const {
    // FirstRewardLevel belongs to cell 0, the same mapping as in RefreshRewardCells.
    const int index = level - FishMergeEventLogic::FirstRewardLevel;
    return UIRect::ScreenCenterOf(index >= 0 && index < std::ssize(_rewardCells) ? _rewardCells[index].Get() : nullptr);
}

// Sends a copy of the level's picture to the aquarium and changes the skin when it arrives.
// Without a picture, an aquarium or a root to fly in, the skin changes at once.
Task<> LiveOpsEventWindow_3::PlayFishToAquariumFlyAsync(int level) {
    const Handle<LiveOpsEventWindow_3> self(this);
    const int index = level - FishMergeEventLogic::FirstRewardLevel;
    const bool hasSource =
        index >= 0 && index < std::ssize(_flyToAquariumFishImages) && _flyToAquariumFishImages[index];
    if (!hasSource || !_aquariumSkeleton || !_netFlyFishRoot) co_return ApplyAquariumSkin(GetAquariumFishCount());

    const Handle<Image> source = _flyToAquariumFishImages[index];
    FlyingCopy flying(source->Object().Clone(_netFlyFishRoot->Object()), _netFlyFishRoot);
    if (flying.Object()) {
        if (const auto image = flying.Object()->GetComponent<Image>()) image->SetRaycastTarget(false);
        flying.PlaceAt(UIRect::ScreenCenterOf(source->Object()));
        flying.MoveTo(UIRect::ScreenCenterOf(_aquariumSkeleton->Object()), _fishToAquariumFlyDuration,
                      _fishToAquariumFlyEase);
    }
    co_await DelayUnscaled(_fishToAquariumFlyDuration);
    // The count is read at the landing and not taken from this flight's level, so when two flights
    // overlap the aquarium shows the highest level reached by then.
    if (self) self->ApplyAquariumSkin(self->GetAquariumFishCount());
}

// The idle hint.

void LiveOpsEventWindow_3::ResetIdleAndHintState() {
    _idleAccumulator = 0;
    _isDragInProgress = false;
    _hasActiveHint = false;
    _hintFromIndex = _hintToIndex = -1;
}

void LiveOpsEventWindow_3::TickMergeHintIdle() {
    if (_isDragInProgress) return;
    _idleAccumulator += Time::UnscaledDelta();
    // A failed start does not reset the timer, so once the idle time is over the search is
    // repeated with each update until a pair can be shown.
    if (!_hasActiveHint && _idleAccumulator >= _mergeHintIdleSeconds) TryStartMergeHint();
}

void LiveOpsEventWindow_3::TryStartMergeHint() {
    if (!_board) return;
    const auto pair = Rules().TryFindMergeableAdjacentPair();
    if (!pair) return;
    const auto [a, b] = *pair;
    // The save already holds a flying fish, but the board is still waiting for it and has nothing
    // to swing.
    if (_flyingNetCells.contains(a) || _flyingNetCells.contains(b)) return;
    if (!_board->TryStartMergeHint(a, b, _mergeHintOffset, _mergeHintDuration)) return;
    // Set only after the board has accepted, so the flag always comes with a pair that
    // StopActiveMergeHint can stop.
    _hasActiveHint = true;
    _hintFromIndex = a;
    _hintToIndex = b;
}

// Stopping puts both fish back on their base positions, so the handlers call this before cells are
// redrawn.
void LiveOpsEventWindow_3::StopActiveMergeHint() {
    if (!_hasActiveHint) return;
    if (_board) _board->StopMergeHint(_hintFromIndex, _hintToIndex);
    _hasActiveHint = false;
    _hintFromIndex = _hintToIndex = -1;
}

}  // namespace qm
