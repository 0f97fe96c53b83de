/*
 * Runs the pinball event's game tab: it loads the board scene, turns taps into shots, reports
 * landings and bumper touches to the rules and plays their effects. A shot's outlet is known when
 * its ball is made, so the rules hold it as pending and can pay it before the ball lands. Two sets
 * of shot ids, those in flight and those already settled, keep a landing from paying twice. The
 * tab also plays the roll-over of the shell's milestone track when a cycle is completed, and while
 * that plays it leaves the gauge alone.
 */
#include "events/pinball/windows/SummerPinballGameTab.h"

#include <fmt/format.h>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/async/Combinators.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SummerPinballData.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/pinball/scene/SummerPinballGameBoard.h"
#include "events/pinball/scene/SummerPinballSceneController.h"
#include "events/seasonal/windows/SeasonalEventCells.h"
#include "events/seasonal/windows/SeasonalEventShell.h"
#include "logic/GameLogic.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(SummerPinballGameTab);

// References bound as Optional may stay empty, so the code that uses them has to test them first.
void SummerPinballGameTab::Bind(Fields& fields) {
    fields.Optional("_boardViewport", _boardViewport);
    fields.Optional("_windowBackdrop", _windowBackdrop);
    fields.Optional("_fireButton", _fireButton);
    fields.Optional("_beachBallCountText", _beachBallCountText);
    fields.Value("_collectBeachBallTooltipPivot", _collectBeachBallTooltipPivot);
    fields.Optional("_collectBeachBallTooltipAnchor", _collectBeachBallTooltipAnchor);
    fields.Value("_outletLandPunchScale", _outletLandPunchScale);
    fields.Value("_jackpotOutletLandPunchScale", _jackpotOutletLandPunchScale);
    fields.Value("_outletLandPunchDuration", _outletLandPunchDuration);
    fields.Value("_outletCollectIconCount", _outletCollectIconCount);
    fields.Value("_outletCollectSpeedMultiplier", _outletCollectSpeedMultiplier);
    fields.Value("_bumperHitTextColor", _bumperHitTextColor);
    fields.Value("_cycleCompleteHoldSeconds", _cycleCompleteHoldSeconds);
    fields.Value("_cycleCompletePunchScale", _cycleCompletePunchScale);
    fields.Value("_cycleCompletePunchDuration", _cycleCompletePunchDuration);
    fields.Value("_cycleCompleteFlashColor", _cycleCompleteFlashColor);
    fields.Value("_cycleResetSweepSeconds", _cycleResetSweepSeconds);
    fields.Value("_cycleResetCellIntervalSeconds", _cycleResetCellIntervalSeconds);
    fields.Value("_cycleResetCellPunchScale", _cycleResetCellPunchScale);
    fields.Value("_cycleResetCellPunchDuration", _cycleResetCellPunchDuration);
}

SummerPinballEventLogic& SummerPinballGameTab::Rules() {
    return GameLogic::SummerPinball();
}

bool SummerPinballGameTab::IsWindowVisible() const {
    return IsAttached() && Shell().IsVisible();
}

// The window's life.

void SummerPinballGameTab::OnWindowShow() {
    if (_fireButton) _fireButton->OnClick.Subscribe(this, &SummerPinballGameTab::HandleFireClicked);
    SubscribeRules();
    // A ball that flew when the app last went away was never seen to land.
    SettlePendingShotsSilently();
}

void SummerPinballGameTab::OnWindowShown() {
    RefreshBeachBallCount();
    LoadSceneAsync().Forget();
}

// Settles while the rules' events are still subscribed; the subscriptions and the scene go later,
// in OnWindowHidden.
void SummerPinballGameTab::OnWindowHide() {
    StopCycleRolloverEffect();
    SettlePendingShotsSilently();
}

void SummerPinballGameTab::OnWindowHidden() {
    if (_fireButton) _fireButton->OnClick.Unsubscribe(this);
    UnsubscribeRules();
    UnloadScene();
}

