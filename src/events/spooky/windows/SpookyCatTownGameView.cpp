/*
 * Runs the street as a state machine: `_phase` says what is on screen, `_phaseTimer` says when a
 * timed step ends, and animation callbacks from the child views end the others. A click asks
 * `_rules` first; only an accepted answer changes the phase, and the reply is kept in members
 * until a later step shows it. After a box is chosen, the way leads past queued tree stops, then
 * perhaps the exchange stand, then the next house, where the phase is asked of the rules again.
 * `Bind` and its companions hand over the widgets before `Enter`, `Tick` then advances the timer,
 * and `Exit` stops what is playing.
 */
#include "events/spooky/windows/SpookyCatTownGameView.h"

#include <algorithm>

#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SpookyCatTownData.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "events/spooky/windows/SpookyCatTownTables.h"
#include "logic/rank/TownScoreLogic.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/UICatSpine.h"
#include "ui/stack/UIWindow.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

using Phase = SpookyCatTownPhase;

// Keeps a reference to the rules, not a copy, so clicks, `Enter`, `Exit` and the refreshes need
// the rules alive. `Unbind`, and with it the destructor, does not touch them.
SpookyCatTownGameView::SpookyCatTownGameView(SpookyCatTownEventLogic& rules) : _rules(rules) {}

SpookyCatTownGameView::~SpookyCatTownGameView() {
    Unbind();
}

// Any handle may be empty: the code that uses these widgets checks each one first. The click
// callbacks capture `this`, which is why their subscriptions are kept in members that `Unbind`
// resets.
void SpookyCatTownGameView::Bind(Handle<Label> houseIndexLabel, Handle<Button> knockButton, Handle<Button> passButton,
                                 Handle<Label> primaryActionLabel, Handle<Label> primaryActionCostLabel,
                                 std::vector<Handle<Image>> passStreakDots, Handle<UICatSpine> protagonistCat) {
    _houseIndexLabel = std::move(houseIndexLabel);
    _knockButton = std::move(knockButton);
    _passButton = std::move(passButton);
    _primaryActionLabel = std::move(primaryActionLabel);
    _primaryActionCostLabel = std::move(primaryActionCostLabel);
    _passStreakDots = std::move(passStreakDots);
    _protagonistCat = std::move(protagonistCat);
    if (_knockButton) _knockClick = _knockButton->OnClick.Watch([this] { HandleKnockClicked(); });
    if (_passButton) _passClick = _passButton->OnClick.Watch([this] { HandlePassClicked(); });
}

void SpookyCatTownGameView::BindMysteryBox(MysteryBoxPhaseView::Widgets widgets) {
    _boxView.Bind(std::move(widgets), [this](int boxIndex) { HandleBoxSelected(boxIndex); });
}

void SpookyCatTownGameView::BindExchange(Handle<SceneObject> exchangeRoot, Handle<UIRect> standRoot,
                                         std::vector<Handle<SceneObject>> appearances, Handle<Label> titleLabel,
                                         Handle<Label> costLabel, Handle<SceneObject> rewardRoot,
                                         Handle<Image> rewardIcon, Handle<Label> rewardAmountLabel) {
    _exchangeView.Bind(std::move(exchangeRoot), std::move(standRoot), std::move(appearances), std::move(titleLabel),
                       std::move(costLabel), std::move(rewardRoot), std::move(rewardIcon), std::move(rewardAmountLabel),
                       [this] { HandleExchangeClicked(); });
    // During an exchange the knock button takes the offer.
    _exchangeView.ExchangeInteractableSetter = [this](bool isInteractable) {
        // The exchange view has no hold on the knock button, so it reaches it through this setter.
        // `RefreshActionButtons` sets the same flag from `CanExchange`, and whichever call comes
        // last wins.
        if (_knockButton) _knockButton->SetInteractable(isInteractable);
    };
}

// Only the pointer is stored, here and in what is passed on, so the table has to outlive its use.
// Null is accepted and leaves the wind sound out.
void SpookyCatTownGameView::BindSounds(const SpookyCatTownSoundTable* sounds) {
    _sounds = sounds;
    _houseView.BindSounds(sounds);
    _boxView.BindSounds(sounds);
    _exchangeView.BindSounds(sounds);
}

