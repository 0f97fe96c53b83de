/*
 * Runs the window frame that the seasonal events share: its tabs, currency HUD, remaining time,
 * milestone track and shop layout. A traits object supplies what differs between events, and the
 * attached game tab plays the event's own game, told of each stage by calls from here. A showing
 * first settles its mode, then fills the HUD and rows, and selects a tab last; hiding leaves the
 * game tab before it drops the logic events. In the carryover mode only the shop remains, and
 * `SelectTab` sends every choice there. Button listeners last from initialization to destruction,
 * while logic events are subscribed only during a showing.
 */
#include "events/seasonal/windows/SeasonalEventShell.h"

#include <fmt/format.h>
#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/text/Label.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/seasonal/windows/SeasonalEventCells.h"
#include "logic/GameLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/widgets/text/TMPSpriteTagResolver.h"
#include "ui/windows/promotions/IapPackageCardCell.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {
namespace {

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

}  // namespace

void SeasonalGameTab::Attach(SeasonalEventShell& shell) {
    // Only the address is kept, so the shell must outlive the tab's use of it.
    _shell = &shell;
}

// The traits are kept by address, so they must live as long as the window.
SeasonalEventShell::SeasonalEventShell(const SeasonalEventWindowTraits& shape)
    : LiveOpsEventWindow(shape.EventIndex), _shape(&shape) {
    _spawnedMissionCells.reserve(4);
    _spawnedShopCells.reserve(12);
}

void SeasonalEventShell::Bind(Fields& fields) {
    // The base class binds its own fields first. Most references here are optional, so a layout
    // may leave parts out, and code that calls into them tests them first.
    LiveOpsEventWindow::Bind(fields);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_remainingTimeLabelText", _remainingTimeLabelText);
    fields.Optional("_eventTokenHudRoot", _eventTokenHudRoot);
    fields.Optional("_eventTokenText", _eventTokenText);
    fields.Optional("_seasonTokenText", _seasonTokenText);
    fields.Optional("_eventTokenPreviewButton", _eventTokenPreviewButton);
    fields.Optional("_seasonTokenPreviewButton", _seasonTokenPreviewButton);
    fields.Optional("_eventTokenBuyButton", _eventTokenBuyButton);
    fields.Optional("_seasonTokenBuyButton", _seasonTokenBuyButton);
    fields.Optional("_tabBarRoot", _tabBarRoot);
    fields.Optional("_tabButtons", _tabButtons);
    fields.Optional("_tabPages", _tabPages);
    fields.Optional("_tabSelectedObjects", _tabSelectedObjects);
    fields.Optional("_missionTabRedDot", _missionTabRedDot);
    fields.Optional("_carryoverBannerRoot", _carryoverBannerRoot);
    fields.Optional("_carryoverPreNoticeRoot", _carryoverPreNoticeRoot);
    fields.Optional("_packageSlotRoot", _packageSlotRoot);
    fields.Optional("_packageCard", _packageCard);
    fields.Optional("_shopScrollRoot", _shopScrollRoot);
    fields.Optional("_celebrationConfettiParticle", _celebrationConfettiParticle);
    fields.Optional("_gameTab", _gameTab);
    fields.Optional("_missionBanner", _missionBanner);
    fields.Value("_missionBannerAnim", _missionBannerAnim);
    fields.Value("_missionBannerTrack", _missionBannerTrack);
    fields.Optional("_milestoneCells", _milestoneCells);
    fields.Optional("_milestoneProgressSlider", _milestoneProgressSlider);
    fields.Optional("_milestoneCountText", _milestoneCountText);
    fields.Optional("_missionCellTemplate", _missionCellTemplate);
    fields.Optional("_missionCellRoot", _missionCellRoot);
    // The place in `_missionIcons` is fixed here: login 0, feeding 1, facility upgrade 2, playing
    // 3. Code that picks an icon by index depends on this order.
    fields.Value("_missionIconLogin", _missionIcons[0]);
    fields.Value("_missionIconFeedCat", _missionIcons[1]);
    fields.Value("_missionIconUpgradeFacility", _missionIcons[2]);
    fields.Value("_missionIconPlayGame", _missionIcons[3]);
    fields.Optional("_shopCellTemplate", _shopCellTemplate);
    fields.Optional("_shopCellRoot", _shopCellRoot);
}

