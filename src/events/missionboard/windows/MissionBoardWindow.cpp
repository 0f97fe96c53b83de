/*
 * Runs a mission board window: it draws the rules' progress as tabs, mission rows, stage boxes, a
 * final reward and a bonus panel. The base class holds what does not depend on the rules, and the
 * template adds what reads and claims through Rules(). A tap asks the rules for a claim, and the
 * screen then changes through the events they raise. A claimed mission sends a reward flying, and
 * a stage clear waits until no flight is pending. Flights and waiting clears belong to one showing
 * and are emptied on show and on hide.
 */
#include "events/missionboard/windows/MissionBoardWindow.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "app/sound/SoundManager.h"
#include "core/Random.h"
#include "core/async/Combinators.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "data/savedata/events/MissionBoardProgress.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/missionboard/windows/MissionBoardCells.h"
#include "events/missionboard/windows/MissionBoardPresenter.h"
#include "logic/GameLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/GameItemCell.h"
#include "ui/cells/LiveOpsRotationRewardCellBinder.h"
#include "ui/collect/FlyingCopy.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {
namespace {

// These capacities are reserved up front to avoid early reallocation. They are not limits, and the
// lists may grow past them.
constexpr int InitialCellCapacity = 4;
constexpr int InitialFlightCapacity = 4;
constexpr int InitialStageClearCapacity = 2;
constexpr const char* StageLabelTerm = "UI/LiveOpsEvent/1/StageLabel";
constexpr const char* BonusTabTerm = "UI/LiveOpsEvent/Bonus/TabLabel";
constexpr const char* BonusDescriptionTerm = "UI/LiveOpsEvent/Bonus/Description";
constexpr const char* BonusLockedTerm = "UI/LiveOpsEvent/Bonus/Locked";
constexpr const char* BonusResetInTerm = "UI/LiveOpsEvent/Bonus/ResetIn";
constexpr const char* FinishedBonusTerm = "UI/Common/Claimed";

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

}  // namespace

// The title prefix is completed with the mission type's name and the enter prefix with a random
// number. The shortcuts are indexed by the mission type's value, so their order has to follow that
// enum, as the order of _missionIcons does.
const MissionBoardWindowSpec LiveOpsEventWindow_2::Spec{
    "UI/LiveOpsEvent/2/Mission/",
    "UI/LiveOps/2/sfx_fish_flying",
    "UI/LiveOps/2/sfx_fish_flying_end",
    "UI/LiveOps/2/sfx_enter_",
    {LiveOpsMissionShortcut::CorePlay, LiveOpsMissionShortcut::CorePlay, LiveOpsMissionShortcut::WinStreak,
     LiveOpsMissionShortcut::CatPlay}};

// Differs from the board above in its keys and in the shortcut of type 2, which leads to the
// MoleWorkshop instead of the WinStreak.
const MissionBoardWindowSpec LiveOpsEventWindow_6::Spec{
    "UI/LiveOpsEvent/6/Mission/",
    "UI/LiveOps/6/sfx_reward_flying",
    "UI/LiveOps/6/sfx_reward_flying_end",
    "UI/LiveOps/6/sfx_enter_",
    {LiveOpsMissionShortcut::CorePlay, LiveOpsMissionShortcut::CorePlay, LiveOpsMissionShortcut::MoleWorkshop,
     LiveOpsMissionShortcut::CatPlay}};

QM_COMPONENT(LiveOpsEventWindow_2);
QM_COMPONENT(LiveOpsEventWindow_6);

// What both boards share.

Seconds MissionBoardWindowBase::WholeMilliseconds(float seconds) {
    // Rounds up, so that a wait does not drop a part of a millisecond: 0.1234 seconds become
    // 123.4, then 124, and give 0.124. The product is taken in double to keep float error out of
    // the rounding as far as possible.
    return static_cast<float>(std::ceil(static_cast<double>(seconds) * 1000) / 1000);
}