// Repeats the teardown for a window that is destroyed without having been hidden first.
void SummerPinballGameTab::OnWindowDestroy() {
    StopCycleRolloverEffect();
    UnsubscribeRules();
    UnloadScene();
}

// Acts only on the way into a pause, so shots in flight are paid even if the app never comes back.
void SummerPinballGameTab::OnApplicationPause(bool paused) {
    // The balls fly on behind the pause; their landings then pay nothing more.
    if (paused && IsWindowVisible()) SettlePendingShotsSilently();
}

void SummerPinballGameTab::Enter() {
    SetBoardShown(true);
}

// The backdrop is the opposite of the board: it stays on while there is no scene controller, so
// the tab is not left empty during loading or after a failed load.
void SummerPinballGameTab::SetBoardShown(bool shown) {
    const bool showsBoard = shown && _sceneController;
    if (_sceneController) _sceneController->SetBoardVisible(showsBoard);
    SetActive(_windowBackdrop, !showsBoard);
}

void SummerPinballGameTab::Exit() {
    // Before the board hides, which takes its balls with it.
    SettlePendingShotsSilently();
    SetBoardShown(false);
    // Safe to forget only after the settling above, which copies the ids in flight into the
    // settled set; with the balls gone, no landing will ask for either.
    _inFlightShotIds.clear();
    _settledInFlightShotIds.clear();
}

void SummerPinballGameTab::OnHudRefreshed() {
    RefreshBeachBallCount();
}

// Unsubscribes first, so calling it twice does not make each rules event run its handler twice.
void SummerPinballGameTab::SubscribeRules() {
    UnsubscribeRules();
    Rules().OnShotFired.Subscribe(this, &SummerPinballGameTab::HandleShotFired);
    Rules().OnBumperHitChanged.Subscribe(this, &SummerPinballGameTab::HandleBumperHitChanged);
    Rules().OnBumperRewardGranted.Subscribe(this, &SummerPinballGameTab::HandleBumperRewardGranted);
}

void SummerPinballGameTab::UnsubscribeRules() {
    Rules().OnShotFired.Unsubscribe(this);
    Rules().OnBumperHitChanged.Unsubscribe(this);
    Rules().OnBumperRewardGranted.Unsubscribe(this);
}

// The scene.

Task<> SummerPinballGameTab::LoadSceneAsync() {
    if (_scene.IsShowing()) co_return;
    // A board that lands after the window has gone, or after it has gone and come back, is none of this showing's.
    const std::optional<Handle<Scene>> scene = co_await _scene.LoadAsync();
    // Two different outcomes: an empty optional means that the load no longer concerns this
    // showing and ends quietly, while a null scene inside it is a failed load and is logged.
    if (!scene) co_return;
    if (!*scene) {
        Log::Error("[LiveOpsEventWindow_5] 보드 씬을 로드할 수 없다. 발사가 동작하지 않는다.");
        co_return;
    }
    // Inactive objects are searched too, so the controller is found even if the scene arrives with
    // it switched off.
    _sceneController = (*scene)->FindComponent<SummerPinballSceneController>(Inactive::Include);
    if (!_sceneController) {
        Log::Error("[LiveOpsEventWindow_5] 씬에서 SummerPinballSceneController를 찾을 수 없다.");
        co_return;
    }
    if (!_boardViewport) {
        Log::Error(
            "[LiveOpsEventWindow_5] _boardViewport가 배선되지 않았다. "
            "보드가 화면 가용 영역이 아니라 화면 전체 기준으로 맞춰져 HUD·마일스톤과 겹칠 수 있다.");
    }
    _sceneController->OnOutletResolved.Subscribe(this, &SummerPinballGameTab::HandleOutletResolved);
    _sceneController->OnBumperHit.Subscribe(this, &SummerPinballGameTab::HandleBumperHit);
    _sceneController->Setup(_boardViewport);
    // The player may have changed tabs during the load, so the current tab decides whether the
    // board shows.
    SetBoardShown(Shell().CurrentTab() == SeasonalEventTab::Game);
    // A new scene knows nothing of earlier touches; the gauges are filled from the counts that the
    // rules keep.
    RefreshBumperGauge();
}