// Life.

void SeasonalEventShell::OnInitializeContent() {
    AddListeners();
    // A row pattern placed in the window must never show as a row.
    SetActive(_missionCellTemplate, false);
    SetActive(_shopCellTemplate, false);
    if (_gameTab) _gameTab->Attach(*this);
}

void SeasonalEventShell::AddListeners() {
    for (size_t i = 0; i < _tabButtons.size(); ++i) {
        if (!_tabButtons[i]) continue;
        // A button's place in the list is its `Tab` value. `_tabButtons`, `_tabPages` and
        // `_tabSelectedObjects` must therefore all follow the order of the enum.
        const auto tab = static_cast<Tab>(i);
        _tabButtons[i]->OnClick.Subscribe(this, [this, tab] { SelectTab(tab); });
    }
    if (_eventTokenPreviewButton)
        _eventTokenPreviewButton->OnClick.Subscribe(this, &SeasonalEventShell::HandleEventTokenPreviewClicked);
    if (_seasonTokenPreviewButton)
        _seasonTokenPreviewButton->OnClick.Subscribe(this, &SeasonalEventShell::HandleSeasonTokenPreviewClicked);
    if (_eventTokenBuyButton)
        _eventTokenBuyButton->OnClick.Subscribe(this, &SeasonalEventShell::HandleCurrencyBuyClicked);
    if (_seasonTokenBuyButton)
        _seasonTokenBuyButton->OnClick.Subscribe(this, &SeasonalEventShell::HandleCurrencyBuyClicked);
}

// The tab lambdas were subscribed under `this` too, so unsubscribing by owner removes them without
// keeping each one.
void SeasonalEventShell::RemoveListeners() {
    for (const auto& button : _tabButtons)
        if (button) button->OnClick.Unsubscribe(this);
    for (const auto& button :
         {_eventTokenPreviewButton, _seasonTokenPreviewButton, _eventTokenBuyButton, _seasonTokenBuyButton})
        if (button) button->OnClick.Unsubscribe(this);
}

void SeasonalEventShell::OnShowContent() {
    _isContentShown = true;
    // Nothing may carry over from the last showing: neither the package that was bound nor the
    // milestones that were still waiting to be presented.
    _boundPackageShopIndex = 0;
    _unharvestedMilestoneThresholds.clear();
    BeginShowing();
    SubscribeLogicEvents();
    if (_gameTab) _gameTab->OnWindowShow();
    // The mode comes before the rows, since it decides which roots are visible and how tall the
    // shop's scroll area is.
    ApplyCarryoverShopMode();
    RefreshRemainingTime();
    RefreshHud();
    RefreshMilestones();
    RebuildMissionCells();
    RebuildShopCells();
    // Comes after the rows are built, because selecting the mission or shop tab refreshes them.
    // The game tab has had `OnWindowShow` by now and gets `OnWindowShown` only once the entry tab
    // is chosen.
    SelectTab(ResolveEntryTab());
    if (_gameTab) _gameTab->OnWindowShown();
}

void SeasonalEventShell::OnHideContent() {
    _isContentShown = false;
    if (_gameTab) _gameTab->OnWindowHide();
    // Exits the game tab while the logic events are still connected. If another tab is showing,
    // the game tab has already been left and this does nothing.
    LeaveGameTab();
    UnsubscribeLogicEvents();
    EndShowing();
    if (_gameTab) _gameTab->OnWindowHidden();
}

void SeasonalEventShell::OnUpdateContent() {
    // Ticks whichever tab is selected, on unscaled time, so the game tab has to tell by itself
    // whether it is entered.
    if (_gameTab) _gameTab->Tick(Time::UnscaledDelta());
}

void SeasonalEventShell::OnDestroyContent() {
    RemoveListeners();
    if (_gameTab) _gameTab->OnWindowDestroy();
}

// The mode of a showing.

