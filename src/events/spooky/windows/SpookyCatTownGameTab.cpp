/*
 * Joins the street game to its event window. Bind reads the widgets from the template, and the
 * first OnWindowShow hands them to the game view and the tutorial and subscribes the handlers.
 * From then on the view reports what happened through events, and the handlers answer with toasts,
 * sounds, reward flights and refreshes of the window's HUD and milestones. The knock pulse and the
 * exit gate are worked out afresh from the current tab and phase whenever either may have changed.
 * Rule events and the event music last from show to hidden, while the view's own subscriptions are
 * made once.
 */
#include "events/spooky/windows/SpookyCatTownGameTab.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "events/seasonal/windows/SeasonalEventCells.h"
#include "events/seasonal/windows/SeasonalEventWindow.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/items/GameItemLogic.h"
#include "ui/cats/UICatSpine.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(SpookyCatTownGameTab);

namespace {

SpookyCatTownEventLogic& Rules() {
    return GameLogic::SpookyCatTown();
}

// Gives the first milestone with exactly this threshold, or null if there is none, so callers must
// check. Empty entries in the list are passed over.
const SpookyCatTownEventLogic::Milestone* FindMilestone(int threshold) {
    for (const auto* milestone : Rules().GetMilestones()) {
        if (milestone && milestone->Threshold == threshold) return milestone;
    }
    return nullptr;
}

}  // namespace

void SpookyCatTownGameTab::Bind(Fields& fields) {
    // The base class reads its own fields from the same template first. The names below are the
    // template's keys, so renaming one here without the template breaks that binding.
    SeasonalGameTab::Bind(fields);
    fields.Optional("_houseIndexLabel", _houseIndexLabel);
    fields.Required("_knockButton", _knockButton);
    fields.Required("_passButton", _passButton);
    fields.Optional("_primaryActionLabel", _primaryActionLabel);
    fields.Optional("_primaryActionCostLabel", _primaryActionCostLabel);
    fields.Optional("_passStreakDots", _passStreakDots);
    fields.Optional("_protagonistCat", _protagonistCat);
    fields.Optional("_catPickupAnchor", _catPickupAnchor);
    fields.Required("_houseRoot", _houseRoot);
    fields.Optional("_houseArtVariants", _houseArtVariants);
    fields.Optional("_doorRoot", _doorRoot);
    fields.Optional("_doorCat", _doorCat);
    fields.Optional("_treeRoot", _treeRoot);
    fields.Optional("_treeArt", _treeArt);
    fields.Optional("_treeBranchReward", _treeBranchReward);
    fields.Optional("_treeGroundReward", _treeGroundReward);
    fields.Optional("_treeGroundCat", _treeGroundCat);
    fields.Optional("_treeBranchGlowRoot", _treeBranchGlowRoot);
    fields.Optional("_treeGroundGlowRoot", _treeGroundGlowRoot);
    fields.Optional("_treeArrivalBats", _treeArrivalBats);
    // The box widgets go straight into the struct that the box view takes later. Its dim targets
    // have no key here, because Initialize derives them from the buttons.
    fields.Required("_boxRoot", _boxes.Root);
    fields.Optional("_boxPanelRoot", _boxes.PanelRoot);
    fields.Optional("_boxPanelBackground", _boxes.PanelBackground);
    fields.Required("_boxButtons", _boxes.BoxButtons);
    fields.Optional("_boxTitleLabel", _boxes.TitleLabel);
    fields.Optional("_boxSubtitleLabel", _boxes.SubtitleLabel);
    fields.Optional("_boxMaxRewardLabel", _boxes.MaxRewardLabel);
    fields.Optional("_boxTopEffectRoot", _boxes.TopEffectRoot);
    fields.Value("_boxSprites", _boxes.BoxSprites);
    fields.Value("_boxOpenBaseSprites", _boxes.BoxOpenBaseSprites);
    fields.Value("_boxOpenTopSprites", _boxes.BoxOpenTopSprites);
    fields.Value("_boxLidSprites", _boxes.BoxLidSprites);
    fields.Optional("_boxLids", _boxes.BoxLids);
    fields.Optional("_boxRevealRoots", _boxes.BoxRevealRoots);
    fields.Optional("_boxRevealAmountLabels", _boxes.BoxRevealAmountLabels);
    fields.Optional("_boxTopGlowRoots", _boxes.BoxTopGlowRoots);
    fields.Optional("_exchangeRoot", _exchangeRoot);
    fields.Optional("_standRoot", _standRoot);
    fields.Optional("_ghostLooks", _ghostLooks);
    fields.Optional("_standTitleLabel", _standTitleLabel);
    fields.Optional("_standCostLabel", _standCostLabel);
    fields.Optional("_standRewardRoot", _standRewardRoot);
    fields.Optional("_standRewardIcon", _standRewardIcon);
    fields.Optional("_standRewardAmountLabel", _standRewardAmountLabel);
    fields.Optional("_sky", _sky);
    fields.Optional("_cloud", _cloud);
    fields.Optional("_hill", _hill);
    fields.Optional("_road", _road);
    fields.Optional("_moon", _moon);
    fields.Optional("_bats", _bats);
    fields.Optional("_streetProps", _streetProps);
    fields.Optional("_backProps", _backProps);
    fields.Optional("_flickerLights", _flickerLights);
    fields.Optional("_tutorialDimRoot", _tutorialDimRoot);
    fields.Optional("_tutorialDimStrips", _tutorialDimStrips);
    // The tables are filled in place, so a tutorial, sound or timing value from the template lands
    // in the same object that the views use.
    fields.Value("_tutorialSpotlightPadding", _tutorial.SpotlightPadding);
    fields.Value("_tutorialResumeDelaySeconds", _tutorial.ResumeDelaySeconds);
    fields.Value("_bgmVolume", _sounds.BgmVolume);
    fields.Value("_rewardCollectTailSeconds", _timing.RewardCollectTailSeconds);
}