// Null is accepted here too: each duration this class reads from the table then comes from its
// `Fallback` constant.
void SpookyCatTownGameView::BindTiming(const SpookyCatTownTimingTable* timing) {
    _timing = timing;
    _boxView.BindTiming(timing);
}

void SpookyCatTownGameView::Unbind() {
    // Assigning an empty subscription drops the old one, so a click can no longer call into this
    // view while the rest is taken down.
    _knockClick = {};
    _passClick = {};
    // The rules may be gone by now; their events forget a subscriber that has gone on their own.
    _boxView.Unbind();
    _exchangeView.Unbind();
    _houseView.StopAll();
    _backgroundView.Dispose();
    for (detail::EventBase* event : std::initializer_list<detail::EventBase*>{
             &OnKnockRejectedByBasket, &OnStateChanged, &OnBoxResultPresented, &OnAdSkipTicketPresented,
             &OnMilestoneRewardPresented, &OnTreeStopStaged, &OnExchangeRewardPresented, &OnActionButtonsRefreshed}) {
        event->Clear();
    }
    ExchangeCostTextResolver = nullptr;
    ExchangeRewardIconResolver = nullptr;
}

// Gives an empty handle when no cat is bound, so callers have to test the result.
Handle<SceneObject> SpookyCatTownGameView::ProtagonistCatTransform() const {
    return _protagonistCat ? Handle<SceneObject>(&_protagonistCat->Object()) : Handle<SceneObject>{};
}

float SpookyCatTownGameView::RewardCollectTailSeconds() const {
    return _timing ? _timing->RewardCollectTailSeconds : FallbackRewardCollectTailSeconds;
}

// Entering and leaving the tab.

void SpookyCatTownGameView::Enter() {
    // `Tick` does nothing while this is false, so it is set before any step that relies on the
    // timer.
    _isActive = true;
    _backgroundView.StartAmbient();
    // Stops and an encounter gathered on an earlier visit must not turn up at the tree on this
    // one.
    ClearTreeStops();
    // Unsubscribing first keeps one subscription even if `Enter` runs twice without an `Exit`; two
    // would deliver each roll twice.
    _rules.OnEncounterRolled.Unsubscribe(this, &SpookyCatTownGameView::HandleEncounterRolled);
    _rules.OnEncounterRolled.Subscribe(this, &SpookyCatTownGameView::HandleEncounterRolled);

    // The rules, not the `_phase` left from the last visit, decide where to resume: walks and
    // timed steps that `Exit` cut short are not replayed.
    _phase = _rules.ResolvePhase();
    if (_phase == Phase::BoxReveal) {
        // A box left from an event that has ended.
        _rules.SettlePendingBoxOnExpiry();
        _phase = Phase::Depleted;
    }
    ApplyProtagonistCat();
    // Clears what an interrupted visit may have left on screen before the resumed phase puts up
    // its own parts.
    _houseView.SetDoorCatVisible(false);
    _exchangeView.StopAll();
    _exchangeView.SetVisible(false);

    if (_phase == Phase::SurpriseExchange) {
        // An exchange needs its stand in the scene. Without one the offer is skipped and the phase
        // asked for again, so the code below continues with whatever the rules give next.
        if (!_houseView.HasProp(_exchangeView.StandRoot())) {
            _rules.SkipExchange();
            _phase = _rules.ResolvePhase();
        }
        if (_phase == Phase::SurpriseExchange) {
            // No walk leads here on a resumed visit, so the stand is put straight into place
            // instead of arriving through `EnterExchangeStand`.
            _houseView.PlacePropAtStand(_exchangeView.StandRoot());
            PresentExchangeOffer();
            RefreshAll();
            return;
        }
    }
    if (_phase == Phase::MysteryBox) {
        // The amount comes from the rules because `_pendingKnock` is filled only by a knock made
        // in this view, and this box may stem from an earlier session.
        _boxView.EnterPhase(BuildTopBoxAmountText(_rules.GetTopBoxAmount()));
    } else if (_phase == Phase::HouseAppear) {
        // The house must exist before `RefreshAll` below reads its tier and index.
        _rules.TryEnsureHouse();
        _houseView.ResetDoor();
        BeginWalk();
        // Until this callback runs the phase stays `HouseAppear`, in which `RefreshActionButtons`
        // leaves both buttons disabled.
        _houseView.PlayAppear([this] {
            Idle();
            TransitionTo(Phase::AwaitingChoice);
        });
    }
    RefreshAll();
}