void SeasonalEventShell::ApplyCarryoverShopMode() {
    // Everything that belongs to playing is hidden in this mode: tab bar, event token, package and
    // guide button. The banner takes the opposite state.
    const bool isCarryover = IsCarryoverShop();
    SetActive(_tabBarRoot, !isCarryover);
    SetActive(_eventTokenHudRoot, !isCarryover);
    // The slot also stays hidden when there is no card to put in it.
    SetActive(_packageSlotRoot, !isCarryover && _packageCard);
    SetActive(_carryoverBannerRoot, isCarryover);
    RefreshCarryoverPreNotice();
    SetGuideButtonShown(!isCarryover);
    RefreshTitle(isCarryover);
    RefreshShopScrollLayout(isCarryover);
    if (isCarryover && _remainingTimeLabelText && !Shape().CarryoverTimerLabelTerm.empty())
        _remainingTimeLabelText->SetText(Localize(Shape().CarryoverTimerLabelTerm));
}

void SeasonalEventShell::RefreshTitle(bool isCarryover) {
    if (_titleText) _titleText->SetText(Localize(isCarryover ? Shape().CarryoverTitleTerm : Shape().TitleTerm));
}

void SeasonalEventShell::RefreshCarryoverPreNotice() {
    // The notice belongs to the shop tab while the event is still running, so it must be refreshed
    // when either the mode or the tab changes.
    SetActive(_carryoverPreNoticeRoot, !IsCarryoverShop() && _currentTab == Tab::Shop);
}

void SeasonalEventShell::RefreshShopScrollLayout(bool isCarryover) {
    if (!_shopScrollRoot) return;
    // The layout's own position and size are kept once, and each change is worked out from them.
    // Adding to the current values would make the area grow with each showing.
    if (!_hasShopScrollBase) {
        _shopScrollBasePosition = _shopScrollRoot->AnchoredPosition();
        _shopScrollBaseSize = _shopScrollRoot->SizeDelta();
        _hasShopScrollBase = true;
    }
    const float freed = isCarryover ? MeasureFreedHeightByPackageSlot() : 0;
    if (isCarryover && freed <= 0) return;
    // With 100 freed, the height grows by 100 and the position rises by 50. For a pivot at
    // mid-height this moves the top edge up by 100 and leaves the bottom where it was. Outside the
    // carryover mode `freed` is 0, which restores the base layout.
    _shopScrollRoot->SetAnchoredPosition(_shopScrollBasePosition + Vec2(0, freed / 2));
    _shopScrollRoot->SetSizeDelta(_shopScrollBaseSize + Vec2(0, freed));
}

// The freed height is the slot's own plus the gap below it. With a slot 200 high whose bottom is
// at 300 and a scroll top at 280, the gap is 20 and the result 220. An overlap counts as a gap of
// 0.
float SeasonalEventShell::MeasureFreedHeightByPackageSlot() const {
    if (!_packageSlotRoot || !_shopScrollRoot) return 0;
    const UIRect* slot = UIRect::Of(*_packageSlotRoot);
    // The two are compared by local position, which means something only under the same parent.
    // Otherwise nothing counts as freed.
    if (!slot || _packageSlotRoot->Parent() != _shopScrollRoot->Object().Parent()) return 0;
    const float slotBottom = _packageSlotRoot->LocalPosition().y + slot->LocalRect().Min.y;
    const Rect& scroll = _shopScrollRoot->LocalRect();
    const float scrollTop = _shopScrollRoot->Object().LocalPosition().y + scroll.Min.y + scroll.Height();
    const float gap = std::max(slotBottom - scrollTop, 0.f);
    return std::max(slot->LocalRect().Height() + gap, 0.f);
}

// The remaining time.

void SeasonalEventShell::RefreshRemainingTime() {
    // One reading of the server's clock serves both the event's and the shop's remaining time.
    const DateTime now = ServerTimeProvider::UtcNow();
    const TimeSpan remaining = Events().GetRemainingTime(EventIndex(), now);
    // Once a showing. At a show after the end the content is still to be built, and is built for it.
    if (remaining <= TimeSpan::Zero() && !IsPeriodExpired()) {
        SetPeriodExpired();
        if (_isContentShown) {
            RefreshMissionCells();
            if (_gameTab) _gameTab->OnPeriodExpired();
        }
    }
    // The finished text stands alone: the label in front of it reads as the start of a time still counting.
    SetActive(_remainingTimeLabelText, IsCarryoverShop() || remaining > TimeSpan::Zero());
    // During the event, or after it without a carryover shop, the base window words the time. In
    // the carryover mode the same label counts down to the closing of the shop instead.
    if (!IsCarryoverShop()) return ShowRemainingTime(remaining);
    if (const Handle<Label> text = RemainingTimeText())
        text->SetText(TimeFormatUtil::FormatRemainingTime(Events().GetShopRemainingTime(EventIndex(), now)));
}