void SummerPinballGameTab::UnloadScene() {
    SetActive(_windowBackdrop, true);
    // Listeners come off and the pointer is cleared before the scene is unloaded. The other
    // methods test this pointer, so a late call then does nothing.
    if (_sceneController) {
        _sceneController->OnOutletResolved.Unsubscribe(this);
        _sceneController->OnBumperHit.Unsubscribe(this);
        _sceneController->Cleanup();
        _sceneController = nullptr;
    }
    _inFlightShotIds.clear();
    _settledInFlightShotIds.clear();
    _scene.Unload();
}

// Shots and landings.

void SummerPinballGameTab::HandleFireClicked() {
    // A board that cannot make a ball takes the tap as one before it is ready, and spends nothing.
    if (!_sceneController || !_sceneController->CanSpawn()) {
        Log::Warning("[LiveOpsEventWindow_5] 보드 씬이 아직 준비되지 않아 발사를 무시한다.");
        return;
    }
    // This is the step that spends a beach ball, so it comes after the CanSpawn test. No shot id
    // means that the rules refused the shot, and the player gets the tooltip instead.
    const std::optional<int> shotId = Rules().TryShoot();
    if (!shotId) {
        ShowCollectBeachBallTooltip();
        return;
    }
    const std::optional<int> outlet = _sceneController->TrySpawnBall(*shotId);
    if (!outlet) {
        Log::Error("[LiveOpsEventWindow_5] 비치볼을 소모했으나 공 생성에 실패했다(shotId={}).", *shotId);
        return;
    }
    // Both records are needed: the id in flight lets a settlement mark the ball as paid, and the
    // pending shot tells the rules which outlet to pay if the landing is never seen.
    _inFlightShotIds.insert(*shotId);
    Rules().RegisterPendingShot(*shotId, *outlet);
}

// The tooltip points at its own anchor if one is wired and at the fire button otherwise. A missing
// translation shows nothing rather than an empty bubble.
void SummerPinballGameTab::ShowCollectBeachBallTooltip() {
    if (!UIManager::HasInstance() || !_fireButton || !IsAttached()) return;
    std::string text = Localize(CollectBeachBallGuideTerm);
    if (text.empty()) return;
    const Component* anchor = _fireButton.Get();
    if (_collectBeachBallTooltipAnchor) anchor = _collectBeachBallTooltipAnchor.Get();
    Shell().ShowTooltipAsync(std::move(text), UIRect::ScreenCenterOf(anchor), _collectBeachBallTooltipPivot).Forget();
}

// The erase from the settled set is both test and clean-up, since it returns how many ids it
// removed. If shot 7 was settled during a pause, it returns 1 and nothing is registered; for a
// shot that was not settled it returns 0 and the rules pay it now.
void SummerPinballGameTab::HandleOutletResolved(int shotId, int outletIndex) {
    _inFlightShotIds.erase(shotId);
    // Paid already when it was settled; only its effects are left to play.
    if (!_settledInFlightShotIds.erase(shotId)) Rules().RegisterOutletResult(shotId, outletIndex);
    PlayOutletLandEffect(outletIndex);
}

// The highest payout in the table marks the jackpot, so outlets that tie for it all count as
// jackpots. An empty table gives 0.
int SummerPinballGameTab::GetMaxOutletSeasonTokenAmount() {
    int most = 0;
    for (const auto& [index, row] : GameDataContainer::SummerPinballOutletsByIndex()) {
        most = std::max(most, row.SeasonTokenAmount);
    }
    return most;
}