void SpookyCatTownGameView::Exit() {
    _isActive = false;
    // A step still timed would otherwise fire on the next visit, over whatever that visit shows.
    _phaseTimer = 0;
    _rules.OnEncounterRolled.Unsubscribe(this, &SpookyCatTownGameView::HandleEncounterRolled);
    ClearTreeStops();
    _houseView.StopAll();
    _boxView.StopAll();
    _boxView.SetVisible(false);
    _exchangeView.StopAll();
    _exchangeView.SetVisible(false);
    _backgroundView.StopAmbient();
}

void SpookyCatTownGameView::Tick(float unscaledDeltaTime) {
    // Counted apart from `_phaseTimer` and before the early return, since the stand normally waits
    // for the player with no phase timer running.
    if (_isActive) _tradeUnseenSeconds = std::max(0.f, _tradeUnseenSeconds - unscaledDeltaTime);
    // Zero means no timed step is waiting. Phases that end with a click or an animation callback
    // keep it there.
    if (!_isActive || _phaseTimer <= 0) return;
    _phaseTimer -= unscaledDeltaTime;
    if (_phaseTimer > 0) return;
    // Cleared before the dispatch so that the handler may start a new countdown, which a later
    // reset would wipe out.
    _phaseTimer = 0;
    switch (_phase) {
        case Phase::Knocking: return EnterMysteryBoxPhase();
        case Phase::BoxReveal: return LeaveHouseAfterKnock();
        case Phase::TreeStop: return LeaveTreeStop();
        case Phase::SurpriseExchange:
            // Runs once the accepted reward has been shown: the ghost vanishes first, and only its
            // callback starts the walk on.
            return _exchangeView.PlayGhostVanishInPlace([this] { MoveFromProp(_exchangeView.StandRoot()); });
        default: return;
    }
}

// Changes the phase and the buttons that depend on it, but not the house, index or box visibility.
// Callers that alter those also call `RefreshAll` or set them directly.
void SpookyCatTownGameView::TransitionTo(SpookyCatTownPhase phase) {
    _phase = phase;
    RefreshActionButtons();
}

void SpookyCatTownGameView::RefreshAll() {
    const SpookyCatTownHouseData* house = _rules.GetHouseData(_rules.GetCurrentHouseTier());
    // With no data row for the tier, the house falls back to the first art index.
    _houseView.ApplyHouseArt(house ? house->HouseArtIndex : 0);
    _houseView.ApplyDebugTier(_rules.GetCurrentHouseTier());
    if (_houseIndexLabel) {
        _houseIndexLabel->SetText(Localize("UI/LiveOpsEvent/7/HouseIndex", {{"INDEX", _rules.GetCurrentHouseIndex()}}));
    }
    RefreshActionButtons();
    _boxView.SetVisible(_phase == Phase::MysteryBox || _phase == Phase::BoxReveal);
}