// The cast is unchecked, so this tab may only be hosted by a LiveOpsEventWindow_7. The methods
// that need reward icons or display items go through here; the rest use Shell().
LiveOpsEventWindow_7& SpookyCatTownGameTab::Window() const {
    return static_cast<LiveOpsEventWindow_7&>(Shell());
}

void SpookyCatTownGameTab::Initialize() {
    // OnWindowShow calls this at every show. Without the flag each further show would subscribe
    // the handlers again, and one box result would then play its sound and flight twice.
    if (_isInitialized) return;
    _isInitialized = true;
    _gameView.Bind(_houseIndexLabel, _knockButton, _passButton, _primaryActionLabel, _primaryActionCostLabel,
                   _passStreakDots, _protagonistCat);
    _gameView.House().Bind(_houseRoot, _houseArtVariants, {}, _doorRoot, _doorCat, _treeRoot, _treeArt,
                           _treeBranchReward, _treeGroundReward, _treeGroundCat);
    _gameView.House().BindTreeEffects(_treeBranchGlowRoot, _treeGroundGlowRoot, _treeArrivalBats);
    // Cleared and rebuilt with one entry per button, an empty handle for an empty button, so that
    // a dim target keeps the index of its box.
    _boxes.BoxDimTargets.clear();
    for (const auto& button : _boxes.BoxButtons) {
        _boxes.BoxDimTargets.push_back(button ? button->Object().GetComponent<Graphic>() : Handle<Graphic>{});
    }
    _gameView.BindMysteryBox(_boxes);
    _gameView.BindExchange(_exchangeRoot, _standRoot, _ghostLooks, _standTitleLabel, _standCostLabel, _standRewardRoot,
                           _standRewardIcon, _standRewardAmountLabel);
    _gameView.Background().Bind(_sky, _cloud, _hill, _road, _moon, _bats, _streetProps, _backProps, _flickerLights);
    // The view gets the addresses of this tab's tables, not copies, so both must stay where they
    // are while the view uses them.
    _gameView.BindSounds(&_sounds);
    _gameView.BindTiming(&_timing);

    // The view knows nothing of the window, so it asks for token texts and reward icons through
    // these callbacks. They look up the shell at the time of the call and rely on this tab being
    // alive.
    _gameView.SeasonTokenAmountTextResolver = [this](int amount) { return Shell().BuildSeasonTokenAmountText(amount); };
    _gameView.ExchangeCostTextResolver = [this](int cost) { return Shell().BuildSeasonTokenAmountText(cost); };
    _gameView.ExchangeRewardIconResolver = [this](const SpookyCatTownExchangeOffer& offer) {
        return Window().ResolveRewardIcon(offer.RewardType, offer.RewardIndex);
    };
    _gameView.OnKnockRejectedByBasket.Subscribe(this, &SpookyCatTownGameTab::ShowCollectBasketGuide);
    _gameView.OnKnockRejectedAfterEnd.Subscribe(this, &SpookyCatTownGameTab::ShowFinishedNotice);
    _gameView.OnBoxResultPresented.Subscribe(this, &SpookyCatTownGameTab::HandleBoxResultPresented);
    _gameView.OnAdSkipTicketPresented.Subscribe(this, &SpookyCatTownGameTab::HandleAdSkipTicketPresented);
    _gameView.OnMilestoneRewardPresented.Subscribe(this, &SpookyCatTownGameTab::HandleMilestoneRewardPresented);
    _gameView.OnExchangeRewardPresented.Subscribe(this, &SpookyCatTownGameTab::HandleExchangeRewardPresented);
    // A tree stop reaches the player in two parts: this event brings the toast that names the
    // find, and the milestone or ticket event brings the flight.
    _gameView.OnTreeStopStaged.Subscribe(this, &SpookyCatTownGameTab::HandleTreeStopStaged);
    _gameView.OnStateChanged.Subscribe(this, &SpookyCatTownGameTab::HandleGameStateChanged);
    // The pulse depends on whether the knock button takes input, so it is checked again each time
    // the buttons are refreshed.
    _gameView.OnActionButtonsRefreshed.Subscribe(this, &SpookyCatTownGameTab::RefreshKnockUrge);

    _gameView.TutorialAllowedInput = [] { return Rules().GetTutorialAllowedInput(); };
    SpookyCatTownTutorial::Widgets tutorial{
        .DimRoot = _tutorialDimRoot,
        .KnockButton = _knockButton,
        .PassButton = _passButton,
        .FirstBoxButton = _boxes.BoxButtons.empty() || !_boxes.BoxButtons.front()
                              ? Handle<SceneObject>{}
                              : Handle<SceneObject>(&_boxes.BoxButtons.front()->Object())};
    // The tutorial has a fixed number of strip slots and the template any number of strips. The
    // loop ends at the smaller one: extra strips are ignored and slots left over stay empty.
    for (std::size_t i = 0; i < tutorial.DimStrips.size() && i < _tutorialDimStrips.size(); ++i) {
        tutorial.DimStrips[i] = _tutorialDimStrips[i];
    }
    _tutorial.Bind(Shell(), std::move(tutorial));
    // The tutorial's highlight and the knock pulse exclude each other, so the tutorial is given
    // both ways to act on the pulse: to end it and to have it judged again.
    _tutorial.StopKnockUrge = [this] { StopKnockUrge(); };
    _tutorial.RefreshKnockUrge = [this] { RefreshKnockUrge(); };
}

