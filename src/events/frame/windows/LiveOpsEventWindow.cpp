/*
 * Runs the life of an event window around hooks that each event fills in. A constant table row,
 * picked by window number, decides when closing asks first, whether tokens go at expiry and when
 * the guide appears. Showing resets the per-showing state, and refreshes then raise an expired
 * flag that the close, cleanup and shortcut paths all read. Closing goes either straight off the
 * stack or through a warn window whose exit event leads back to the same removal. Held prizes link
 * the window's counters to reward flights and are released at landing or at hide.
 */
#include "events/frame/windows/LiveOpsEventWindow.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/windows/LiveOpsEventWarnWindow.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/GameLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/LiveOpsRotationRewardCellBinder.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {

namespace {

using Rule = LiveOpsEventCloseRule;
using Guide = LiveOpsEventGuideAtShow;

/// The seven windows, in the order of their events.
constexpr std::array<LiveOpsEventWindowTraits, 7> LiveOpsEventWindowTable{{
    {1, Rule::TokensLeft, WindowIds::LiveOpsEventWarn1, true, Guide::FirstShow, true, 1.0, false},
    {2, Rule::Never, nullptr, false, Guide::FirstShow, false, 0.5, true},
    {3, Rule::TokensLeft, WindowIds::LiveOpsEventWarn3, true, Guide::FirstShow, false, 0.5, false},
    {4, Rule::TokensLeft, WindowIds::LiveOpsEventWarn4, true, Guide::Never, false, 0.5, false},
    {5, Rule::SeasonTokensLeft, WindowIds::LiveOpsEventWarn5, true, Guide::FirstShowUnlessCarryoverShop, false, 0.5,
     true},
    {6, Rule::Never, nullptr, false, Guide::FirstShow, false, 0.5, true},
    {7, Rule::SeasonTokensLeft, WindowIds::LiveOpsEventWarn7, true, Guide::FirstShow, false, 0.5, true},
}};

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

/// The season tokens of a seasonal event; 0 for the others.
int SeasonTokenOf(int eventIndex) {
    // Events 5 and 7 are also the table rows with the SeasonTokensLeft rule; a further seasonal
    // event needs its row, this lookup and the clearing function below extended together.
    if (eventIndex == 5) return GameLogic::SummerPinball().GetSeasonToken();
    if (eventIndex == 7) return GameLogic::SpookyCatTown().GetSeasonToken();
    return 0;
}

void ClearSeasonTokenOnShopClosed(int eventIndex) {
    if (eventIndex == 5) GameLogic::SummerPinball().ClearSeasonTokenOnShopClosed();
    if (eventIndex == 7) GameLogic::SpookyCatTown().ClearSeasonTokenOnShopClosed();
}

/// Only the shop is left: the period has ended, its carry-over shop is open.
bool IsCarryoverShopNow(int eventIndex) {
    // One reading of the clock serves both questions, so a period or shop boundary cannot fall
    // between them.
    const DateTime now = ServerTimeProvider::UtcNow();
    return Events().IsShopOpenForEvent(eventIndex, now) && !Events().IsActiveForEvent(eventIndex, now);
}

}  // namespace

// Window numbers start at 1 and rows at 0, so window 5 reads row 4. A number outside 1 to 7,
// including 0, which wraps to a huge index, makes `at` throw instead of reading past the table.
const LiveOpsEventWindowTraits& LiveOpsEventWindowTraits::Of(int windowNumber) {
    return LiveOpsEventWindowTable.at(static_cast<size_t>(windowNumber - 1));
}

// The traits are chosen here once and point into the constant table, so they outlive the window.
// Window 3 starts with the guide template "LiveOpsEventGuideWindow_3".
LiveOpsEventWindow::LiveOpsEventWindow(int windowNumber)
    : _traits(&LiveOpsEventWindowTraits::Of(windowNumber)),
      _eventIndex(windowNumber),
      _guideWindowTemplate(fmt::format("{}{}", GuideWindowTemplatePrefix, windowNumber)) {}

void LiveOpsEventWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    // The bound fields may replace the index and the template, but the traits stay those of the
    // constructor's number.
    fields.Value("_eventIndex", _eventIndex);
    fields.Value("_guideWindowTemplate", _guideWindowTemplate);
    fields.Optional("_remainingTimeText", _remainingTimeText);
    // The label goes by either of two field names; the second is tried only when the first gave
    // nothing.
    if (!_remainingTimeText) fields.Optional("_remainTimeLabel", _remainingTimeText);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_guideButton", _guideButton);
}

bool LiveOpsEventWindow::IsEventCompleted() const {
    // No save record counts as not completed.
    const auto record = Events().GetLiveOpsSaveDataForEvent(_eventIndex);
    return record && record->IsEventCompleted;
}

std::string LiveOpsEventWindow::GuidePrefKey() const {
    // Event 3 gives "HasShownLiveOpsEventGuide_3". The key carries no period, so a later run of
    // the same event finds it already spent.
    return fmt::format("{}{}", GuidePrefKeyPrefix, _eventIndex);
}

std::string LiveOpsEventWindow::LocalizedExpiredText() {
    return Localize("UI/Common/Finished");
}

void LiveOpsEventWindow::OnInitialize() {
    // Subscribed once for the window's life rather than at each show, and undone in `OnDestroy`;
    // both buttons are optional.
    if (_closeButton) _closeButton->OnClick.Subscribe(this, &LiveOpsEventWindow::HandleCloseClicked);
    if (_guideButton) _guideButton->OnClick.Subscribe(this, &LiveOpsEventWindow::HandleGuideClicked);
    OnInitializeContent();
}

void LiveOpsEventWindow::OnShow() {
    // Must come before the refresh below, which may raise the flag again at once when the window
    // opens after the period's end.
    _isPeriodExpired = false;
    _pendingMissionShortcut = nullptr;
    _showing.Restart();
    // A snapshot for the whole showing. Closing later compares it with the live state to tell a
    // shop that was open at the start and has shut since from an event that merely ended.
    _isCarryoverShop = Traits().CloseRule == Rule::SeasonTokensLeft && IsCarryoverShopNow(_eventIndex);
    _nextTimeRefreshTime = Time::UnscaledNow() + Traits().RefreshIntervalSeconds;
    RefreshRemainingTime();
    OnShowContent();
    const bool guideNow = Traits().GuideAtShow == Guide::FirstShow ||
                          (Traits().GuideAtShow == Guide::FirstShowUnlessCarryoverShop && !_isCarryoverShop);
    if (guideNow) TryPushFirstEntryGuide();
}

void LiveOpsEventWindow::OnHide() {
    _showing.Cancel();
    // The list is emptied before any guard runs, so nothing a guard sets off can find a
    // half-released entry. Prizes already in flight are no longer in this list; their landing
    // callback holds their guards.
    for (const HeldPrize& held : std::exchange(_heldPrizes, {})) held.Guard->Run();
    OnHideContent();
    if (Traits().ClearsTokensAtExpiry) HandleForcedExitTokenCleanup();
}

void LiveOpsEventWindow::Update() {
    if (!IsVisible()) return;
    if (const double now = Time::UnscaledNow(); now >= _nextTimeRefreshTime) {
        // Counted from now and not from the missed time: with an interval of 0.5, a refresh due at
        // 10.5 but run at 10.7 is next due at 11.2, so a long frame causes no burst of refreshes.
        _nextTimeRefreshTime = now + Traits().RefreshIntervalSeconds;
        RefreshRemainingTime();
    }
    OnUpdateContent();
}

void LiveOpsEventWindow::OnDestroy() {
    // Covers a window destroyed while still showing; whatever holds the showing's token is
    // cancelled before the content is torn down.
    _showing.Cancel();
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
    if (_guideButton) _guideButton->OnClick.Unsubscribe(this);
    OnDestroyContent();
}

void LiveOpsEventWindow::RefreshRemainingTime() {
    const TimeSpan remaining = Events().GetRemainingTime(_eventIndex, ServerTimeProvider::UtcNow());
    // The flag is only raised here, never lowered, so a later positive remainder does not reopen
    // the period within the same showing.
    if (remaining <= TimeSpan::Zero()) _isPeriodExpired = true;
    ShowRemainingTime(remaining);
}