// The HUD.

void SeasonalEventShell::RefreshHudTexts(int eventTokens, int seasonTokens) {
    if (_eventTokenText) _eventTokenText->SetText(fmt::format("{}", eventTokens));
    if (_seasonTokenText) _seasonTokenText->SetText(fmt::format("{}", seasonTokens));
    // Told last, so the game tab finds both texts already up to date.
    if (_gameTab) _gameTab->OnHudRefreshed();
}

const std::string& SeasonalEventShell::SeasonTokenSpriteTag() const {
    // Looked up once per window. An empty result is kept as well, so a missing row or sprite is
    // not searched for again, and the amount then shows as digits alone.
    if (!_seasonTokenSpriteTag) {
        const auto* row = Events().GetEventData(EventIndex());
        _seasonTokenSpriteTag =
            row ? TMPSpriteTagResolver::GetTagFromResourcePathOrEmpty(row->SeasonTokenIconPath) : "";
    }
    return *_seasonTokenSpriteTag;
}

std::string SeasonalEventShell::BuildSeasonTokenAmountText(int amount) const {
    const std::string& tag = SeasonTokenSpriteTag();
    if (tag.empty()) return fmt::format("{}", amount);
    return fmt::format("{}{}{}", tag, Shape().SpriteNumberGap, amount);
}

std::string SeasonalEventShell::BuildEventTokenBalanceText(int amount) const {
    if (!_eventTokenSpriteTag) {
        const auto* row = Events().GetEventData(EventIndex());
        const std::string name = row ? row->TokenSpriteAssetName : "";
        const auto tag = name.empty() ? std::nullopt : TMPSpriteTagResolver::TryGetTag(name);
        // Warns only when a sprite is named but cannot be found. As the empty tag is stored below,
        // the warning comes at most once per window.
        if (!name.empty() && !tag)
            Log::Warning(
                "[{}] TMP 스프라이트 애셋 '{}'이 아직 없어 비치볼 보유량을 숫자만 표시한다(아트 임포트 후 자동 적용).",
                Shape().LogName, name);
        _eventTokenSpriteTag = tag.value_or("");
    }
    if (_eventTokenSpriteTag->empty()) return fmt::format("{}", amount);
    return fmt::format("{} {}", *_eventTokenSpriteTag, amount);
}

void SeasonalEventShell::HandleEventTokenPreviewClicked() {
    PreviewWindow::OpenJustPreviewAsync({GameItemType::LiveOpsToken, 0, EventIndex()}, true).Forget();
}

void SeasonalEventShell::HandleSeasonTokenPreviewClicked() {
    PreviewWindow::OpenJustPreviewAsync({GameItemType::LiveOpsSeasonToken, 0, EventIndex()}, true).Forget();
}

void SeasonalEventShell::SetCurrencyBuyButtonsVisible(bool isVisible) {
    SetActive(_eventTokenBuyButton, isVisible);
    SetActive(_seasonTokenBuyButton, isVisible);
}

// Tabs.

SeasonalEventTab SeasonalEventShell::ResolveEntryTab() const {
    if (IsCarryoverShop()) return Tab::Shop;
    if (!FirstEntryGuide::HasConsumed(GuidePrefKey())) return Tab::Game;
    if (_gameTab && _gameTab->HoldsEntryOnGame()) return Tab::Game;
    if (EventTokenCount() < 1 && HasClaimableMission()) return Tab::Mission;
    return Tab::Game;
}

