#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/ScopeGuard.h"
#include "core/async/AsyncLock.h"
#include "engine/Time.h"
#include "framework/core/MonoSingleton.h"
#include "ui/stack/TownOcclusionSuspender.h"
#include "ui/stack/UIWindow.h"
#include "ui/stack/WindowIds.h"

namespace qm {

/// Opens and closes every window, by id. Requests run one at a time in their order, and after each the stack is checked
/// and mended. A window's hook may make a request but must not wait for it. See docs/windows.md.
struct Touch;

class UIManager final : public MonoSingleton<UIManager> {
public:
    using Window = Handle<UIWindow>;
    using ExclusiveModeCleanupDeferral = ScopeGuard;
    using EmptyScreenRepairHold = ScopeGuard;

    static constexpr std::string_view TemplateFolder = "Art/UI/Prefab/Window/";
    static constexpr const char* UIButtonNormalSfxKey = "UI/sfx_ui_button_click_normal";
    static constexpr const char* UIButtonConfirmSfxKey = "UI/sfx_ui_button_click_ok";
    static constexpr const char* UIButtonCancelSfxKey = "UI/sfx_ui_button_click_cancel";
    static constexpr float EmptyScreenRepairDelaySeconds = 2;
    static constexpr float CinematicHiddenMarkTimeoutSeconds = 20;
    /// After a card has gone, how long what it uncovers takes no press: the last taps of a quick burst meant for the
    /// card land on nothing, rather than on the screen beneath or on a card that opens next.
    static constexpr float UncoveredHoldSeconds = 0.4f;
    /// A press this long after the player's last is their next, aimed at what they see, not the end of a burst: the
    /// hold after a card that their own taps closed ends by then.
    static constexpr float BurstGapSeconds = 0.5f;

    Event<const std::string&> OnWindowShown;

    // Navigation.

    /// Gives the window as its show begins; none when the push was refused, overtaken by a `Clear`, or failed.
    Task<Window> Push(std::string windowId, bool animate = true, bool hideCurrent = false);
    /// With another template than the one named like the id.
    Task<Window> Push(std::string windowId, std::string prefabName, bool animate = true, bool hideCurrent = false);
    Task<Window> Push(std::string windowId, const char* prefabName, bool animate = true, bool hideCurrent = false) {
        return Push(std::move(windowId), std::string(prefabName), animate, hideCurrent);
    }
    /// Either of the above, giving the window as its own class: `co_await ui->Push<ShopWindow>(WindowIds::Shop)`.
    template <class T, class... Options>
    Task<Handle<T>> Push(std::string windowId, Options... options) {
        co_return (co_await Push(std::move(windowId), options...)).template As<T>();
    }
    Task<> Pop(bool animate = true);
    /// Closes that window if it is on top now, and no other whatever happens before the request has its turn.
    Task<> PopIfTop(std::string windowId, bool animate = true);
    /// Closes a window wherever it is in the stack, or an overlay.
    Task<> RemoveWindow(std::string windowId, bool animate = true);
    /// Closes that very window, wherever it stands when the request has its turn, and nothing once it has gone.
    Task<> Close(Window window, bool animate = true);
    /// Closes everything but the loading overlay, and drops the pushes that still wait.
    Task<> Clear(bool animate = true);
    /// These leave the stack as it is.
    void Show(std::string windowId, bool animate = true);
    void Hide(std::string windowId, bool animate = true);
    Task<> RefreshStackInvariantsAsync();
    /// Destroys every window at once.
    void ResetForRestart();

    void SetInputBlock(bool block);
    bool IsInputBlocked() const;

    // What is open.

