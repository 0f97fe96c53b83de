// The stack is driven from many places, and a lost call must not strand the player: these checks find and mend that.

#include <fmt/ranges.h>
#include <algorithm>

#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UIWindowOcclusion.h"

namespace qm {

// The town is ticked even during navigation, but the checks wait, because a step under way passes
// through states that look like violations. Marks are pruned before the check, as a leftover one
// would make an empty screen look intended.
void UIManager::LateUpdate() {
    _townOcclusionSuspender.Tick(IsWorldFullyOccluded());
    if (IsNavigating()) return;
    PruneCinematicHiddenMarks();
    TickCinematicHiddenMarkTimeout();
    if (HasStackInvariantViolation()) {
        RefreshStackInvariantsAsync().Forget();
    } else {
        TickEmptyScreenRepairWatchdog();
    }
}

// Raises the given counter and returns a guard that lowers it again. The counter is passed as a
// pointer to member, so one function serves several kinds of hold, and the guard does nothing if
// the manager is gone.
ScopeGuard UIManager::Hold(int UIManager::* count) {
    ++(this->*count);
    return ScopeGuard([self = Handle(this), count, run = _restartCount] {
        // A restart has already dropped the holds from before it.
        if (self && self->_restartCount == run) --((*self).*count);
    });
}

// An empty screen is expected before the first push, while a cinematic hides a window, and while
// somebody holds the repair off.
bool UIManager::MayScreenBeEmpty() const {
    return !_hasPushAtLeastOnce || !_cinematicHiddenWindowIds.empty() || _emptyScreenRepairHoldCount > 0;
}

std::vector<UIManager::Window> UIManager::WindowsBelow(const Window& window) const {
    const std::vector<Window> stack = Stack();
    // A reverse iterator points at the element before its base, so the result starts just below
    // the window and runs down: for the stack A, B, C and window C it is B, A. A window that is
    // not in the stack yields the whole stack.
    return {std::make_reverse_iterator(std::ranges::find(stack, window)), stack.rend()};
}

bool UIManager::HasStackInvariantViolation() const {
    const Window top = GetTopVisibleStackWindow();
    // Only a hidden main window counts here, since it can simply be shown again; other empty
    // screens are left to the watchdog.
    if (!top) return !MayScreenBeEmpty() && IsWindowInStack(WindowIds::Main);
    // A cleanup deferral lifts the rule that a mode stands alone, but not the rule that a hiding
    // window leaves nothing visible below it.
    const bool mustBeAlone = IsExclusiveModeWindowId(top->WindowId()) && _cleanupDeferralCount == 0;
    return std::ranges::any_of(WindowsBelow(top), [&](const Window& below) {
        return (mustBeAlone && !IsMainWindowId(below->WindowId())) || (top->HidesWindowsBelow() && below->IsVisible());
    });
}

// Leftover windows are closed before the remaining ones are hidden, and the main window is brought
// back last, only if nothing is visible by then.
Task<> UIManager::EnforceStackInvariantsAsync() {
    PruneCinematicHiddenMarks();
    if (IsExclusiveModeWindowId(GetTopWindowId())) {
        co_await CloseWindowsUnderExclusiveModeAsync(GetTopVisibleStackWindow());
    }
    HideWindowsUnderTopHidingWindow();
    RestoreHomeWindowIfNothingVisible();
}

Task<> UIManager::CloseWindowsUnderExclusiveModeAsync(Window exclusiveModeWindow) {
    if (_cleanupDeferralCount > 0) co_return;
    // Copied now, because the log line needs it after the awaited removals, when the window may be
    // gone.
    const std::string modeId = exclusiveModeWindow->WindowId();
    std::vector<std::string> ids;
    for (const Window& window : Stack()) {
        if (window == exclusiveModeWindow || IsMainWindowId(window->WindowId())) continue;
        // The ids are collected first, as removal changes the stack, and put in front so that the
        // topmost goes first: with Main, A, B and the mode, B is closed and then A.
        ids.insert(ids.begin(), window->WindowId());
    }
    if (ids.empty()) co_return;
    for (const std::string& id : ids) co_await RemoveWindowInternal(id, false);
    Log::Info("[UIManager] Closed windows left under exclusive mode '{}': {}", modeId, Join(ids, ", "));
}

void UIManager::HideWindowsUnderTopHidingWindow() {
    const Window top = GetTopVisibleStackWindow();
    if (!top || !top->HidesWindowsBelow()) return;
    for (const Window& below : WindowsBelow(top)) {
        if (!below->IsVisible()) continue;
        Log::Info("[UIManager] Hid '{}' left visible under '{}'.", below->WindowId(), top->WindowId());
        below->Hide(false);
    }
}

void UIManager::RestoreHomeWindowIfNothingVisible() {
    const Window main = GetWindowInStack(WindowIds::Main);
    if (!main || GetTopVisibleStackWindow() || MayScreenBeEmpty()) return;
    Log::Warning("[UIManager] 표시된 창이 없어 스택에 남아 있던 MainWindow를 다시 표시합니다.");
    Reveal(main, false);
}

// Records the first eligible window as home and keeps it while any eligible one is in the stack.
// It has to run before the window joins the stack, or the window would find itself there and not
// be recorded.
void UIManager::TrackHomeWindowOnPush(const std::string& windowId) {
    const auto isHome = [](const Window& window) { return IsHomeEligibleWindowId(window->WindowId()); };
    if (IsHomeEligibleWindowId(windowId) && std::ranges::none_of(Stack(), isHome)) _homeWindowId = windowId;
}

// Reopens the home window after the screen has been empty for the whole delay, once per empty
// spell. Only a visible stack window allows another repair; an overlay or a permitted empty screen
// just restarts the clock.
void UIManager::TickEmptyScreenRepairWatchdog() {
    const bool showsWindow = static_cast<bool>(GetTopVisibleStackWindow());
    if (showsWindow) _hasRepairedEmptyScreen = false;
    if (showsWindow || MayScreenBeEmpty() || IsAnyPassThroughOverlayVisible()) {
        _emptyScreenElapsedSeconds = 0;
        return;
    }
    if (_hasRepairedEmptyScreen) return;
    _emptyScreenElapsedSeconds += Time::UnscaledDelta();
    if (_emptyScreenElapsedSeconds < EmptyScreenRepairDelaySeconds) return;

    // Set before the attempt, so a missing home window or a failed push is not tried and logged
    // again every frame.
    _hasRepairedEmptyScreen = true;
    if (_homeWindowId.empty()) {
        Log::Error("[UIManager] 표시된 창이 없는데 되돌릴 홈 창이 없습니다. 진입 창을 Push한 흐름을 확인해야 합니다.");
        return;
    }
    Log::Warning("[UIManager] 표시된 창이 없어 홈 창 '{}'을(를) 다시 엽니다.", _homeWindowId);
    Push(_homeWindowId).Forget();
}

// Returns whether the visibility changed. The mark is updated even when it did not, so hiding a
// window that is already hidden still marks the empty screen as intended.
bool UIManager::SetWindowVisibleForCinematic(std::string_view windowId, bool visible) {
    const Window window = GetWindow(windowId);
    if (!window) return false;
    if (visible) {
        _cinematicHiddenWindowIds.erase(std::string(windowId));
    } else {
        _cinematicHiddenWindowIds.emplace(windowId);
    }
    if (window->IsVisible() == visible) return false;
    visible ? window->Show(false) : window->Hide(false);
    // A step that ran during the cinematic took the hidden window's input away.
    if (visible && !IsNavigating()) RefreshWindowInteractivity();
    return true;
}

// A mark whose window is gone or visible again has no more use, and would keep the empty-screen
// repairs switched off.
void UIManager::PruneCinematicHiddenMarks() {
    std::erase_if(_cinematicHiddenWindowIds, [this](const std::string& id) {
        const Window window = GetWindow(id);
        return !window || window->IsVisible();
    });
}

void UIManager::TickCinematicHiddenMarkTimeout() {
    // A flow that shows a dialog is not lost: it waits for the player, who may take their time over a cat's name.
    if (!_cinematicHiddenWindowIds.empty() && !GetTopVisibleStackWindow()) {
        // The frame after a pause spans the whole absence, in which no flow could have finished.
        _cinematicHiddenElapsedSeconds += std::min(Time::UnscaledDelta(), 1.f);
        if (_cinematicHiddenElapsedSeconds < CinematicHiddenMarkTimeoutSeconds) return;
        Log::Error(
            "[UIManager] 연출 구간 표시가 {}초를 넘겨 남아 있습니다. "
            "복원(SetWindowVisibleForCinematic(visible:true))이 유실된 흐름을 확인해야 합니다. WindowIds={}",
            CinematicHiddenMarkTimeoutSeconds, fmt::to_string(fmt::join(_cinematicHiddenWindowIds, ", ")));
        // Shows no window itself, but with the marks gone the empty-screen checks apply again from
        // the next frame.
        _cinematicHiddenWindowIds.clear();
    }
    _cinematicHiddenElapsedSeconds = 0;
}

// Looks at all live windows, overlays too, and not just the stack. The alpha test keeps a window
// that is still fading in from counting as cover.
bool UIManager::IsWorldFullyOccluded() const {
    return std::ranges::any_of(_liveWindows, [](const LiveWindow& live) {
        const Window& window = live.Instance;
        return window && window->IsVisible() && window->Object().IsActive() &&
               window->WindowGroup()->Alpha() >= UIWindowOcclusion::OpaqueAlphaThreshold &&
               window->IsFullScreenOpaque();
    });
}

}  // namespace qm