// The window's life.

void SpookyCatTownGameTab::OnWindowShow() {
    // Comes before the subscriptions, since the tutorial that receives step changes must already
    // be bound to its shell and widgets.
    Initialize();
    // A box paid for before the street closed is paid out now, before the HUD counts the candy: the window in its
    // shop-only days never enters the game tab, where the box would otherwise be settled.
    if (Rules().ResolvePhase() == SpookyCatTownPhase::BoxReveal) Rules().SettlePendingBoxOnExpiry();
    // These two hang on the shared rules, not on the view, and are taken back in OnWindowHidden.
    // The pair must stay balanced, or a window shown again would handle each knock twice.
    Rules().OnKnockCountChanged.Subscribe(this, &SpookyCatTownGameTab::HandleKnockCountChanged);
    Rules().OnTutorialStepChanged.Subscribe(&_tutorial, &SpookyCatTownTutorial::HandleTutorialStepChanged);
}

void SpookyCatTownGameTab::OnWindowShown() {
    ApplyEventBgm();
}

void SpookyCatTownGameTab::OnWindowHide() {
    // Kills the pulse and sets the button back to its base scale, so the next show does not start
    // from a half-grown button.
    StopKnockUrge();
    // The step's bubble stands above the window, and takes no tap that would close it once the window is gone.
    _tutorial.HideTutorialPresentation();
}