void MissionBoardWindowBase::Bind(Fields& fields) {
    LiveOpsEventWindow::Bind(fields);
    fields.Optional("_completeTxt", _completeTxt);
    fields.Optional("_stageTabButtons", _stageTabButtons);
    fields.Optional("_bonusTabButton", _bonusTabButton);
    fields.Optional("_missionPanel", _missionPanel);
    fields.Optional("_bonusPanel", _bonusPanel);
    fields.Optional("_bonusDescriptionText", _bonusDescriptionText);
    fields.Optional("_bonusQuestCell", _bonusQuestCell);
    fields.Optional("_finalRewardButton", _finalRewardButton);
    fields.Value("_missionCellTemplate", _missionCellTemplate);
    fields.Optional("_missionCellRoot", _missionCellRoot);
    fields.Value("_iconLevelClear", _missionIcons[0]);
    fields.Value("_iconCatRescue", _missionIcons[1]);
    // The bear's third mission earns coins, the otters' upgrades the town.
    fields.Value("_iconCoinEarn", _missionIcons[2]);
    // The second name is read when the first left the slot empty, so a board that has both keeps
    // the coin icon. The sprites and boxes below fall back to their fish names in the same way.
    if (!_missionIcons[2]) fields.Value("_iconTileObjectUpgrade", _missionIcons[2]);
    fields.Value("_iconCatPlayAction", _missionIcons[3]);
    fields.Value("_rewardSpritesByStage", _rewardSpritesByStage);
    if (_rewardSpritesByStage.empty()) fields.Value("_fishRewardSpritesByStage", _rewardSpritesByStage);
    fields.Optional("_stageBoxes", _stageBoxes);
    if (_stageBoxes.empty()) fields.Optional("_fishBoxes", _stageBoxes);
    fields.Value("_boxPunchScale", _boxPunchScale);
    fields.Value("_boxPunchDuration", _boxPunchDuration);
    fields.Value("_flyingRewardTemplate", _flyingRewardTemplate);
    fields.Optional("_flyingRewardRoot", _flyingRewardRoot);
    fields.Value("_flyMoveDuration", _flyMoveDuration);
    fields.Value("_flyMoveEase", _flyMoveEase);
    fields.Optional("_finalRewardCell", _finalRewardCell);
    fields.Optional("_finalRewardClaimedObject", _finalRewardClaimedObject);
    fields.Optional("_presenter", _presenter);
}

// Runs before any showing: the presenter must know its window by the time OnShow is called on it.
// The final reward button stays hidden until RefreshFinalRewardArea finds the reward claimable.
void MissionBoardWindowBase::OnInitializeContent() {
    if (_finalRewardButton) {
        _finalRewardButton->OnClick.Subscribe(this, [this] { HandleFinalRewardClicked(); });
        _finalRewardButton->Object().SetActive(false);
    }
    if (_presenter) _presenter->Attach(this);
    _spawnedMissionCells.reserve(InitialCellCapacity);
    _pendingFlights.reserve(InitialFlightCapacity);
    _pendingStageCleared.reserve(InitialStageClearCapacity);
}

void MissionBoardWindowBase::OnDestroyContent() {
    if (_finalRewardButton) _finalRewardButton->OnClick.Unsubscribe(this);
}

// True means that the window is closing, and the caller has to stop there. The claim handlers ask
// this before they claim, so a window left open past its period does not claim into the next one.
bool MissionBoardWindowBase::TryCloseOnPeriodRollover() {
    if (!Events().HasPeriodRolledOver(EventIndex(), ServerTimeProvider::UtcNow())) return false;
    ClosePopAsync().Forget();
    return true;
}

// Stages count from 1 and boxes from 0. Stage 0 or a stage past the last box gives null, which
// callers have to check.
Handle<MissionBoardStageBox> MissionBoardWindowBase::ResolveStageBox(int stage) const {
    const int index = stage - 1;
    return index >= 0 && index < std::ssize(_stageBoxes) ? _stageBoxes[index] : nullptr;
}

SpriteRef MissionBoardWindowBase::ResolveStageRewardSprite(int stage) const {
    // Has to come first: with an empty list, size() - 1 would wrap around to a huge index.
    if (_rewardSpritesByStage.empty()) return nullptr;
    // A stage outside the list takes the nearest sprite. With 3 sprites, stage 2 gives index 1,
    // stage 5 gives index 4 and is clamped to 2, and stage 0 gives index 0.
    return _rewardSpritesByStage[std::clamp<size_t>(stage < 1 ? 0 : stage - 1, 0, _rewardSpritesByStage.size() - 1)];
}

SpriteRef MissionBoardWindowBase::ResolveMissionTypeIcon(int type) const {
    return type >= 0 && type < std::ssize(_missionIcons) ? _missionIcons[type] : nullptr;
}

// The key is the board's prefix followed by the type's name, and the target amount fills VALUE in
// the text. A type without a name gives an empty title instead of a lookup of the bare prefix.
std::string MissionBoardWindowBase::ResolveMissionTitle(std::string_view typeName, int targetAmount) const {
    if (typeName.empty()) return {};
    return Localize(fmt::format("{}{}", _spec->MissionTitlePrefix, typeName), {{"VALUE", targetAmount}});
}

// A layout without a mission panel hides the root of the rows instead, so switching to the bonus
// tab works in both.
void MissionBoardWindowBase::SetMissionPanelActive(bool isActive) {
    if (_missionPanel) return _missionPanel->SetActive(isActive);
    if (_missionCellRoot) _missionCellRoot->Object().SetActive(isActive);
}

void MissionBoardWindowBase::ClearMissionCells() {
    DestroyObjects(_spawnedMissionCells);
}