void SummerPinballGameTab::PlayOutletLandEffect(int outletIndex) {
    if (!_sceneController) return;
    const SummerPinballOutletData* row = GameDataContainer::SummerPinballOutletsByIndex().Find(outletIndex);
    // An outlet that pays nothing plays no effect. This also keeps a table of zeros from making
    // every outlet a jackpot, since 0 >= 0 would hold.
    if (!row || row->SeasonTokenAmount < 1) return;
    const bool isJackpot = row->SeasonTokenAmount >= GetMaxOutletSeasonTokenAmount();
    _sceneController->PlayOutletLandPop(outletIndex, isJackpot ? _jackpotOutletLandPunchScale : _outletLandPunchScale,
                                        _outletLandPunchDuration);
    PlayOutletCollectIcon(outletIndex, row->SeasonTokenAmount);
    if (!isJackpot) return;
    PlaySfx(JackpotSfxKey);
    Shell().PlayCelebrationConfetti();
}

void SummerPinballGameTab::PlayOutletCollectIcon(int outletIndex, int seasonTokenAmount) {
    // An icon count of zero or less switches the flying icons off; the pop, sound and confetti do
    // not depend on it.
    if (_outletCollectIconCount <= 0 || !CollectEffectManager::HasInstance() || !_sceneController) return;
    const auto start = _sceneController->TryGetOutletScreenPosition(outletIndex);
    if (!start) return;
    CollectEffectManager::Instance()->PlayCollectEffect(
        {GameItemType::LiveOpsSeasonToken, seasonTokenAmount, SummerPinballEventLogic::EventIndex}, *start,
        {.MaxSpawnCountOverride = _outletCollectIconCount, .SpeedMultiplier = _outletCollectSpeedMultiplier});
}

void SummerPinballGameTab::HandleBumperHit(int bumperIndex) {
    // -1 matches no bumper, so a mark left by an earlier touch cannot hide this one's "+1". The
    // test below relies on HandleBumperRewardGranted setting the mark during the RegisterBumperHit
    // call.
    _lastBumperRewardIndex = -1;
    Rules().RegisterBumperHit(bumperIndex);
    // The touch that earns the ticket shows the ticket instead of "+1".
    if (_lastBumperRewardIndex != bumperIndex) {
        PlayBumperHitFloatUpText(bumperIndex);
    } else {
        _lastBumperRewardIndex = -1;
    }
}

void SummerPinballGameTab::PlayBumperHitFloatUpText(int bumperIndex) {
    if (!CollectEffectManager::HasInstance() || !_sceneController) return;
    const auto start = _sceneController->TryGetBumperScreenPosition(bumperIndex);
    if (!start) return;
    CollectEffectManager::Instance()->PlayFloatUpText(fmt::format("<color=#{}>+1</color>", _bumperHitTextColor.ToHex()),
                                                      *start);
}

void SummerPinballGameTab::HandleBumperRewardGranted(int bumperIndex, const GameItem& reward) {
    // Set before the amount is checked, so a granted reward of zero still replaces the "+1",
    // though it plays no sound or icon.
    _lastBumperRewardIndex = bumperIndex;
    if (reward.Amount < 1) return;
    PlaySfx(BumperRewardSfxKey);
    if (!CollectEffectManager::HasInstance()) return;
    std::optional<Vec2> start;
    if (_sceneController) start = _sceneController->TryGetBumperScreenPosition(bumperIndex);
    // Without a board position the reward still flies, from the middle of the screen.
    CollectEffectManager::Instance()->PlayCollectEffect(reward, start.value_or(Screen::Center()));
}

void SummerPinballGameTab::HandleBumperHitChanged(int bumperIndex, int hitCount) {
    if (_sceneController) {
        _sceneController->SetBumperGauge(bumperIndex, hitCount, SummerPinballEventLogic::BumperRewardHitCount);
    }
}

void SummerPinballGameTab::RefreshBumperGauge() {
    if (!_sceneController) return;
    for (int bumper = 0; bumper < _sceneController->BumperCount(); ++bumper) {
        _sceneController->SetBumperGauge(bumper, Rules().GetBumperHitCount(bumper),
                                         SummerPinballEventLogic::BumperRewardHitCount);
    }
}

void SummerPinballGameTab::RefreshBeachBallCount() {
    if (_beachBallCountText) _beachBallCountText->SetText(fmt::format("{}", Rules().GetBeachBallCount()));
}

