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
    /// What a press off every canvas lands on, for the press rule: the top window, which shows the world beneath (the
    /// home screen, a level's, a town mode's), the empty screen while no window is up, and none while the top window
    /// stands aside for the camera or takes no input.
    SceneObject* WorldView() const;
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
    /// The moment of the player's press or back key that asks for a window in this frame, if one does.
    static std::optional<double> PlayerAskedAt();
    /// The main window is in the stack and no level lies over it.
    bool IsTownScreenOpen() const;
    /// The push, with no press taken while it is on its way.
    Task<Window> PushAskedByPlayer(PushRequest request, double askedAt);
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
    /// It stands anew for the press rule: shown, shown again, or uncovered.
    static void Renew(const Window& window);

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
    /// What the press rule judges a press on the town by while no window is up: it stands from when the last one went.
    Handle<SceneObject> _emptyScreen;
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
    float _emptyScreenElapsedSeconds = 0;
    bool _hasRepairedEmptyScreen = false;
    std::set<std::string, std::less<>> _cinematicHiddenWindowIds;
    float _cinematicHiddenElapsedSeconds = 0;
};

}  // namespace qm