void MissionBoardWindowBase::KillBoxTweens() {
    for (const auto& box : _stageBoxes) {
        if (box) box->KillTweens();
    }
}

void MissionBoardWindowBase::PlayEnterSfx() const {
    PlaySfx(fmt::format("{}{}", _spec->EnterSfxPrefix, Random::Shared().Range(0, 3)));
}

// The stage tabs are switched off by hand because RefreshBonusTab updates no tab but its own.
// _displayedStage is kept. A second tap on the selected tab does nothing.
void MissionBoardWindowBase::HandleBonusTabClicked(int /*stage*/) {
    if (_isBonusTabSelected) return;
    _isBonusTabSelected = true;
    for (const auto& tab : _stageTabButtons) {
        if (tab) tab->SetSelected(false);
    }
    RefreshBonusTab();
}

// Collect effects.

void MissionBoardWindowBase::PlayStageRewardCollectEffect(int stage) {
    // The reward was paid by the rules before the window heard of the clear.
    if (!ProgressRecord()) return;
    // The item comes from the box as it was last bound, so the box has to have been refreshed in
    // this showing. This is a visual effect and grants nothing.
    if (const auto box = ResolveStageBox(stage)) FlyReward(box->Reward(), box->GetScreenPosition());
}

// Flies _finalReward, which RefreshFinalRewardArea stored when it last ran.
void MissionBoardWindowBase::PlayFinalRewardCollectEffect() {
    if (_finalRewardCell) FlyReward(_finalReward, UIRect::ScreenCenterOf(_finalRewardCell->Object()));
}

// Shortcuts.

std::optional<LiveOpsMissionShortcut> MissionBoardWindowBase::ShortcutOf(int type) const {
    // A type outside the table has no shortcut and gives nullopt.
    if (type < 0 || type >= std::ssize(_spec->Shortcuts)) return std::nullopt;
    return _spec->Shortcuts[type];
}

// Flights and stage clears.

void MissionBoardWindowBase::StartRewardFlight(Handle<MissionBoardMissionCell> cell, int stage, int slot) {
    // The id is listed before the flight is started, so a stage clear raised later in the same
    // claim already finds it pending and waits.
    const int flightId = ++_nextFlightId;
    _pendingFlights.push_back(flightId);
    FlyThenProcessPendingAsync(std::move(cell), stage, slot, flightId, EnsureSequenceToken()).Forget();
}

// Waits for one flight and then, if it was the last, plays the stage clears that queued up. With
// flights 7 and 8 in the air and a clear waiting, the landing of 7 leaves 8 in the list and ends
// here, and the landing of 8 empties it and plays the clear.
Task<> MissionBoardWindowBase::FlyThenProcessPendingAsync(Handle<MissionBoardMissionCell> cell, int stage, int slot,
                                                          int flightId, CancellationToken token) {
    if (!co_await Completes(PlayRewardFlyAsync(std::move(cell), stage, slot, token))) {
        // A hide took the flights: nothing that waited for them plays.
        _pendingStageCleared.clear();
        co_return;
    }
    std::erase(_pendingFlights, flightId);
    // The last flight to land plays what waited.
    if (!_pendingFlights.empty() || _pendingStageCleared.empty()) co_return;
    // The list is taken out whole before the loop. A clear that is queued while these play goes
    // into the emptied member and cannot disturb the iteration.
    const std::vector<int> stages = std::exchange(_pendingStageCleared, {});
    for (const int cleared : stages) {
        // Clears play one after the other, and a cancelled one drops the rest.
        if (!co_await Completes(PlayStageClearSequenceAsync(cleared, EnsureSequenceToken()))) co_return;
    }
}