void SpookyCatTownGameView::RefreshActionButtons() {
    const int maxStreak = _rules.GetMaxPassStreak();
    const int streak = _rules.GetPassStreak();
    for (int i = 0; i < std::ssize(_passStreakDots); ++i) {
        const Handle<Image>& dot = _passStreakDots[i];
        if (!dot) continue;
        // Dots beyond the allowed streak are hidden, the rest coloured by progress. With five
        // dots, a maximum of 3 and a streak of 2, dots 0 and 1 are filled, dot 2 is empty, and
        // dots 3 and 4 are hidden.
        dot->Object().SetActive(i < maxStreak);
        dot->SetColor(i < streak ? FilledPassDotColor : EmptyPassDotColor);
    }
    const SpookyCatTownTutorialInput allowed =
        TutorialAllowedInput ? TutorialAllowedInput() : SpookyCatTownTutorialInput::Unrestricted;
    // `Depleted` counts as being at the door so that the knock button stays pressable with too few
    // tokens: the click is what lets `HandleKnockClicked` tell the player why it is refused.
    const bool isAtTheDoor = _phase == Phase::AwaitingChoice || _phase == Phase::Depleted;
    const bool isExchange = _phase == Phase::SurpriseExchange;
    if (_knockButton) {
        _knockButton->Object().SetActive(true);
        const bool mayKnock =
            allowed == SpookyCatTownTutorialInput::Unrestricted || allowed == SpookyCatTownTutorialInput::Knock;
        // At the stand the button follows `CanExchange` alone, and the tutorial limit is not
        // applied. At the door a box not yet settled blocks another knock.
        _knockButton->SetInteractable(isExchange ? _rules.CanExchange()
                                                 : isAtTheDoor && mayKnock && !_rules.HasPendingBox());
    }
    if (_primaryActionLabel) {
        _primaryActionLabel->SetText(isExchange ? Localize("UI/LiveOpsEvent/7/Exchange/Accept")
                                                : Localize("UI/LiveOpsEvent/7/Knock"));
    }
    if (_primaryActionCostLabel) _primaryActionCostLabel->Object().SetActive(isExchange);
    if (_passButton) {
        const bool mayPass =
            allowed == SpookyCatTownTutorialInput::Unrestricted || allowed == SpookyCatTownTutorialInput::Pass;
        _passButton->SetInteractable(isExchange || (isAtTheDoor && mayPass && _rules.CanPass()));
    }
    OnActionButtonsRefreshed.Raise();
}

// The knock, the door and the boxes.

void SpookyCatTownGameView::HandleKnockClicked() {
    // One button serves two actions, so the phase decides between them. At the stand a tap is
    // swallowed until the trade has been in sight long enough.
    if (_phase == Phase::SurpriseExchange) {
        if (_tradeUnseenSeconds > 0) return;
        return HandleExchangeClicked();
    }
    if (!_rules.CanKnock()) {
        // Checked before the basket: when the event is over and the basket is empty too, the
        // player hears only about the end. Other refusals stay silent.
        if (!_rules.IsParticipationAllowed()) return OnKnockRejectedAfterEnd.Raise();
        if (_rules.GetBasketCount() < SpookyCatTownEventLogic::KnockTokenCost) OnKnockRejectedByBasket.Raise();
        return;
    }
    const auto knock = _rules.TryKnock();
    if (!knock) return;
    // Kept because the amount for the top box is needed only when `EnterMysteryBoxPhase` runs,
    // after the door has opened and the cat has been seen.
    _pendingKnock = *knock;
    TransitionTo(Phase::Knocking);
    // The timer is not started here. `PresentDoorCat` starts it once the door is open, so the 0.9
    // seconds count the cat's time in view and not the opening.
    _houseView.PlayDoorOpen([this] { PresentDoorCat(); });
    OnStateChanged.Raise();
}

void SpookyCatTownGameView::PresentDoorCat() {
    _houseView.ApplyDoorCat(PickDoorCatId(), BasketOnlySkinIds);
    _houseView.SetDoorCatVisible(true);
    _phaseTimer = KnockingDurationSeconds;
}

// The rows are walked rather than looked up, since ids need not be consecutive: a draw of 2 passes
// two rows and returns the id of the third. The fixed ids stand in when the table is empty.
int SpookyCatTownGameView::PickDoorCatId() const {
    const auto& cats = GameDataContainer::CatsByIndex();
    if (cats.empty()) return Random::Shared().Pick(FallbackDoorCatIds);
    int n = Random::Shared().Next(static_cast<int>(cats.size()));
    for (const auto& [catId, row] : cats) {
        if (n-- == 0) return catId;
    }
    return FallbackDoorCatIds.front();
}

std::string SpookyCatTownGameView::BuildTopBoxAmountText(int amount) const {
    return SeasonTokenAmountTextResolver ? SeasonTokenAmountTextResolver(amount) : std::to_string(amount);
}

