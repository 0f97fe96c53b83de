#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/ScopeGuard.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "core/time/TimeSpan.h"
#include "data/types/GameItem.h"
#include "events/frame/windows/LiveOpsMissionShortcut.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class Slider;

/// When leaving an event window first asks whether the player means it.
QM_ENUM(LiveOpsEventCloseRule,
        /// Never: the event holds nothing that leaving would lose.
        Never,
        /// Once the period is over, while the record of an unfinished event still holds tokens.
        TokensLeft,
        /// The seasonal events: their tokens, and the season tokens that their carry-over shop takes.
        SeasonTokensLeft);

/// When an event window shows its guide by itself.
QM_ENUM(LiveOpsEventGuideAtShow, FirstShow, Never, FirstShowUnlessCarryoverShop);

/// How the seven event windows differ in the frame they share. One row a window, in `LiveOpsEventWindowTable`.
struct LiveOpsEventWindowTraits {
    int EventIndex = 0;
    LiveOpsEventCloseRule CloseRule = LiveOpsEventCloseRule::Never;
    /// The window that asks before leaving; none where closing never asks.
    const char* WarnWindowId = nullptr;
    /// Whether the event's tokens are cleared when the window hides after the period's end.
    bool ClearsTokensAtExpiry = false;
    LiveOpsEventGuideAtShow GuideAtShow = LiveOpsEventGuideAtShow::FirstShow;
    /// Whether the guide button opens the shared guide even when the window names no guide of its own.
    bool GuideButtonWithoutTemplate = false;
    double RefreshIntervalSeconds = 0.5;
    /// Whether a mission's shortcut may wait until the window has gone.
    bool RunsPendingShortcut = false;

    /// The row of window 1 to 7.
    static const LiveOpsEventWindowTraits& Of(int windowNumber);
};

/// The frame that every event window carries around its own game: the remaining time, the close button and the
/// question it may ask first, the tokens given up at an ended period, and the guide.
///
/// A window overrides the `On...Content` hooks; the frame calls them in its own order, so that, say, the guide
/// comes only once the content stands and the tokens are cleared only once the window has let go of its rules.
class LiveOpsEventWindow : public UIWindow {
public:
    static constexpr std::string_view GuideWindowTemplatePrefix = "LiveOpsEventGuideWindow_";
    static constexpr std::string_view GuidePrefKeyPrefix = "HasShownLiveOpsEventGuide_";
    static constexpr float UnlockRequiredToastDurationSeconds = 2;
    static constexpr Color UnlockRequiredToastColor = Color::FromBytes({17, 19, 26, 255});
    static constexpr float StageTrackGlideSeconds = 0.4f;

    int EventIndex() const { return _eventIndex; }
    const LiveOpsEventWindowTraits& Traits() const { return *_traits; }
    /// Set by a refresh that found no time left in the period; cleared at every show.
    bool IsPeriodExpired() const { return _isPeriodExpired; }
    /// The window was opened while only the event's carry-over shop was open.
    bool IsCarryoverShop() const { return _isCarryoverShop; }
    /// The player has finished the event of this period.
    bool IsEventCompleted() const;
    std::string GuidePrefKey() const;

    /// What the close button does: closes at once or asks through the warn window first.
    void HandleCloseClicked();
    void HandleGuideClicked();
    /// Takes the window off the stack from wherever it stands, then runs what waited for that.
    Task<> ClosePopAsync();

    /// The text of an event whose time is up; empty when the language has none.
    static std::string LocalizedExpiredText();
    /// A bubble of text at a spot of the screen, its tail at `bubblePivot` of it where that is given.
    static Task<> ShowTooltipAsync(std::string message, Vec2 anchorScreen, std::optional<Vec2> bubblePivot = {});

protected:
    explicit LiveOpsEventWindow(int windowNumber);

    /// An override calls this first.
    void Bind(Fields& fields) override;