void SpookyCatTownGameTab::OnWindowHidden() {
    Rules().OnKnockCountChanged.Unsubscribe(this, &SpookyCatTownGameTab::HandleKnockCountChanged);
    Rules().OnTutorialStepChanged.Unsubscribe(&_tutorial, &SpookyCatTownTutorial::HandleTutorialStepChanged);
    // The event tune plays on while the window is closing and gives way only once it is hidden.
    RestorePreviousBgm();
}

void SpookyCatTownGameTab::OnWindowDestroy() {
    _gameView.Unbind();
}

void SpookyCatTownGameTab::Enter() {
    _gameView.Enter();
    // Comes after the view has entered, because the gate reads the view's phase: entering with a
    // box still to be opened locks the window at once.
    RefreshExitGate();
}

void SpookyCatTownGameTab::Exit() {
    _gameView.Exit();
    StopKnockUrge();
    // Set outright rather than through RefreshExitGate, which could still find the box phase on
    // the Game tab and leave the window locked after the game page is gone.
    Shell().SetExitAllowed(true);
}

void SpookyCatTownGameTab::OnTabSelected(SeasonalEventTab tab) {
    // The stop goes by the tab passed in, while the two refreshes below read the shell's current
    // tab.
    if (tab != SeasonalEventTab::Game) StopKnockUrge();
    RefreshKnockUrge();
    RefreshExitGate();
}

void SpookyCatTownGameTab::Tick(float unscaledDelta) {
    // The street stands still on the other tabs, but the tutorial ticks on all of them.
    if (Shell().CurrentTab() == SeasonalEventTab::Game) _gameView.Tick(unscaledDelta);
    _tutorial.Tick();
}

bool SpookyCatTownGameTab::HoldsEntryOnGame() const {
    return Rules().IsTutorialActive() || Rules().IsTutorialPending();
}

// Returns true only when a tree stop was queued for the milestone; on false nothing has changed.
// The milestone is not marked as presented here but in HandleMilestoneRewardPresented, once the
// view shows the reward.
bool SpookyCatTownGameTab::TryStageMilestonePresentation(int threshold) {
    if (!_gameView.CanStageTreeStop() || !_gameView.IsActive()) return false;
    const auto* milestone = FindMilestone(threshold);
    if (!milestone) return false;
    const int rewardIndex = Rules().ResolveMilestoneRewardIndex(*milestone);
    // For a cat the reward index doubles as the cat's id; 0 tells the view that there is no cat to
    // show.
    const int catId = milestone->RewardType == SpookyCatTownRewardType::Cat ? rewardIndex : 0;
    _gameView.EnqueueMilestoneTreeStop(threshold, SpookyCatTownTreeRewardSlots::Resolve(milestone->RewardType),
                                       Window().ResolveRewardIcon(milestone->RewardType, rewardIndex), catId);
    return true;
}

// The music.

void SpookyCatTownGameTab::ApplyEventBgm() {
    if (!SoundManager::HasInstance()) return;
    const auto sound = SoundManager::Instance();
    // The event tune itself is never remembered. If a tune A was playing, the first call stores A;
    // a second call finds the event tune current and keeps A, so A is what comes back.
    if (sound->CurrentBgmKey() != HalloweenBgmKey) _previousBgmKey = sound->CurrentBgmKey();
    sound->PlayBgm(HalloweenBgmKey, true, _sounds.BgmVolume);
}

void SpookyCatTownGameTab::RestorePreviousBgm() {
    if (!SoundManager::HasInstance() || _previousBgmKey.empty()) return;
    SoundManager::Instance()->PlayBgm(_previousBgmKey);
    // The cleared key turns a second call into a no-op, so it cannot cut into music chosen since.
    _previousBgmKey.clear();
}

// The knock urge and the exit gate.