// Carries a copy of the reward image from the row to the stage's box, then punches the box and
// fills the slot. Both end points are read before the first wait, so a rebuild of the rows during
// the flight does not affect it. It completes after the punch, which keeps a waiting stage clear
// from starting over it.
Task<> MissionBoardWindowBase::PlayRewardFlyAsync(Handle<MissionBoardMissionCell> cell, int stage, int slot,
                                                  CancellationToken token) {
    const auto box = ResolveStageBox(stage);
    // Fills the slot without a flight when the template, the root or an end point is missing, so
    // the claim still shows. A slot of -1, from ResolveSlotIndex, fills nothing.
    const auto fillAtOnce = [box, slot] {
        if (box && slot >= 0) box->SetSlotActive(slot, true);
    };
    const Handle<UIRect> start = cell ? cell->RewardIconRect() : nullptr;
    const Handle<UIRect> end = box ? box->BoxRect() : nullptr;
    if (!_flyingRewardTemplate || !_flyingRewardRoot || !start || !end) co_return fillAtOnce();
    const auto image = _flyingRewardTemplate->Instantiate<Image>(_flyingRewardRoot);
    if (!image) co_return fillAtOnce();

    // A cancelled flight takes its copy with it.
    FlyingCopy flying(image, _flyingRewardRoot);
    flying.PlaceAt(start->LocalToScreen(start->LocalRect().Center()), start->Size());
    if (const SpriteRef sprite = ResolveStageRewardSprite(stage)) {
        image->SetSprite(sprite);
        // White leaves the sprite in its own colours, whatever tint the template has. Without a
        // stage sprite the template's picture and tint stay.
        image->SetColor(Colors::White);
    }
    PlaySfx(_spec->FlyingSfxKey);
    flying.MoveTo(end->LocalToScreen(end->LocalRect().Center()), _flyMoveDuration, _flyMoveEase);
    co_await DelayUnscaled(WholeMilliseconds(_flyMoveDuration), token);

    PlaySfx(_spec->FlyingEndSfxKey);
    if (box) {
        box->PlayPunch(_boxPunchScale, _boxPunchDuration);
        fillAtOnce();
    }
    co_await DelayUnscaled(WholeMilliseconds(_boxPunchDuration), token);
}

void MissionBoardWindowBase::QueueStageClear(int stage) {
    // The rules clear a stage in the very claim that sends its last reward flying.
    if (!_pendingFlights.empty()) return _pendingStageCleared.push_back(stage);
    PlayStageClearSequenceAsync(stage, EnsureSequenceToken()).Forget();
}

// A presenter takes over the whole sequence, with sound, collect effect and refresh. Without one,
// the same basic steps run here, and the delay lets the effect start before the board is redrawn.
Task<> MissionBoardWindowBase::PlayStageClearSequenceAsync(int stage, CancellationToken token) {
    if (!_presenter) {
        PlaySfx(StageClearSfxKey);
        PlayStageRewardCollectEffect(stage);
        co_await DelayUnscaled(MissionBoardWindowBase::StageClearRefreshDelaySeconds, token);
        co_return RefreshAll();
    }
    co_await _presenter->PlayStageClearAsync(stage, token);
}

// One board over its rules.

template <>
BearFishEventLogic& MissionBoardWindow<BearFishEventLogic>::Rules() {
    return GameLogic::BearFish();
}

template <>
OtterClapPartyEventLogic& MissionBoardWindow<OtterClapPartyEventLogic>::Rules() {
    return GameLogic::OtterClapParty();
}

// The order matters here. The bonus cycle is synced before its unlock state picks the opening tab,
// and the presenter resets its flags before RefreshAll reaches it through OnRefreshed. Resetting
// _lastBonusState keeps the state of an earlier showing out of the comparison in
// RefreshBonusStatusText.
template <class Logic>
void MissionBoardWindow<Logic>::OnShowContent() {
    _pendingFlights.clear();
    _pendingStageCleared.clear();
    Rules().SyncBonusCycleOnEntry();
    // A window opened once the bonus quest is open starts on its tab.
    _isBonusTabSelected = Rules().IsBonusUnlocked();
    _lastBonusState.reset();
    Subscribe();
    if (_presenter) _presenter->OnShow();
    RefreshAll();
    PlayEnterSfx();
}

// Unsubscribes first, so no event of the rules can start a flight or rebuild rows while the rest
// is taken down. Killing the box tweens also puts a box caught in a punch back to its size for the
// next showing.
template <class Logic>
void MissionBoardWindow<Logic>::OnHideContent() {
    Unsubscribe();
    if (_presenter) _presenter->OnHide();
    // The frame has cancelled the flights and sequences of this showing already.
    _pendingFlights.clear();
    _pendingStageCleared.clear();
    KillBoxTweens();
    ClearMissionCells();
}

// Runs with the window's countdown, so the bonus reset time counts down along with it.
template <class Logic>
void MissionBoardWindow<Logic>::RefreshRemainingTime() {
    MissionBoardWindowBase::RefreshRemainingTime();
    if (IsVisible()) RefreshBonusStatusText();
}

template <class Logic>
void MissionBoardWindow<Logic>::Subscribe() {
    // Makes a repeated call harmless: without it, a handler could be registered twice and one
    // claim would start two flights.
    Unsubscribe();
    Logic& rules = Rules();
    rules.OnMissionProgressChanged.Subscribe(this, &MissionBoardWindow::HandleMissionProgressChanged);
    rules.OnMissionRewardClaimed.Subscribe(this, &MissionBoardWindow::HandleMissionRewardClaimed);
    rules.OnStageCleared.Subscribe(this, &MissionBoardWindow::HandleStageCleared);
    rules.OnFinalRewardClaimed.Subscribe(this, &MissionBoardWindow::HandleFinalRewardClaimed);
    rules.OnBonusProgressChanged.Subscribe(this, &MissionBoardWindow::HandleBonusProgressChanged);
    rules.OnBonusRewardClaimed.Subscribe(this, &MissionBoardWindow::HandleBonusRewardClaimed);
}