// The shot total is ignored; the ball count and the gauge are read afresh from their owners.
void SummerPinballGameTab::HandleShotFired(int /*cumulativeShots*/) {
    RefreshBeachBallCount();
    if (!IsAttached()) return;
    // A roll-over still playing gives way to the new count at once, and its cells to the new cycle's.
    if (StopCycleRolloverEffect()) Shell().RefreshMilestones();
    RefreshShotProgress();
}

// During a roll-over the slider belongs to the sequence, and a refresh here would fight its sweep.
// The sequence refreshes the milestones itself when it completes.
void SummerPinballGameTab::RefreshShotProgress() {
    if (!_isCycleRolloverPlaying && IsAttached()) Shell().RefreshMilestoneGauge();
}

// Called on show, hide, exit and pause. The ids stay in flight, because after a pause the balls
// still land and HandleOutletResolved removes them then. Inserting the same ids twice changes
// nothing, so repeated calls are fine.
void SummerPinballGameTab::SettlePendingShotsSilently() {
    // Whatever is in flight now is paid here; its landing later must not pay again.
    _settledInFlightShotIds.insert(_inFlightShotIds.begin(), _inFlightShotIds.end());
    // The HUD is refreshed only when the settlement returns more than zero.
    if (Rules().SettlePendingShots() > 0 && IsAttached()) Shell().RefreshHud();
}

// The roll-over.

bool SummerPinballGameTab::TryPresentCycleReset() {
    // False tells the caller that nothing was presented here. The slider has to be tested at this
    // point because PlayCycleRolloverEffect uses it without a test of its own.
    if (!IsWindowVisible() || !Object().IsActive() || !Shell().MilestoneProgressSlider()) return false;
    PlayCycleRolloverEffect();
    RefreshBumperGauge();
    return true;
}

// Finds the fill by its object name, so renaming "Fill" under the slider would cost the roll-over
// its colour flash, though the rest would still play.
Handle<Graphic> SummerPinballGameTab::ResolveShotProgressFillGraphic() const {
    const Handle<Slider> slider = Shell().MilestoneProgressSlider();
    if (!slider) return nullptr;
    for (const auto& rect : slider->Object().GetComponentsInChildren<UIRect>(Inactive::Include)) {
        if (rect->Object().Name() == "Fill") return rect->GetComponent<Graphic>();
    }
    return nullptr;
}