void SpookyCatTownGameTab::RefreshKnockUrge() {
    // The pulse runs only if knocking is possible and passing is not. IsAttached() stands before
    // the first use of Shell(), and the order matters because the checks stop at the first false
    // one.
    const bool shouldRun = _knockButton && _knockButton->IsInteractable() && IsAttached() &&
                           Shell().CurrentTab() == SeasonalEventTab::Game &&
                           _gameView.Phase() == SpookyCatTownPhase::AwaitingChoice && !Rules().CanPass() &&
                           !_tutorial.IsHighlighting();
    if (!shouldRun) return StopKnockUrge();
    // A running pulse is left alone. Reading the scale again in mid-pulse would take a grown
    // button as the base: from 1.03 the next peak would be about 1.08 instead of 1.05.
    if (_knockUrgeTween.IsActive()) return;
    _knockUrgeBaseScale = _knockButton->Object().LocalScale();
    _knockUrgeTween =
        Tween::Scale(_knockButton, _knockUrgeBaseScale * KnockUrgeScaleMultiplier, KnockUrgeDurationSeconds)
            .SetEase(Easing::InOutSine)
            .SetLoops(Tween::Forever, LoopType::Yoyo)
            .SetUnscaled();
}

void SpookyCatTownGameTab::StopKnockUrge() {
    // The stored scale belongs to a running pulse. Without this check, a call before the first
    // pulse would force the button to the default scale of 1.
    if (!_knockUrgeTween.IsActive()) return;
    _knockUrgeTween.Kill();
    _knockUrgeTween = {};
    if (_knockButton) _knockButton->Object().SetLocalScale(_knockUrgeBaseScale);
}

void SpookyCatTownGameTab::RefreshExitGate() {
    // View events can ask for a refresh while the tab has no shell, and then there is no gate to
    // set.
    if (!IsAttached()) return;
    const bool isRevealing =
        Shell().CurrentTab() == SeasonalEventTab::Game && _gameView.Phase() == SpookyCatTownPhase::BoxReveal;
    Shell().SetExitAllowed(!isRevealing);
}

void SpookyCatTownGameTab::HandleGameStateChanged() {
    Shell().RefreshHud();
    Shell().RefreshMilestones();
    RefreshExitGate();
}

void SpookyCatTownGameTab::HandleKnockCountChanged(int) {
    Shell().RefreshMilestones();
}

// What the street pays.

void SpookyCatTownGameTab::ShowCollectBasketGuide() {
    std::string message = Localize("UI/LiveOpsEvent/7/CollectBasketGuide");
    // A missing text shows no toast at all rather than an empty one.
    if (!message.empty()) SeasonalEventShell::ShowToast(std::move(message));
}

void SpookyCatTownGameTab::ShowFinishedNotice() {
    SeasonalEventShell::ShowToast(LiveOpsEventWindow::LocalizedExpiredText());
}

void SpookyCatTownGameTab::HandleBoxResultPresented(const SpookyCatTownBoxResult& result, Handle<SceneObject> source) {
    // Every result other than Base is celebrated as a jackpot. The token flight follows in both
    // cases and is dropped only if the amount is not positive.
    if (result.Result == MysteryBoxResult::Base) {
        _sounds.PlayBaseBoxResult();
    } else {
        _sounds.PlayJackpot();
        Shell().PlayCelebrationConfetti();
    }
    PlaySeasonTokenCollectEffect(result.SeasonTokenAmount, source);
}

void SpookyCatTownGameTab::PlaySeasonTokenCollectEffect(int amount, const Handle<SceneObject>& source) {
    if (amount <= 0) return;
    // Without a source object the tokens fly from the middle of the screen.
    const Vec2 start = source ? ToScreenPoint(*source) : Screen::Center();
    PlayCollect(GameItem{GameItemType::LiveOpsSeasonToken, amount, Shell().EventIndex()}, start, false);
}

void SpookyCatTownGameTab::PlayCollect(const std::optional<GameItem>& reward, Vec2 start, bool isCat) {
    if (!reward || !CollectEffectManager::HasInstance()) return;
    const SpookyCatTownSoundTable* sounds = &_sounds;
    // The flight may land after this tab is gone. The callback therefore holds the life token and
    // follows the pointer to the sound table only while the token still says the tab lives.
    const LifeToken life = Life();
    CollectEffectManager::Instance()->PlayCollectEffect(*reward, start, {.OnArrived = [sounds, life, isCat] {
        if (*life) sounds->PlayRewardGain(isCat);
    }});
}