// Has to mirror Subscribe line by line. A handler left out here would still be called on a hidden
// window.
template <class Logic>
void MissionBoardWindow<Logic>::Unsubscribe() {
    Logic& rules = Rules();
    rules.OnMissionProgressChanged.Unsubscribe(this, &MissionBoardWindow::HandleMissionProgressChanged);
    rules.OnMissionRewardClaimed.Unsubscribe(this, &MissionBoardWindow::HandleMissionRewardClaimed);
    rules.OnStageCleared.Unsubscribe(this, &MissionBoardWindow::HandleStageCleared);
    rules.OnFinalRewardClaimed.Unsubscribe(this, &MissionBoardWindow::HandleFinalRewardClaimed);
    rules.OnBonusProgressChanged.Unsubscribe(this, &MissionBoardWindow::HandleBonusProgressChanged);
    rules.OnBonusRewardClaimed.Unsubscribe(this, &MissionBoardWindow::HandleBonusRewardClaimed);
}

template <class Logic>
std::shared_ptr<const MissionBoardProgress> MissionBoardWindow<Logic>::ProgressRecord() const {
    return Rules().GetProgressOrNull();
}

template <class Logic>
bool MissionBoardWindow<Logic>::AreAllStagesClaimed() const {
    const int maxStage = Rules().GetMaxStage();
    if (maxStage < 1) return false;
    for (int stage = 1; stage <= maxStage; ++stage) {
        if (!Rules().AreAllMissionsInStageClaimed(stage)) return false;
    }
    return true;
}

template <class Logic>
int MissionBoardWindow<Logic>::BonusClaimedCount() const {
    return Rules().GetBonusClaimedCount();
}

// Without a bonus quest the limit is 0, so a comparison with the claimed count needs no null
// check.
template <class Logic>
int MissionBoardWindow<Logic>::BonusClaimLimit() const {
    const auto* bonus = Rules().GetBonusData();
    return bonus ? bonus->ClaimLimitPerCycle : 0;
}

// Keeps the stage within the board's range. With 3 stages, a current stage of 4 shows stage 3 and
// a current stage of 0 shows stage 1. A board without stages still gives 1.
template <class Logic>
int MissionBoardWindow<Logic>::ResolveDisplayStage() const {
    const int current = Rules().GetCurrentStage();
    const int maxStage = Rules().GetMaxStage();
    if (maxStage < 1 || current < 1) return 1;
    return std::min(current, maxStage);
}

// The full refresh.

template <class Logic>
void MissionBoardWindow<Logic>::RefreshAll() {
    // Always back to the stage in play.
    _displayedStage = ResolveDisplayStage();
    // The rest reads _displayedStage and the rules afresh, so a full refresh is also the way back
    // after a refused claim. It moves the view to the stage in play but leaves the bonus tab
    // selected if it was.
    RefreshStageTabs(_displayedStage);
    BuildMissionCells(_displayedStage);
    RefreshAllStageBoxes();
    RefreshFinalRewardArea();
    RefreshCompleteTxt();
    if (_presenter) _presenter->OnRefreshed();
    RefreshBonusTab();
}

// The tab at index 0 belongs to stage 1. While the bonus tab is selected no stage tab is, although
// _displayedStage still names one.
template <class Logic>
void MissionBoardWindow<Logic>::RefreshStageTabs(int selectedStage) {
    const auto record = Rules().GetProgressOrNull();
    for (int index = 0; index < std::ssize(_stageTabButtons); ++index) {
        const auto& tab = _stageTabButtons[index];
        if (!tab) continue;
        const int stage = index + 1;
        tab->Bind(stage, Localize(StageLabelTerm, {{"VALUE", stage}}),
                  [this](int clicked) { HandleStageTabClicked(clicked); });
        tab->SetSelected(stage == selectedStage && !_isBonusTabSelected);
        tab->SetCleared(record && record->IsStageClaimed(stage));
    }
}

// Builds the rows anew each time, so handles to earlier rows do not survive a refresh. Without a
// template or root the old rows are still removed.
template <class Logic>
void MissionBoardWindow<Logic>::BuildMissionCells(int stage) {
    ClearMissionCells();
    if (!_missionCellTemplate || !_missionCellRoot) return;
    for (const auto* mission : Rules().GetMissions(stage)) {
        if (!mission) continue;
        const auto cell = _missionCellTemplate->template Instantiate<MissionBoardMissionCell>(_missionCellRoot);
        if (!cell) continue;
        cell->Object().SetActive(true);
        BindMissionCell(*cell, *mission);
        _spawnedMissionCells.push_back(cell);
    }
}