void LiveOpsEventWindow::ShowRemainingTime(TimeSpan remaining) {
    if (!_remainingTimeText) return;
    _remainingTimeText->SetText(remaining > TimeSpan::Zero() ? TimeFormatUtil::FormatRemainingTime(remaining)
                                                             : LocalizedExpiredText());
}

void LiveOpsEventWindow::SetCloseInteractable(bool interactable) {
    if (_closeButton) _closeButton->SetInteractable(interactable);
}

void LiveOpsEventWindow::SetGuideButtonShown(bool shown) {
    if (_guideButton) _guideButton->Object().SetActive(shown);
}

// Closing.

void LiveOpsEventWindow::HandleCloseClicked() {
    if (ShouldConfirmClose()) return ShowExitConfirmAsync().Forget();
    ClosePopAsync().Forget();
}

// Before the expired flag is up, no rule asks, however many tokens are left.
bool LiveOpsEventWindow::ShouldConfirmClose() const {
    if (!_isPeriodExpired || Traits().CloseRule == Rule::Never) return false;
    if (Traits().CloseRule == Rule::TokensLeft) {
        const auto record = Events().GetLiveOpsSaveDataForEvent(_eventIndex);
        return record && !record->IsEventCompleted && record->TokenAmount >= 1;
    }
    // Opened as the shop, only season tokens count, and only once the shop has shut. Opened
    // earlier, event tokens count at once and season tokens only without an open shop: 0 tokens
    // and 40 season tokens close silently while the shop is open, but 2 tokens ask.
    const int tokens = Events().GetTokenAmount(_eventIndex);
    const int seasonTokens = SeasonTokenOf(_eventIndex);
    const bool shopNow = IsCarryoverShopNow(_eventIndex);
    if (_isCarryoverShop) return !shopNow && seasonTokens >= 1;
    return tokens >= 1 || (!shopNow && seasonTokens >= 1);
}

Task<> LiveOpsEventWindow::ShowExitConfirmAsync() {
    if (!UIManager::HasInstance() || !Traits().WarnWindowId) co_return;
    co_await BindWarnWindowAsync(co_await UIManager::Instance()->Push(Traits().WarnWindowId, true, false));
}

Task<> LiveOpsEventWindow::BindWarnWindowAsync(Handle<UIWindow> warnWindow) {
    // Stays null when the pushed window is of neither warn type; nothing is subscribed then.
    Event<>* onExitConfirmed = nullptr;
    if (const auto tokenWarn = warnWindow.As<LiveOpsEventWarnWindow>()) {
        tokenWarn->SetTokenAmount(Events().GetTokenAmount(_eventIndex));
        onExitConfirmed = &tokenWarn->OnExitConfirmed;
    } else if (const auto seasonWarn = warnWindow.As<LiveOpsEventSeasonWarnWindow>()) {
        const int tokens = Events().GetTokenAmount(_eventIndex);
        const int seasonTokens = SeasonTokenOf(_eventIndex);
        // The live shop state is tested first and the snapshot second, so the "after shop closed"
        // text needs both an opening as the shop and a shop that is shut now. Everything else gets
        // the plain amounts.
        if (IsCarryoverShopNow(_eventIndex)) {
            const TimeSpan shopRemaining = Events().GetShopRemainingTime(_eventIndex, ServerTimeProvider::UtcNow());
            seasonWarn->SetMode(LiveOpsEventSeasonWarnMode::ExitDuringCarryover, tokens, seasonTokens, shopRemaining);
        } else if (_isCarryoverShop) {
            seasonWarn->SetMode(LiveOpsEventSeasonWarnMode::ExitAfterShopClosed, tokens, seasonTokens,
                                TimeSpan::Zero());
        } else {
            seasonWarn->SetRemainingAmounts(tokens, seasonTokens);
        }
        onExitConfirmed = &seasonWarn->OnExitConfirmed;
    }
    if (!onExitConfirmed) co_return;
    // Once a showing: a second close after "stay" would otherwise close twice.
    onExitConfirmed->Unsubscribe(this, &LiveOpsEventWindow::HandleWarnExitConfirmed);
    onExitConfirmed->Subscribe(this, &LiveOpsEventWindow::HandleWarnExitConfirmed);
}