// Picks the start of a flight from the first place that exists: the template's anchor, the top of
// the protagonist cat, the top of the reward, the milestone's cell, then the screen centre. The
// source passed in thus counts only when anchor and cat are both missing. A threshold of 0 means
// no milestone and skips the cell search.
Vec2 SpookyCatTownGameTab::ResolveCatPickupAnchor(const Handle<SceneObject>& rewardSource, int threshold) const {
    if (_catPickupAnchor) return ToScreenPoint(_catPickupAnchor->Object());
    if (const auto cat = _gameView.ProtagonistCatTransform())
        return SpookyCatTownTutorial::ResolveTopCenterScreenPoint(*cat);
    if (rewardSource) return SpookyCatTownTutorial::ResolveTopCenterScreenPoint(*rewardSource);
    if (threshold > 0) {
        const auto cells = Shell().MilestoneCells();
        const auto cell = std::ranges::find_if(cells, [&](const auto& c) { return c && c->Threshold() == threshold; });
        if (cell != cells.end()) return UIRect::ScreenCenterOf(cell->Get());
    }
    return Screen::Center();
}

void SpookyCatTownGameTab::HandleTreeStopStaged(int milestoneThreshold, int adSkipTicketAmount) {
    // A ticket amount decides the kind of stop, so the threshold is not looked up for a ticket
    // stop.
    if (adSkipTicketAmount > 0) return SeasonalEventShell::ShowToast(Localize("UI/LiveOpsEvent/7/AdSkipTreeFound"));
    const auto* milestone = FindMilestone(milestoneThreshold);
    if (!milestone) return;
    if (milestone->RewardType == SpookyCatTownRewardType::Cat) {
        return SeasonalEventShell::ShowToast(Localize("UI/LiveOpsEvent/7/MilestoneCatFound"));
    }
    const auto item = Window().ResolveRewardDisplayItem(
        milestone->RewardType, Rules().ResolveMilestoneRewardIndex(*milestone), milestone->RewardAmount);
    // An item that cannot be resolved gives an empty name, and then no toast is shown.
    const std::string name = item ? GameItemLogic::GetDisplayName(*item) : std::string();
    if (!name.empty()) SeasonalEventShell::ShowToast(Localize("UI/LiveOpsEvent/7/MilestoneFound", {{"ITEM", name}}));
}

void SpookyCatTownGameTab::HandleMilestoneRewardPresented(int threshold, Handle<SceneObject> source) {
    const auto* milestone = FindMilestone(threshold);
    if (!milestone) return;
    const int rewardIndex = Rules().ResolveMilestoneRewardIndex(*milestone);
    PlayCollect(Window().ResolveRewardDisplayItem(milestone->RewardType, rewardIndex, milestone->RewardAmount),
                ResolveCatPickupAnchor(source, threshold), milestone->RewardType == SpookyCatTownRewardType::Cat);
    // Marked even if no flight could be played, for instance without a collect effect manager.
    // Only an unknown threshold returns earlier and stays unmarked.
    Shell().MarkMilestonePresented(threshold);
}

void SpookyCatTownGameTab::HandleAdSkipTicketPresented(int amount, Handle<SceneObject> source) {
    if (amount < 1) return;
    PlayCollect(GameItem{GameItemType::AdSkipTicket, amount, GameItem::NoIndex}, ResolveCatPickupAnchor(source, 0),
                false);
}

void SpookyCatTownGameTab::HandleExchangeRewardPresented(const SpookyCatTownExchangeOffer& offer,
                                                         Handle<SceneObject> source) {
    // An invalid offer is dropped before its type and index are used to look up an item.
    if (!offer.IsValid()) return;
    PlayCollect(Window().ResolveRewardDisplayItem(offer.RewardType, offer.RewardIndex, offer.Amount),
                ResolveCatPickupAnchor(source, 0), offer.RewardType == SpookyCatTownRewardType::Cat);
}

Vec2 SpookyCatTownGameTab::ToScreenPoint(const SceneObject& target) {
    return UIRect::ScreenCenterOf(target);
}

}  // namespace qm