// Fills a row from the rules' present state, and is used both for new rows and to update one in
// place. A mission is open once the current stage has reached its own: at stage 2, the missions of
// stages 1 and 2 are open and those of stage 3 are locked, with their shortcut off. The callbacks
// hold this window, which removes the rows when it hides.
template <class Logic>
template <class Mission>
void MissionBoardWindow<Logic>::BindMissionCell(MissionBoardMissionCell& cell, const Mission& mission) {
    Logic& rules = Rules();
    const int type = static_cast<int>(mission.MissionType);
    const bool isOpen = rules.GetCurrentStage() >= mission.Stage;
    cell.Bind(
        {.MissionIndex = mission.Index,
         .TargetAmount = mission.TargetAmount,
         .CurrentAmount = rules.GetCurrentAmount(mission.Index),
         .IsClaimed = rules.IsMissionClaimed(mission.Index),
         .IsLocked = !isOpen,
         .MissionIcon = ResolveMissionTypeIcon(type),
         .RewardSprite = ResolveStageRewardSprite(mission.Stage),
         .IsShortcutInteractable = isOpen && CanHandleMissionShortcut(type),
         .Title = ResolveMissionTitle(EnumName(mission.MissionType), mission.TargetAmount)},
        [this](int index) { HandleMissionClaimRequested(index); },
        [this](int index) { HandleMissionShortcutClicked(index); });
}

// Searches the rows on screen, so a mission of another stage gives null.
template <class Logic>
Handle<MissionBoardMissionCell> MissionBoardWindow<Logic>::FindCell(int missionIndex) const {
    for (const auto& cell : _spawnedMissionCells) {
        if (cell && cell->MissionIndex() == missionIndex) return cell;
    }
    return nullptr;
}

// The slot is the mission's position in its stage's list, counting null entries too.
// RefreshAllStageBoxes numbers the slots the same way, and the two have to agree or a reward would
// fill the wrong pocket.
template <class Logic>
template <class Mission>
int MissionBoardWindow<Logic>::ResolveSlotIndex(const Mission& mission) const {
    const auto missions = Rules().GetMissions(mission.Stage);
    for (int slot = 0; slot < std::ssize(missions); ++slot) {
        if (missions[slot] && missions[slot]->Index == mission.Index) return slot;
    }
    return -1;
}

// Sets every box from the claims, not from the flights. A refresh while a reward is in the air
// therefore shows its slot filled before it lands, and the landing sets it once more without harm.
template <class Logic>
void MissionBoardWindow<Logic>::RefreshAllStageBoxes() {
    const auto record = Rules().GetProgressOrNull();
    for (int index = 0; index < std::ssize(_stageBoxes); ++index) {
        const auto& box = _stageBoxes[index];
        if (!box) continue;
        const int stage = index + 1;
        // A stage without data keeps the reward it was last bound to, while its slots and mark are
        // still updated.
        if (const MissionBoardStageData* row = Rules().FindStage(stage)) box->Bind(stage, row->Reward());
        const auto missions = Rules().GetMissions(stage);
        box->SetSlotCount(static_cast<int>(missions.size()));
        for (int slot = 0; slot < std::ssize(missions); ++slot)
            box->SetSlotActive(slot, missions[slot] && Rules().IsMissionClaimed(missions[slot]->Index));
        box->SetClaimed(record && record->IsStageClaimed(stage));
        box->Object().SetActive(true);
    }
}

// Also stores the reward for PlayFinalRewardCollectEffect, with an empty item when the board has
// none. The button shows just while the reward can be claimed, and the claimed mark follows the
// record.
template <class Logic>
void MissionBoardWindow<Logic>::RefreshFinalRewardArea() {
    // The word final is an ordinary name here, as C++ gives it a special meaning only in class and
    // virtual function declarations.
    const MissionBoardStageData* final = Rules().GetFinalReward();
    _finalReward = final ? final->Reward() : GameItem{};
    if (_finalRewardCell) {
        _finalRewardCell->Object().SetActive(final != nullptr);
        if (final) LiveOpsRotationRewardCellBinder::Bind(*_finalRewardCell, _finalReward, "");
    }
    if (_finalRewardButton) _finalRewardButton->Object().SetActive(Rules().CanClaimFinalReward());
    const auto record = Rules().GetProgressOrNull();
    SetActive(_finalRewardClaimedObject, record && record->IsFinalRewardClaimed);
}

template <class Logic>
void MissionBoardWindow<Logic>::RefreshCompleteTxt() {
    if (!_completeTxt) return;
    // Either the event has completed or the rules have nothing more to offer at this time.
    _completeTxt->SetActive(IsEventCompleted() || Rules().IsAllContentFinished(ServerTimeProvider::UtcNow()));
}