void SpookyCatTownGameView::EnterMysteryBoxPhase() {
    TransitionTo(Phase::MysteryBox);
    _boxView.EnterPhase(BuildTopBoxAmountText(_pendingKnock.TopBoxAmount));
    OnStateChanged.Raise();
}

void SpookyCatTownGameView::HandleBoxSelected(int boxIndex) {
    // The phase leaves `MysteryBox` with the first accepted choice, so a second tap during the
    // reveal is ignored.
    if (_phase != Phase::MysteryBox) return;
    // The rules roll what the road holds during this call, and it reaches HandleEncounterRolled.
    const auto result = _rules.TrySelectBox(boxIndex);
    if (!result) return;
    TransitionTo(Phase::BoxReveal);
    // Has to follow `TrySelectBox`, which delivers the encounter, and to come before the reveal
    // timer ends, because `LeaveHouseAfterKnock` picks the route by whether stops are queued.
    BuildTreeStops();
    const Handle<SceneObject> box = _boxView.GetBoxTransform(boxIndex);
    // The callback holds its own copy of the result, as the local one is gone by the time the
    // reveal ends.
    _boxView.PlayReveal(*result, [this, result = *result, box] { OnBoxResultPresented.Raise(result, box); });
    _phaseTimer = _boxView.ResolveRevealDuration(result->Result) + RevealTailSeconds;
    OnStateChanged.Raise();
}

// What the road holds.

void SpookyCatTownGameView::HandleEncounterRolled(const SpookyCatTownEncounterResult& result) {
    // Only stored, because this arrives in the middle of `TrySelectBox`. `BuildTreeStops` consumes
    // it right after, and the flag tells a fresh roll from one already used.
    _pendingEncounter = result;
    _hasPendingEncounter = true;
}

void SpookyCatTownGameView::ClearTreeStops() {
    _pendingTreeStops.clear();
    _stagedMilestoneStops.clear();
    _hasPendingEncounter = false;
}

void SpookyCatTownGameView::EnqueueMilestoneTreeStop(int threshold, SpookyCatTownTreeRewardSlot slot,
                                                     SpriteRef rewardSprite, int catId) {
    // A threshold below 1 is how `TreeStop` marks an ad skip ticket, so such a milestone would be
    // taken for one.
    if (threshold < 1) return;
    // Milestones are granted by the knock: they wait here until the box is chosen.
    _stagedMilestoneStops.push_back(TreeStop::ForMilestone(threshold, slot, std::move(rewardSprite), catId));
}

// Puts the ticket first, then the milestones in the order they were staged: a ticket with
// milestones 10 and 20 gives ticket, 10, 20. Both sources are emptied, so the next box cannot show
// them again.
void SpookyCatTownGameView::BuildTreeStops() {
    _pendingTreeStops.clear();
    if (_hasPendingEncounter && _pendingEncounter.AdSkipTicketAmount > 0) {
        _pendingTreeStops.push_back(TreeStop::ForAdSkipTicket(_pendingEncounter.AdSkipTicketAmount));
    }
    _hasPendingEncounter = false;
    for (TreeStop& stop : _stagedMilestoneStops) _pendingTreeStops.push_back(std::move(stop));
    _stagedMilestoneStops.clear();
}

// Asked both on leaving the house and on leaving the last tree stop, so the two routes agree on
// whether the ghost is met.
bool SpookyCatTownGameView::ShouldStandExchange() const {
    return _rules.GetCurrentEncounter() == EncounterType::SurpriseExchange &&
           _houseView.HasProp(_exchangeView.StandRoot());
}

void SpookyCatTownGameView::LeaveHouseAfterKnock() {
    PlayLeaveWindSfx();
    // The tree goes before the stand; `LeaveTreeStop` asks about the exchange again once the queue
    // is empty, so a knock that found both shows both.
    if (!_pendingTreeStops.empty() && _houseView.HasTree()) {
        return MoveHouseToProp(_houseView.TreeRoot(), [this] { EnterTreeStop(); });
    }
    if (ShouldStandExchange()) return MoveHouseToProp(_exchangeView.StandRoot(), [this] { EnterExchangeStand(); });
    MoveToNextHouse();
}

// Walking.