    virtual void OnInitializeContent() {}
    /// Builds the content; the remaining time is already shown and the guide follows.
    virtual void OnShowContent() {}
    /// Lets go of the rules' events; the tokens of an ended period are cleared after it.
    virtual void OnHideContent() {}
    virtual void OnUpdateContent() {}
    virtual void OnDestroyContent() {}
    /// Windows 5 and 7 show the time of their shop as well.
    virtual void RefreshRemainingTime();

    /// Cancelled when the window hides: everything a showing starts takes this.
    CancellationToken ShowingToken() const { return _showing.Token(); }
    void SetPeriodExpired() { _isPeriodExpired = true; }
    /// The time left, or the text of an ended event once none is.
    void ShowRemainingTime(TimeSpan remaining);
    Handle<Label> RemainingTimeText() const { return _remainingTimeText; }
    /// Holds the close button still while something has to finish, or lets it go again.
    void SetCloseInteractable(bool interactable);
    void SetGuideButtonShown(bool shown);
    /// An action that a mission's shortcut leaves, to run once the window has gone.
    void SetPendingMissionShortcut(std::function<void()> shortcut) { _pendingMissionShortcut = std::move(shortcut); }
    /// Shows the guide on the first show on this install; the key is spent before the push.
    void TryPushFirstEntryGuide();

    // A mission's shortcut, none where its type leads nowhere. Once the period has ended no shortcut is open or shut.
    bool IsShortcutOpen(std::optional<LiveOpsMissionShortcut> shortcut) const;
    /// The feature that keeps the shortcut's place shut, for the toast that says what opens it.
    std::optional<FeatureType> ShortcutLockedFeature(std::optional<LiveOpsMissionShortcut> shortcut) const;
    /// The row takes a tap: to go, or to hear why it cannot.
    bool CanTakeShortcut(std::optional<LiveOpsMissionShortcut> shortcut) const;
    /// Closes the window and then goes there, or shows what opens the place; false when it does neither.
    bool TakeShortcut(std::optional<LiveOpsMissionShortcut> shortcut);
    void ShowUnlockRequiredToast(FeatureType feature);
    /// Flies a reward from `start` to its counter, a tile object in its original colours; nothing for none.
    static void FlyReward(const GameItem& reward, Vec2 start);
    /// A prize just granted whose flight comes later: the window's counters leave it out until `FlyHeldReward` lands
    /// it, or the window hides.
    void HoldBackUntilItLands(const GameItem& reward);
    /// `FlyReward`, and the counter that held the reward back counts it once its first icon lands.
    void FlyHeldReward(const GameItem& reward, Vec2 start);
    /// How far a track of stages, whose reward cells stand evenly from its start to its end, fills once `stagesDone`
    /// of `maxStage` are done: the last cell is reached one stage before the end.
    static float StageTrackFill(int stagesDone, int maxStage);
    /// Sets the track at once, or lets it glide there.
    static void ShowStageTrack(const Handle<Slider>& track, float fill, bool animate);

private:
    void OnInitialize() final;
    void OnShow() final;
    void OnHide() final;
    void Update() final;
    void OnDestroy() final;

    bool ShouldConfirmClose() const;
    Task<> ShowExitConfirmAsync();
    Task<> BindWarnWindowAsync(Handle<UIWindow> warnWindow);
    void HandleWarnExitConfirmed();
    void HandleForcedExitTokenCleanup();
    void PushGuide() const;

    const LiveOpsEventWindowTraits* _traits;
    int _eventIndex;
    std::string _guideWindowTemplate;
    Handle<Label> _remainingTimeText;
    Handle<Button> _closeButton;
    Handle<Button> _guideButton;

    double _nextTimeRefreshTime = 0;
    bool _isPeriodExpired = false;
    bool _isCarryoverShop = false;
    std::function<void()> _pendingMissionShortcut;
    CancellationSource _showing;
    struct HeldPrize {
        GameItem Reward;
        std::shared_ptr<ScopeGuard> Guard;
    };
    std::vector<HeldPrize> _heldPrizes;
};

}  // namespace qm