// The bonus quest.

template <class Logic>
LiveOpsBonusQuestState MissionBoardWindow<Logic>::ResolveBonusQuestState(DateTime utcNow) const {
    using State = LiveOpsBonusQuestState;
    // The order of the checks decides. A claimable reward comes before the count, so it shows as
    // Claimable and not as InProgress. With a limit of 3, 2 claims are InProgress, and 3 are
    // CycleExhausted while another cycle is to come, or Finished after the last one.
    const Logic& rules = Rules();
    if (!rules.IsBonusUnlocked()) return State::Locked;
    if (rules.CanClaimBonus()) return State::Claimable;
    if (rules.GetBonusClaimedCount() < BonusClaimLimit()) return State::InProgress;
    return rules.HasRemainingBonusCycle(utcNow) ? State::CycleExhausted : State::Finished;
}

// Two states have a text: a finished quest says so, and an exhausted cycle tells the time until
// the next. The others give an empty string.
template <class Logic>
std::string MissionBoardWindow<Logic>::ResolveBonusStatusText(LiveOpsBonusQuestState state, DateTime utcNow) const {
    if (state == LiveOpsBonusQuestState::Finished) return Localize(FinishedBonusTerm);
    if (state != LiveOpsBonusQuestState::CycleExhausted) return {};
    const std::string remaining =
        TimeFormatUtil::FormatRemainingTimeLargestUnit(Rules().GetBonusCycleRemainingTime(utcNow));
    return Localize(BonusResetInTerm, {{"VALUE", remaining}});
}

// Brings the tab, the two panels and the presenter in line with the quest's state. The presenter
// hears of the state even while the missions are shown, which is how the otters' clap loop follows
// the quest on either tab.
template <class Logic>
void MissionBoardWindow<Logic>::RefreshBonusTab() {
    const auto* bonus = Rules().GetBonusData();
    if (!bonus) {
        // Without a bonus quest the selection must go back to the missions, or both panels would
        // be hidden with no tab to leave by.
        _isBonusTabSelected = false;
        if (_bonusTabButton) _bonusTabButton->Object().SetActive(false);
        SetActive(_bonusPanel, false);
        SetMissionPanelActive(true);
        _lastBonusState.reset();
        if (_presenter) _presenter->OnBonusState(std::nullopt);
        return;
    }
    const DateTime utcNow = ServerTimeProvider::UtcNow();
    const LiveOpsBonusQuestState state = ResolveBonusQuestState(utcNow);
    _lastBonusState = state;
    if (_presenter) _presenter->OnBonusState(state);
    if (_bonusTabButton) {
        _bonusTabButton->Object().SetActive(true);
        _bonusTabButton->Bind(BonusTabStage, Localize(BonusTabTerm),
                              [this](int stage) { HandleBonusTabClicked(stage); });
        _bonusTabButton->SetSelected(_isBonusTabSelected);
        _bonusTabButton->SetCleared(state == LiveOpsBonusQuestState::CycleExhausted ||
                                    state == LiveOpsBonusQuestState::Finished);
    }
    SetActive(_bonusPanel, _isBonusTabSelected);
    SetMissionPanelActive(!_isBonusTabSelected);
    // The state is stored and reported above this return, but the cell is filled just when it can
    // be seen. Selecting the tab comes through here again and binds it.
    if (!_isBonusTabSelected || !_bonusQuestCell) return;
    if (_bonusDescriptionText) _bonusDescriptionText->SetText(Localize(BonusDescriptionTerm));
    _bonusQuestCell->Bind({.QuestState = state,
                           .QuestTitle = ResolveMissionTitle(EnumName(bonus->MissionType), bonus->TargetAmount),
                           .LockedTitle = Localize(BonusLockedTerm, {{"VALUE", bonus->UnlockStage}}),
                           .ProgressAmount = Rules().GetBonusProgressAmount(),
                           .TargetAmount = bonus->TargetAmount,
                           .ClaimedCount = Rules().GetBonusClaimedCount(),
                           .ClaimLimit = bonus->ClaimLimitPerCycle,
                           .StatusText = ResolveBonusStatusText(state, utcNow),
                           .Reward = bonus->Reward()},
                          [this] { HandleBonusClaimRequested(); });
}

// Called with each update of the remaining time, so it normally changes nothing but the text. Time
// alone can change the state, for instance from CycleExhausted to Finished, and then the whole tab
// is redrawn. An unset _lastBonusState equals no state and leads to a full redraw too.
template <class Logic>
void MissionBoardWindow<Logic>::RefreshBonusStatusText() {
    if (!_isBonusTabSelected || !_bonusQuestCell || !Rules().GetBonusData()) return;
    const DateTime utcNow = ServerTimeProvider::UtcNow();
    const LiveOpsBonusQuestState state = ResolveBonusQuestState(utcNow);
    if (state != _lastBonusState) return RefreshBonusTab();
    _bonusQuestCell->RefreshStatusText(ResolveBonusStatusText(state, utcNow));
}