    /// Any window that has been made, open or not.
    Window GetWindow(std::string_view windowId) const;
    template <class T>
    Handle<T> GetWindow() const {
        return FirstOfClass<T>(LiveWindows());
    }
    Window GetWindowInStack(std::string_view windowId) const;
    bool IsWindowInStack(std::string_view windowId) const { return static_cast<bool>(GetWindowInStack(windowId)); }
    template <class T>
    bool IsWindowInStack() const {
        return static_cast<bool>(FirstOfClass<T>(_stack));
    }
    Window GetTopVisibleStackWindow() const;
    /// Empty when no window shows.
    std::string GetTopWindowId() const;
    /// Whether that window shows on top; never where there is no window manager.
    static bool IsTopWindow(std::string_view windowId);
    /// Whether any other window shows that hides those below it.
    bool IsExclusiveStackWindowVisible(const Window& excludeWindow = {}) const;
    bool IsAnyPassThroughOverlayVisible() const { return !VisibleOverlays().empty(); }
    /// Whether a press that begins now reaches nothing, neither the top window nor the town: a card has just gone, the
    /// top window holds its input or stands aside for the camera, or a window that the player asked for is on its way.
    bool IsHoldingInput() const { return HoldsPressAt(Time::UnscaledNow(), nullptr); }
    /// From the frame of the player's tap or back key that asks for a window until that push has ended, with the window
    /// there, refused or dropped: the rest of a quick burst would land on the town beneath or on the window that is
    /// about to be covered, and open there what the player never meant to. Like every hold, it ends no later than
    /// `UIWindow::LongestHoldSeconds` after the asking frame, however long the push waits its turn.
    bool IsPlayerPushUnderWay() const {
        return _playerPushCount > 0 && Time::UnscaledNow() < _playerPushAskedAt + UIWindow::LongestHoldSeconds;
    }
    /// The one rule for a press as it comes down, asked where every press enters, with what of a canvas it lands on
    /// (none for the town, the board and what else hears fingers by itself): a press on a window is that window's to
    /// hold; one elsewhere is refused while the stack holds. A press is judged at the moment its finger came down,
    /// however late a slow frame reads it, and one refused lengthens the holds that refused it. A second finger, and
    /// the wheel (no press), are judged now and lengthen nothing. While a window that the player asked for is on its
    /// way, no press is taken, on a window or off.
    bool TakesPress(const Touch* press, const SceneObject* hit);
    /// Whether a finger coming down now at that point would be refused, for a player that waits until it would not.
    bool RefusesPressAt(Vec2 screenPoint) const;
    /// What the player's burst of taps was meant for has gone (a card, a mode, the binoculars' watch): what it
    /// uncovers, and what comes up meanwhile, take no press for `UncoveredHoldSeconds`.
    void HoldUncovered(std::string_view goneId);
    /// Counts a frame of every window's hold, as the frame begins and before any of its presses is dispatched.
    void TickInputHolds();
    bool IsWorldFullyOccluded() const;
    /// From the bottom up.
    std::vector<Window> Stack() const;
    std::vector<Window> VisibleOverlays() const;
    bool IsNavigating() const { return _navigationLock.IsHeld(); }
    Handle<Canvas> RootCanvas() const { return _rootCanvas; }
    const std::optional<TransitionContext>& CurrentContext() const { return _currentContext; }

    // Leave to break the stack's rules for a while.

    /// While it is kept, the windows under an exclusive mode stay open.
    ExclusiveModeCleanupDeferral DeferExclusiveModeCleanup() { return Hold(&UIManager::_cleanupDeferralCount); }
    /// While it is kept, the screen may be without any window.
    EmptyScreenRepairHold HoldEmptyScreenRepair() { return Hold(&UIManager::_emptyScreenRepairHoldCount); }
    /// Hides or shows a window at once, outside navigation. Gives whether that changed anything.
    bool SetWindowVisibleForCinematic(std::string_view windowId, bool visible);

    // Kinds of window.

    static bool IsMainWindowId(std::string_view windowId) { return windowId == WindowIds::Main; }
    /// The home screen, a level's and a town mode's: ways in that the player takes, beneath the cards.
    static bool IsScreenWindowId(std::string_view windowId);
    static bool IsPassThroughOverlayWindowId(std::string_view windowId);
    static bool IsExclusiveModeWindowId(std::string_view windowId);
    static bool IsWorldFocusWindowId(std::string_view windowId);
    static bool IsHomeEligibleWindowId(std::string_view windowId);
    /// The home screen, the title and the start-up's loading screen: ways in, not what a burst of taps is for.
    static bool IsWayInWindowId(std::string_view windowId);
    static bool CanPushWindowDuringTutorial(std::string_view windowId);

    /// The click of a button that has no sound of its own.
    static const char* ResolveDefaultButtonSfxKey(std::string_view buttonName);

private:
    static constexpr int BaseSortOrder = 100;
    static constexpr int SortOrderStep = 10;

    struct PushRequest {
        std::string WindowId;
        std::string PrefabName;
        bool Animate;
        bool HideCurrent;
        int Epoch;
        /// Asked for by the player's own tap or back key, so looked for as it opens.
        bool IsAskedByPlayer;
        /// The window that the tap landed on: the top one as it asked.
        Window Pressed;
    };
    /// A card that a tap on another window's button opened, while it is new. Should the window tapped go from under
    /// it in answer to that tap, the card stands where the player was tapping, under the rest of their burst, and
    /// waits to be seen as a card that opens by itself does.
    struct PressAnswer {
        Window Card;
        Window Pressed;
        double ShownAt;
    };
    struct LiveWindow {
        std::string Id;
        Window Instance;
    };

    template <class T>
    static Handle<T> FirstOfClass(const std::vector<Window>& windows) {
        for (const Window& window : windows) {
            if (const Handle<T> typed = window.As<T>()) return typed;
        }
        return nullptr;
    }

    void Bind(Fields& fields) override;
    void OnAwake() override;
    void LateUpdate() override;
    /// Its checks come after everything else in the frame.
    int ExecutionOrder() const override { return 10000; }