void SpookyCatTownGameView::MoveHouseToProp(const Handle<UIRect>& prop, std::function<void()> onArrived) {
    // `Moving` is neither at the door nor at the stand, so this disables both buttons for the
    // whole walk.
    TransitionTo(Phase::Moving);
    _houseView.SetDoorCatVisible(false);
    _boxView.SetVisible(false);
    _boxView.StopAll();
    BeginWalk();
    _houseView.PlayMoveHouseToProp(prop, [this, onArrived = std::move(onArrived)] {
        // Standing still comes first, and then `onArrived` sets the next phase and its timer.
        Idle();
        onArrived();
    });
    OnStateChanged.Raise();
}

// `onSwapped` is for changing the props between the two places, `onArrived` for starting the next
// phase. `from` and `to` may be the same prop, as between two tree stops.
void SpookyCatTownGameView::MovePropToProp(const Handle<UIRect>& from, const Handle<UIRect>& to,
                                           std::function<void()> onSwapped, std::function<void()> onArrived) {
    TransitionTo(Phase::Moving);
    BeginWalk();
    _houseView.PlayMovePropToProp(from, to, std::move(onSwapped), [this, onArrived = std::move(onArrived)] {
        Idle();
        onArrived();
    });
    OnStateChanged.Raise();
}

// Leaves either the tree or the stand, so the swap callback clears the leftovers of both before
// preparing the house.
void SpookyCatTownGameView::MoveFromProp(const Handle<UIRect>& prop) {
    TransitionTo(Phase::Moving);
    BeginWalk();
    _houseView.PlayMovePropToHouse(
        prop,
        [this] {
            _houseView.HideTreeRewards();
            _exchangeView.StopAll();
            _exchangeView.SetVisible(false);
            SetUpNextHouse();
        },
        [this] { ArriveAtHouse(); });
    OnStateChanged.Raise();
}

// The direct way from house to house, used after a pass and after a knock with nothing to stop
// for.
void SpookyCatTownGameView::MoveToNextHouse() {
    TransitionTo(Phase::Moving);
    _houseView.SetDoorCatVisible(false);
    _boxView.SetVisible(false);
    _boxView.StopAll();
    BeginWalk();
    _houseView.PlayMoveToNextHouse([this] { SetUpNextHouse(); },
                                   [this] {
                                       ArriveAtHouse();
                                       // No tree to show them on: the rewards fly from nowhere in particular.
                                       while (!_pendingTreeStops.empty()) {
                                           // Raised before the pop because the call works on a
                                           // reference to the front element. The empty handle
                                           // tells listeners that there is no source on screen.
                                           RaiseStopPresented(_pendingTreeStops.front(), {});
                                           _pendingTreeStops.pop_front();
                                       }
                                   });
    OnStateChanged.Raise();
}

void SpookyCatTownGameView::SetUpNextHouse() {
    _houseView.ResetDoor();
    // Comes before `RefreshAll`, which shows the tier and index of whichever house is current.
    _rules.TryEnsureHouse();
    RefreshAll();
}

void SpookyCatTownGameView::ArriveAtHouse() {
    Idle();
    // The rules are asked because the state at the new house may differ, for instance when the
    // tokens have run out. `RefreshAll` follows since the box view's visibility depends on the new
    // phase.
    TransitionTo(_rules.ResolvePhase());
    RefreshAll();
}

void SpookyCatTownGameView::RaiseStopPresented(const TreeStop& stop, const Handle<SceneObject>& source) {
    if (stop.IsAdSkipTicket()) return OnAdSkipTicketPresented.Raise(stop.AdSkipTicketAmount, source);
    OnMilestoneRewardPresented.Raise(stop.MilestoneThreshold, source);
}

void SpookyCatTownGameView::BeginWalk() {
    if (_protagonistCat) _protagonistCat->PlayAnimation(CatAnimationTrack, CatWalkAnimation, true);
    _backgroundView.PlayParallaxStep();
}

// Called on arrival to end the looping walk animation, which would otherwise go on while the cat
// stands still.
void SpookyCatTownGameView::Idle() {
    if (_protagonistCat) _protagonistCat->PlayAnimation(CatAnimationTrack, CatIdleAnimation, true);
}