// Taps.

template <class Logic>
void MissionBoardWindow<Logic>::HandleStageTabClicked(int stage) {
    // A tap on the stage already shown does nothing, unless the bonus tab covers it. RefreshAll
    // would be wrong below, since it returns to the stage in play and would undo the choice.
    if (stage == _displayedStage && !_isBonusTabSelected) return;
    _isBonusTabSelected = false;
    _displayedStage = stage;
    RefreshStageTabs(stage);
    BuildMissionCells(stage);
    RefreshAllStageBoxes();
    RefreshBonusTab();
}

// The rules may refuse a claim that the row still offered. The full refresh then brings the screen
// back in line with them.
template <class Logic>
void MissionBoardWindow<Logic>::HandleMissionClaimRequested(int missionIndex) {
    if (TryCloseOnPeriodRollover()) return;
    // A claim that works changes the screen through the events that it raises.
    if (!Rules().TryClaimMissionReward(missionIndex)) RefreshAll();
}

template <class Logic>
void MissionBoardWindow<Logic>::HandleBonusClaimRequested() {
    if (TryCloseOnPeriodRollover()) return;
    if (!Rules().TryClaimBonusReward()) RefreshAll();
}

// Asks the rules first, so a tap on a button that is out of date ends here without even the
// rollover check.
template <class Logic>
void MissionBoardWindow<Logic>::HandleFinalRewardClicked() {
    if (!Rules().CanClaimFinalReward() || TryCloseOnPeriodRollover()) return;
    if (!Rules().TryClaimFinalReward()) RefreshAll();
}

// The row passes its mission's index, and the type found through it selects the shortcut. A type
// without one passes an empty optional on to TakeShortcut.
template <class Logic>
void MissionBoardWindow<Logic>::HandleMissionShortcutClicked(int missionIndex) {
    const auto* mission = Rules().FindMission(missionIndex);
    if (!mission) return;
    TakeShortcut(ShortcutOf(static_cast<int>(mission->MissionType)));
}

// The rules' events.

template <class Logic>
void MissionBoardWindow<Logic>::HandleMissionProgressChanged(int missionIndex) {
    // Updates the one row in place, which keeps the others and any flight undisturbed. A mission
    // whose stage is not shown has no row, and there is nothing to redraw.
    const auto cell = FindCell(missionIndex);
    const auto* mission = Rules().FindMission(missionIndex);
    if (cell && mission) BindMissionCell(*cell, *mission);
}

// The row is rebound as claimed and its reward icon hidden, because the flying copy takes the
// icon's place. The box is left alone here, so its slot fills on landing. Without a row there is
// nowhere to start from, and the boxes are refreshed at once instead.
template <class Logic>
void MissionBoardWindow<Logic>::HandleMissionRewardClaimed(int missionIndex) {
    if (_presenter) _presenter->OnMissionClaimed();
    const auto cell = FindCell(missionIndex);
    const auto* mission = Rules().FindMission(missionIndex);
    if (!cell || !mission) return RefreshAllStageBoxes();
    BindMissionCell(*cell, *mission);
    cell->SetRewardIconVisible(false);
    StartRewardFlight(cell, mission->Stage, ResolveSlotIndex(*mission));
}

template <class Logic>
void MissionBoardWindow<Logic>::HandleStageCleared(int stage) {
    // The flight of the stage's last reward is usually still in the air at this point, so the
    // clear goes through the queue.
    QueueStageClear(stage);
}

// A presenter handles the whole reaction, including the refresh, so nothing may follow its call
// here. The lines below are the plain version for a board without one.
template <class Logic>
void MissionBoardWindow<Logic>::HandleFinalRewardClaimed() {
    if (_presenter) return _presenter->OnFinalRewardClaimed();
    PlaySfx(StageClearSfxKey);
    PlayFinalRewardCollectEffect();
    RefreshAll();
}

template <class Logic>
void MissionBoardWindow<Logic>::HandleBonusProgressChanged() {
    RefreshBonusTab();
}

template <class Logic>
void MissionBoardWindow<Logic>::HandleBonusRewardClaimed() {
    // As with the final reward, the presenter refreshes the bonus tab itself.
    if (_presenter) return _presenter->OnBonusRewardClaimed();
    PlaySfx(StageClearSfxKey);
    RefreshBonusTab();
}

// The template's members are defined in this source file, so each board has to be instantiated
// here to link. A new board needs its own line and its own Rules() specialisation.
template class MissionBoardWindow<BearFishEventLogic>;
template class MissionBoardWindow<OtterClapPartyEventLogic>;

}  // namespace qm