void LiveOpsEventWindow::HandleWarnExitConfirmed() {
    // The shop is checked again at the moment of the answer, as time passes while the question
    // stands. Season tokens are cleared here, before the close; the event's own tokens are left to
    // `OnHide`.
    if (Traits().CloseRule == Rule::SeasonTokensLeft && _isCarryoverShop && !IsCarryoverShopNow(_eventIndex))
        ClearSeasonTokenOnShopClosed(_eventIndex);
    ClosePopAsync().Forget();
}

Task<> LiveOpsEventWindow::ClosePopAsync() {
    if (!UIManager::HasInstance()) co_return;
    // Taken out of the member before the wait, so a second close finds nothing to run and a new
    // showing's reset cannot drop it. Where the traits do not allow shortcuts it is discarded.
    const std::function<void()> shortcut = std::exchange(_pendingMissionShortcut, nullptr);
    co_await UIManager::Instance()->RemoveWindow(WindowId(), true);
    if (Traits().RunsPendingShortcut && shortcut) shortcut();
}

void LiveOpsEventWindow::HandleForcedExitTokenCleanup() {
    if (_isPeriodExpired) Events().ClearTokenOnForcedExit(_eventIndex);
}

// The guide.

void LiveOpsEventWindow::TryPushFirstEntryGuide() {
    // Checked before the key is consumed; otherwise the one automatic showing would be spent with
    // no guide to push.
    if (!UIManager::HasInstance() || _guideWindowTemplate.empty()) return;
    if (FirstEntryGuide::TryConsume(GuidePrefKey())) PushGuide();
}

void LiveOpsEventWindow::HandleGuideClicked() {
    if (!UIManager::HasInstance()) return;
    // Only window 1 has this trait, so its button still opens the shared guide when the template
    // is empty.
    if (_guideWindowTemplate.empty() && !Traits().GuideButtonWithoutTemplate) return;
    PushGuide();
}

void LiveOpsEventWindow::PushGuide() const {
    // With no name of its own the stack takes the shared guide's own template.
    if (_guideWindowTemplate.empty()) return UIManager::Instance()->Push(WindowIds::Guide, true, false).Forget();
    UIManager::Instance()->Push(WindowIds::Guide, _guideWindowTemplate, true, false).Forget();
}

// Mission shortcuts.

bool LiveOpsEventWindow::IsShortcutOpen(std::optional<LiveOpsMissionShortcut> shortcut) const {
    return shortcut && !_isPeriodExpired && LiveOpsMissionShortcuts::IsAvailable(*shortcut);
}

std::optional<FeatureType> LiveOpsEventWindow::ShortcutLockedFeature(
    std::optional<LiveOpsMissionShortcut> shortcut) const {
    // An ended period reports no locked feature either, so a row then neither goes anywhere nor
    // explains itself.
    if (!shortcut || _isPeriodExpired) return std::nullopt;
    return LiveOpsMissionShortcuts::LockedFeature(*shortcut);
}

bool LiveOpsEventWindow::CanTakeShortcut(std::optional<LiveOpsMissionShortcut> shortcut) const {
    return IsShortcutOpen(shortcut) || ShortcutLockedFeature(shortcut).has_value();
}

bool LiveOpsEventWindow::TakeShortcut(std::optional<LiveOpsMissionShortcut> shortcut) {
    // The place is copied into the stored action, because the parameter is gone by the time the
    // window has left the stack.
    if (IsShortcutOpen(shortcut)) {
        // Only once this window has left the stack: the next one must not open beneath it.
        SetPendingMissionShortcut([place = *shortcut] { LiveOpsMissionShortcuts::Go(place); });
        ClosePopAsync().Forget();
        return true;
    }
    const std::optional<FeatureType> feature = ShortcutLockedFeature(shortcut);
    if (!feature) return false;
    ShowUnlockRequiredToast(*feature);
    return true;
}