void SpookyCatTownGameView::PlayLeaveWindSfx() const {
    if (_sounds) _sounds->PlayLeaveWind();
}

// The ghost tree.

void SpookyCatTownGameView::EnterTreeStop() {
    TransitionTo(Phase::TreeStop);
    // Set before the empty check, so a stop with nothing to show still ends: after 2 seconds
    // `Tick` calls `LeaveTreeStop`.
    _phaseTimer = FallbackTreeStopDurationSeconds;
    if (_pendingTreeStops.empty()) return OnStateChanged.Raise();

    TreeStop stop = std::move(_pendingTreeStops.front());
    _pendingTreeStops.pop_front();
    bool isGround = false;
    // A ground reward tries the cat first, then the sprite, and ends up on the branch if neither
    // can be shown. With `CatId` 0 and a sprite, the sprite lies on the ground; with no sprite
    // either, `isGround` stays false.
    if (stop.Slot == SpookyCatTownTreeRewardSlot::Ground) {
        if (stop.CatId > 0) isGround = _houseView.ShowTreeGroundCat(stop.CatId, CatRewardAnimation, CatAnimationTrack);
        if (!isGround && stop.RewardSprite) {
            _houseView.ShowTreeGroundReward(stop.RewardSprite);
            isGround = true;
        }
    }
    if (!isGround) _houseView.ShowTreeBranchReward(stop.RewardSprite);
    // Where the reward really ended up, not the slot asked for, selects the timings, so hold and
    // stop duration match the animation played below.
    const auto slot = isGround ? SpookyCatTownTreeRewardSlot::Ground : SpookyCatTownTreeRewardSlot::Branch;
    const float hold = _timing ? _timing->ResolveTreeRewardHold(slot) : FallbackTreeRewardHoldSeconds;
    _phaseTimer = _timing ? _timing->ResolveTreeStopDuration(slot) : FallbackTreeStopShownSeconds;

    if (stop.IsAdSkipTicket()) {
        // One of the two arguments is always zero: a ticket for 3 raises (0, 3), milestone 50
        // raises (50, 0).
        OnTreeStopStaged.Raise(0, stop.AdSkipTicketAmount);
    } else {
        OnTreeStopStaged.Raise(stop.MilestoneThreshold, 0);
    }
    _houseView.PlayTreeArrival();
    // Copies the stop, since the local one ends with this call while the collect animation reports
    // back later. The source transform is looked up only then.
    auto presented = [this, stop, isGround] {
        RaiseStopPresented(stop, isGround ? _houseView.TreeGroundTransform() : _houseView.TreeBranchTransform());
    };
    if (isGround) {
        _houseView.PlayTreeGroundCollect(hold, std::move(presented));
    } else {
        _houseView.PlayTreeBranchCollect(hold, std::move(presented));
    }
    OnStateChanged.Raise();
}

void SpookyCatTownGameView::LeaveTreeStop() {
    const Handle<UIRect> tree = _houseView.TreeRoot();
    if (!_pendingTreeStops.empty()) {
        // The walk goes from the tree to the same tree, with the old reward hidden at the swap, so
        // each stop looks like another tree. Three queued stops take two such walks before the
        // code below runs.
        return MovePropToProp(tree, tree, [this] { _houseView.HideTreeRewards(); }, [this] { EnterTreeStop(); });
    }
    PlayLeaveWindSfx();
    if (ShouldStandExchange()) {
        return MovePropToProp(
            tree, _exchangeView.StandRoot(), [this] { _houseView.HideTreeRewards(); },
            [this] { EnterExchangeStand(); });
    }
    MoveFromProp(tree);
}

// The ghost's stand.

void SpookyCatTownGameView::EnterExchangeStand() {
    // Starts the wait before the button turns into the trade button, so a tap meant for a knock is
    // already covered when the phase changes.
    _tradeUnseenSeconds = UIWindow::SeenAfterSeconds;
    TransitionTo(Phase::SurpriseExchange);
    PresentExchangeOffer();
    OnStateChanged.Raise();
}