void SeasonalEventShell::SelectTab(Tab tab) {
    // Overrides any caller, since the other tabs have no place in the carryover mode.
    if (IsCarryoverShop()) tab = Tab::Shop;
    // Runs before the pages switch, so the game tab exits while its page is still the one
    // selected.
    if (tab != Tab::Game) LeaveGameTab();
    _currentTab = tab;
    for (size_t i = 0; i < _tabPages.size(); ++i) SetActive(_tabPages[i], static_cast<Tab>(i) == tab);
    for (size_t i = 0; i < _tabSelectedObjects.size(); ++i)
        SetActive(_tabSelectedObjects[i], static_cast<Tab>(i) == tab);
    SetCurrencyBuyButtonsVisible(tab != Tab::Shop);
    RefreshCarryoverPreNotice();
    if (tab == Tab::Mission) {
        // The rows are brought up to date as their tab opens, so changes made while another tab
        // was in front show here.
        RefreshMissionCells();
        EnsureMissionBannerPlaying();
    }
    if (tab == Tab::Shop) RefreshShopCells();
    if (!_gameTab) return;
    if (tab == Tab::Game) {
        // Set before `Enter`, so that a leave asked for from within it still reaches `Exit`.
        // Selecting the game tab again calls `Enter` again with no `Exit` between.
        _isGameTabEntered = true;
        _gameTab->Enter();
    }
    _gameTab->OnTabSelected(tab);
}

void SeasonalEventShell::LeaveGameTab() {
    // The flag is cleared before `Exit` is called, so each entered state is left once, even if
    // leaving is asked for again on the way.
    if (!std::exchange(_isGameTabEntered, false) || !_gameTab) return;
    _gameTab->Exit();
}

void SeasonalEventShell::EnsureMissionBannerPlaying() {
    AnimationState* state = _missionBanner ? _missionBanner->State() : nullptr;
    if (!state || _missionBannerAnim.empty()) return;
    const auto current = state->Current(_missionBannerTrack);
    // The clip is already playing on this track; setting it again would restart it from the first
    // frame each time the tab is selected.
    if (current && current->Clip && current->Clip->Name == _missionBannerAnim) return;
    state->SetAnimation(_missionBannerTrack, _missionBannerAnim, true);
}

// Close and tab buttons are locked together, so that neither can take the player away while
// leaving is not allowed.
void SeasonalEventShell::SetExitAllowed(bool isAllowed) {
    SetCloseInteractable(isAllowed);
    for (const auto& button : _tabButtons)
        if (button) button->SetInteractable(isAllowed);
}

// The track.

float SeasonalEventShell::ResolveMilestoneTrackFill(int count, std::span<const int> thresholds) {
    const auto v = static_cast<float>(count);
    // Without milestones the count is taken out of 100, so 25 fills a quarter.
    if (thresholds.empty()) return std::clamp(v / 100.f, 0.f, 1.f);
    const auto n = static_cast<float>(thresholds.size());
    float previous = 0;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        const auto threshold = static_cast<float>(thresholds[i]);
        if (v <= threshold) {
            const float span = threshold - previous;
            // A first threshold of 0 leaves no span to divide by; its part then counts as full.
            const float share = span <= 0 ? 1.f : std::clamp((v - previous) / span, 0.f, 1.f);
            return (static_cast<float>(i) + share) / n;
        }
        previous = threshold;
    }
    return 1;
}

// The milestone no longer waits to be presented, and the track is redrawn at once to show that.
void SeasonalEventShell::MarkMilestonePresented(int threshold) {
    _unharvestedMilestoneThresholds.erase(threshold);
    RefreshMilestones();
}

void SeasonalEventShell::SetAllMilestoneCellsClaimed(bool isClaimed) {
    // Changes only the checks on the cells; what the logic holds as claimed is not touched.
    for (const auto& cell : _milestoneCells)
        if (cell) cell->SetClaimed(isClaimed);
}

// Feedback.

void SeasonalEventShell::PlayCelebrationConfetti() {
    if (!_celebrationConfettiParticle) return;
    // Clears the particles still in the air, so a second celebration soon after the first starts
    // afresh.
    _celebrationConfettiParticle->Stop(ParticleStop::EmittingAndClear);
    _celebrationConfettiParticle->Play();
}

void SeasonalEventShell::ShowToast(std::string message) {
    // An empty message opens no toast. Otherwise the toast is started without waiting for it to
    // end.
    if (message.empty()) return;
    SystemMessageWindow::ShowMessageAsync(std::move(message), ToastTextColor, ToastDurationSeconds, true).Forget();
}

}  // namespace qm