// Plays in this order: the full track punches and flashes, holds, then sweeps back to empty while
// the cells pop one after another. It runs on unscaled time, so a changed game speed does not
// affect it.
void SummerPinballGameTab::PlayCycleRolloverEffect() {
    // Stopping first puts back the scale and colour that a running roll-over had changed. Without
    // it, the base values captured below could be taken in the middle of a punch or flash and kept
    // for good.
    StopCycleRolloverEffect();
    _isCycleRolloverPlaying = true;
    const Handle<Slider> slider = Shell().MilestoneProgressSlider();
    // The sweep works in fractions, so the range is set to 0 to 1 whatever the gauge used before,
    // and the track starts full.
    slider->SetRange(0, 1);
    slider->SetValueWithoutNotify(1);
    Shell().SetAllMilestoneCellsClaimed(true);
    Shell().PlayCelebrationConfetti();

    const Tween sequence = Tween::Sequence(Object()).SetUnscaled();
    float start = 0;
    if (_cycleCompletePunchScale > 1 && _cycleCompletePunchDuration > 0) {
        // The punch amount is added to the resting scale: a punch scale of 1.2 adds 0.2 of the
        // base. The base is kept so that an interrupted punch can be undone.
        _cycleTrackBaseScale = slider->Object().LocalScale();
        _hasCycleTrackBaseScale = true;
        sequence.Join(Tween::PunchScale(slider->Object(), _cycleTrackBaseScale * (_cycleCompletePunchScale - 1),
                                        _cycleCompletePunchDuration, 4, 0.5f));
        // Tracks when the opening effects end, because the cells' pops below are placed at
        // absolute times in the sequence.
        start = std::max(_cycleCompletePunchDuration, 0.f);
    }
    _cycleFillGraphic = ResolveShotProgressFillGraphic();
    if (_cycleFillGraphic) {
        _cycleFillBaseColor = _cycleFillGraphic->Color();
        _hasCycleFillBaseColor = true;
        // Two yoyo loops of half the duration go to the flash colour and back, so the tint ends
        // together with the punch.
        sequence.Join(Tween::Tint(_cycleFillGraphic, _cycleCompleteFlashColor, _cycleCompletePunchDuration * 0.5f)
                          .SetLoops(2, LoopType::Yoyo));
        // Needed for the case where the scale punch was skipped but the tint still plays for its
        // duration.
        start = std::max(start, _cycleCompletePunchDuration);
    }
    const float hold = std::max(_cycleCompleteHoldSeconds, 0.f);
    sequence.AppendInterval(hold);
    if (_cycleResetSweepSeconds > 0) {
        sequence.Append(
            Tween::Property(slider, &Slider::Value, &Slider::SetValueWithoutNotify, 0.f, _cycleResetSweepSeconds)
                .SetEase(Easing::InOutQuad));
    } else {
        // With no sweep time the track empties in a single step. The handle is tested because the
        // slider may be gone by the time the callback runs.
        sequence.AppendCallback([slider] {
            if (slider) slider->SetValueWithoutNotify(0);
        });
    }
    const auto cells = Shell().MilestoneCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) continue;
        // The first cell pops as the sweep starts and the others follow at the interval. With a
        // punch of 0.4, a hold of 0.5 and an interval of 0.05 seconds, the cell at index 3 pops at
        // 0.4 + 0.5 + 0.15 = 1.05. An empty cell is skipped but still takes up its slot.
        const float at = start + hold + std::max(_cycleResetCellIntervalSeconds, 0.f) * static_cast<float>(i);
        sequence.InsertCallback(at, [cell = cells[i], this] {
            if (cell) cell->PlayResetPop(_cycleResetCellPunchScale, _cycleResetCellPunchDuration);
        });
    }
    // The flag and the stored tween are cleared first, so a later StopCycleRolloverEffect sees
    // nothing playing. The refresh then replaces the staged full track and claimed cells with the
    // real state.
    sequence.OnComplete([this] {
        _isCycleRolloverPlaying = false;
        _cycleRolloverSequence = {};
        RestoreCycleRolloverVisuals();
        Shell().RefreshMilestones();
    });
    _cycleRolloverSequence = sequence;
}

// Tells whether a roll-over was cut short, so that HandleShotFired knows to refresh the
// milestones. Both fields are cleared before the kill, and with nothing playing no visuals are
// touched.
bool SummerPinballGameTab::StopCycleRolloverEffect() {
    const Tween sequence = std::exchange(_cycleRolloverSequence, {});
    const bool wasPlaying = std::exchange(_isCycleRolloverPlaying, false);
    sequence.Kill();
    if (wasPlaying) RestoreCycleRolloverVisuals();
    return wasPlaying;
}

// Restores only scale, colour and cell pops. The gauge's value and the cells' claimed marks stay
// as staged until Shell().RefreshMilestones(), which both the completion callback and
// HandleShotFired call afterwards.
void SummerPinballGameTab::RestoreCycleRolloverVisuals() {
    if (!IsAttached()) return;
    const Handle<Slider> slider = Shell().MilestoneProgressSlider();
    if (slider && _hasCycleTrackBaseScale) {
        // Tweens still running on the track are killed before the scale is written, or their next
        // step would overwrite it. The flag keeps a base scale that was never captured from being
        // applied.
        Tween::KillAll(slider->Object());
        slider->Object().SetLocalScale(_cycleTrackBaseScale);
    }
    if (_cycleFillGraphic && _hasCycleFillBaseColor) {
        Tween::KillAll(_cycleFillGraphic);
        _cycleFillGraphic->SetColor(_cycleFillBaseColor);
    }
    for (const auto& cell : Shell().MilestoneCells()) {
        if (cell) cell->ResetPop();
    }
}

}  // namespace qm