void SpookyCatTownGameView::PresentExchangeOffer() {
    // Must come first: the cost and `CanExchange` below refer to the current offer. The same cost
    // text then goes to the stand and to the button, so they cannot differ.
    _rules.EnsureExchangeOffer();
    const int cost = _rules.GetExchangeCost();
    const std::string costText = ExchangeCostTextResolver ? ExchangeCostTextResolver(cost) : std::to_string(cost);
    _exchangeView.SetVisible(true);
    _exchangeView.EnterStand(_exchangeView.PickRandomAppearanceIndex(), costText, _rules.CanExchange());
    if (_primaryActionCostLabel) {
        _primaryActionCostLabel->SetText(Localize("UI/LiveOpsEvent/7/Exchange/Cost", {{"COST", costText}}));
    }
}

void SpookyCatTownGameView::HandleExchangeClicked() {
    // Reached from the knock button and from the exchange view's own click, so the phase is
    // checked here for both.
    if (_phase != Phase::SurpriseExchange) return;
    const auto offer = _rules.TryExchange();
    if (!offer) return;
    const SpriteRef icon = ExchangeRewardIconResolver ? ExchangeRewardIconResolver(*offer) : SpriteRef{};
    const float delay = _timing ? _timing->ExchangeRewardAppearDelaySeconds : FallbackExchangeRewardAppearDelaySeconds;
    const float shown = _exchangeView.ShowAcceptedReward(icon, offer->Amount, delay, [this, offer = *offer] {
        OnExchangeRewardPresented.Raise(offer, _exchangeView.RewardTransform());
    });
    // The ghost starts to vanish 0.4 seconds before the reward's collect tail ends, but never
    // before the reward has been shown. With `shown` at 1 and the fallback tail of 1.3 the wait is
    // 1.9 seconds; a tail under 0.4 leaves it at 1.
    _phaseTimer = std::max(shown, shown + RewardCollectTailSeconds() - ExchangeVanishLeadSeconds);
    // The phase stays `SurpriseExchange` while the reward is shown, so no transition refreshes the
    // buttons after the trade.
    RefreshActionButtons();
    OnStateChanged.Raise();
}

void SpookyCatTownGameView::HandlePassClicked() {
    if (_phase == Phase::SurpriseExchange) {
        // If the rules refuse the skip, the ghost and its offer stay as they are.
        if (!_rules.SkipExchange()) return;
        _exchangeView.PlayGhostLeave();
        return MoveFromProp(_exchangeView.StandRoot());
    }
    // Asked before anything moves: a refused pass leaves the player at this door with no sound and
    // no walk.
    if (!_rules.TryPass()) return;
    PlayLeaveWindSfx();
    MoveToNextHouse();
}

// The player's cat, with a basket of candy on its head.

void SpookyCatTownGameView::ApplyProtagonistCat() {
    if (!_protagonistCat) return;
    const PlayerSaveData* save = FindCurrentSave();
    // The cat chosen here is the player's representative one. Without a save, or without a valid
    // cat in it, the configured cat takes over, wearing only the basket.
    const auto cat = save ? TownScoreLogic::ResolveRepresentativeCat(*save) : nullptr;
    if (cat && cat->CatId > 0) {
        std::vector<int> skins;
        for (const int skinId : CatSkinLogic::GetAllEquippedSkinIds(*cat)) {
            const CatSkinData* skin = GameDataContainer::CatSkinsByIndex().Find(skinId);
            // Whatever the cat wears on its head makes room for the basket, so a hat and a scarf
            // become scarf and basket. A skin without a data row is kept, as its slot is unknown.
            if (!skin || skin->SlotType != CatSkinSlotType::Head) skins.push_back(skinId);
        }
        skins.push_back(CandyBasketSkinId);
        _protagonistCat->ApplySkin(cat->CatId, skins, cat->BodyShape, cat->TailLength);
    } else {
        const SpookyCatTownConfigData* config = GameDataContainer::SpookyCatTownConfig();
        if (!config || config->ProtagonistCatId < 1) return;
        _protagonistCat->ApplySkin(config->ProtagonistCatId, BasketOnlySkinIds);
    }
    Idle();
}

}  // namespace qm