    // UIManager.cpp
    template <class T>
    Task<T> RunNavigationAsync(std::function<Task<T>()> action);
    Task<> CompleteNavigationAsync();
    bool MayPush(const PushRequest& request) const;
    static bool IsPlayerAskingNow();
    /// The main window is in the stack and no level lies over it.
    bool IsTownScreenOpen() const;
    /// The push, with no press taken while it is on its way.
    Task<Window> PushAskedByPlayer(PushRequest request);
    Task<Window> PushInternal(PushRequest request);
    Window PushAgain(const Window& window, bool animate);
    void ShowPushed(const Window& window, bool animate);
    Task<> PopInternal(bool animate);
    Task<> RemoveWindowInternal(std::string windowId, bool animate);
    Task<> RemoveOverlayAsync(Window overlay, bool animate);
    Task<> ClearInternal(bool animate);
    Task<> ShowAsyncInternal(std::string windowId, bool animate);
    Task<> HideAsyncInternal(std::string windowId, bool animate);
    void Reveal(const Window& window, bool animate);
    /// A window that comes into sight while the hold runs waits with the rest, but for a level's board that appears
    /// and a mode that appears as another ends.
    void HoldWhileUncovering(const Window& window, bool isUncovered) const;
    float UncoveredHoldLeft() const;
    /// Whether a press at that moment on that object (none: off every canvas) came inside a hold.
    bool HoldsPressAt(double moment, const SceneObject* hit) const;
    /// The holds that refused a press at that moment go on for their length after it, within their longest.
    void ExtendHoldsFor(double moment, const Window& pressed);
    /// The window tapped has gone from under the card that the tap opened: the card waits until seen. Forgets the
    /// answers that are new no more; with no window, only that.
    void HoldAnswersToPressOn(const Window& gone);

    // UIManager.Windows.cpp
    Window GetOrCreateWindow(const std::string& windowId, const std::string& prefabName);
    Window CreateWindow(const std::string& windowId, const std::string& templateName);
    std::vector<Window> LiveWindows() const;
    void ReassignSortOrders();
    void EnsurePassThroughOverlayWindowsOnTop();
    void RefreshWindowInteractivity();

    // UIManager.Invariants.cpp
    ScopeGuard Hold(int UIManager::* count);
    bool MayScreenBeEmpty() const;
    bool HasStackInvariantViolation() const;
    std::vector<Window> WindowsBelow(const Window& window) const;
    Task<> EnforceStackInvariantsAsync();
    Task<> CloseWindowsUnderExclusiveModeAsync(Window exclusiveModeWindow);
    void HideWindowsUnderTopHidingWindow();
    void RestoreHomeWindowIfNothingVisible();
    void TrackHomeWindowOnPush(const std::string& windowId);
    void PruneCinematicHiddenMarks();
    void TickCinematicHiddenMarkTimeout();
    void TickEmptyScreenRepairWatchdog();

    // UIManager.Presentation.cpp
    void UpdateBgmLowPassState() const;
    void UpdateBannerVisibility() const;
    static void EnsureButtonSounds(const Window& window);

    Handle<Canvas> _rootCanvas;
    std::vector<std::string> _bgmLowPassExcludedWindowIds;

    /// From the bottom up. The main window goes in at the bottom; overlays are never on it.
    std::vector<Window> _stack;
    std::vector<LiveWindow> _liveWindows;
    int _currentSortOrder = BaseSortOrder;
    std::optional<TransitionContext> _currentContext;
    bool _hasPushAtLeastOnce = false;
    AsyncLock _navigationLock;
    /// Goes up with each clear and restart.
    int _navigationEpoch = 0;
    int _restartCount = 0;

    /// What an empty screen falls back to.
    std::string _homeWindowId;
    TownOcclusionSuspender _townOcclusionSuspender;
    int _cleanupDeferralCount = 0;
    int _emptyScreenRepairHoldCount = 0;
    int _playerPushCount = 0;
    /// On the unscaled clock: the asking frame of the first of the pushes under way, and the end of the last one that
    /// brought its window.
    double _playerPushAskedAt = 0;
    double _playerPushEndedAt = 0;
    float _emptyScreenElapsedSeconds = 0;
    bool _hasRepairedEmptyScreen = false;
    std::set<std::string, std::less<>> _cinematicHiddenWindowIds;
    float _cinematicHiddenElapsedSeconds = 0;
    /// When the hold after a card's close began and when it ends, on the unscaled clock.
    double _uncoveredHoldBeganAt = 0;
    double _uncoveredHoldEndsAt = 0;
    /// Whether what has gone is a mode, which a press may end to enter another.
    bool _isUncoveredHoldAfterMode = false;
    std::vector<PressAnswer> _pressAnswers;
    /// The finger and moment of the last press refused.
    std::optional<std::pair<int, double>> _lastRefusedPress;
};

}  // namespace qm