void LiveOpsEventWindow::ShowUnlockRequiredToast(FeatureType feature) {
    std::string text = FeatureUnlockGuideText::GetUnlockRequiredMessage(feature);
    if (text.empty()) return;
    SystemMessageWindow::ShowMessageAsync(std::move(text), UnlockRequiredToastColor, UnlockRequiredToastDurationSeconds,
                                          true, {}, *this)
        .Forget();
}

// The message is taken by value since the coroutine uses it only after the push, when a caller's
// own string may no longer exist.
Task<> LiveOpsEventWindow::ShowTooltipAsync(std::string message, Vec2 anchorScreen, std::optional<Vec2> bubblePivot) {
    if (!UIManager::HasInstance()) co_return;
    const auto window = co_await UIManager::Instance()->Push(WindowIds::TooltipBubble, true, false);
    if (const auto tooltip = window.As<TooltipBubbleWindow>())
        tooltip->SetContent(std::move(message), anchorScreen, bubblePivot);
}

void LiveOpsEventWindow::FlyReward(const GameItem& reward, Vec2 start) {
    if (reward.Amount < 1 || !CollectEffectManager::HasInstance()) return;
    CollectEffectManager::Instance()->PlayCollectEffect(
        reward, start, {.SpriteOverride = LiveOpsRotationRewardCellBinder::ResolveCollectEffectSprite(reward)});
}

void LiveOpsEventWindow::HoldBackUntilItLands(const GameItem& reward) {
    // Several panels may hold back the same reward, each adding its own entry. Guards that test
    // false are not kept. Shared ownership lets a landing callback keep a guard alive after its
    // entry is erased.
    for (const auto& panel : Object().GetComponentsInChildren<ResourcePanel>()) {
        if (ScopeGuard guard = panel->HoldBack(reward.Type, reward.Amount))
            _heldPrizes.push_back({reward, std::make_shared<ScopeGuard>(std::move(guard))});
    }
}

void LiveOpsEventWindow::FlyHeldReward(const GameItem& reward, Vec2 start) {
    std::vector<std::shared_ptr<ScopeGuard>> landing;
    // Matching is by type and amount, so the caller must pass the reward exactly as it was held.
    // Erasing the entries hands their release over to the landing, and `OnHide` no longer runs
    // them.
    std::erase_if(_heldPrizes, [&](const HeldPrize& held) {
        const bool isThis = held.Reward.Type == reward.Type && held.Reward.Amount == reward.Amount;
        if (isThis) landing.push_back(held.Guard);
        return isThis;
    });
    const auto land = [landing] {
        for (const auto& guard : landing) guard->Run();
    };
    // With no flight to wait for, the counters are released at once instead of staying short of
    // the prize.
    if (reward.Amount < 1 || !CollectEffectManager::HasInstance()) return land();
    CollectEffectManager::Instance()->PlayCollectEffect(
        reward, start,
        {.OnArrived = land, .SpriteOverride = LiveOpsRotationRewardCellBinder::ResolveCollectEffectSprite(reward)});
}

float LiveOpsEventWindow::StageTrackFill(int stagesDone, int maxStage) {
    // Fewer than two stages leave no gap between cells, and a single stage would divide by zero
    // below.
    if (maxStage < 2) return stagesDone > 0 ? 1.f : 0.f;
    // With 5 stages, 2 done fill 2/4 = 0.5 and 4 done fill 1; 5 done would give 1.25 and is
    // clamped to 1.
    return std::clamp(static_cast<float>(stagesDone) / static_cast<float>(maxStage - 1), 0.f, 1.f);
}

void LiveOpsEventWindow::ShowStageTrack(const Handle<Slider>& track, float fill, bool animate) {
    if (!track) return;
    // A glide still running would go on writing its own values over the new one.
    Tween::KillAll(track);
    // The fill is a fraction, so the range has to be 0 to 1 before any value is set.
    track->SetRange(0, 1);
    if (!animate) return track->SetValueWithoutNotify(fill);
    Tween::Property(track, &Slider::Value, &Slider::SetValueWithoutNotify, fill, StageTrackGlideSeconds)
        .SetEase(Easing::OutQuad)
        .SetUnscaled();
}

}  // namespace qm
