#include "ui/stack/UIManager.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/input/Input.h"
#include "engine/templates/Template.h"
#include "framework/core/BackActionInputDriver.h"

namespace qm {
namespace {

constexpr std::string_view EmptyIdError = "[UIManager] WindowId cannot be null or empty.";

/// However its hide ends, the window is off afterwards.
Task<> CloseAsync(Handle<UIWindow> window, bool animate, bool warnsIfLeftOn = false) {
    const ScopeGuard switchOff([&] {
        if (window) window->FinishTransition();
        if (window) window->EndClosing();
        if (!window || !window->Object().IsActiveSelf()) return;
        window->Object().SetActive(false);
        if (!warnsIfLeftOn) return;
        Log::Warning("[UIManager] Force-deactivated '{}' after HideAsync (transition may not have completed).",
                     window->WindowId());
    });
    co_await window->HideAsync(animate);
}

}  // namespace

QM_COMPONENT(UIManager);

void UIManager::Bind(Fields& fields) {
    MonoSingleton::Bind(fields);
    fields.Required("_rootCanvas", _rootCanvas);
    fields.Value("_bgmLowPassExcludedWindowIds", _bgmLowPassExcludedWindowIds);
}

void UIManager::OnAwake() {
    Object().KeepAcrossScenes();
    PressRule::SetWorldView([] { return HasInstance() ? Instance()->WorldView() : nullptr; });
    _emptyScreen = SceneObject::Create("EmptyScreen", this);
    if (!_rootCanvas) _rootCanvas = SceneObject::Create("RootCanvas", this)->AddComponent<Canvas>();
    Log::Debug("[UIManager] Initialized (Persistent Singleton)");
}

template <class T>
Task<T> UIManager::RunNavigationAsync(std::function<Task<T>()> action) {
    const ScopeGuard turn = co_await _navigationLock.Acquire();
    const Task<T> step = action();
    // Whatever became of the step, the stack is put in order before its caller hears of it.
    const TaskSource<> ended;
    step.OnDone([ended] { ended.SetResult(); });
    co_await ended.GetTask();
    if (IsAlive()) co_await CompleteNavigationAsync();
    co_return step.Result();
}

Task<> UIManager::CompleteNavigationAsync() {
    try {
        co_await EnforceStackInvariantsAsync();
    } catch (const std::exception& error) {
        Log::Error("[UIManager] Stack invariant enforcement failed: {}", error.what());
    }
    RefreshWindowInteractivity();
    UpdateBgmLowPassState();
    UpdateBannerVisibility();
}

Task<UIManager::Window> UIManager::Push(std::string windowId, bool animate, bool hideCurrent) {
    return Push(std::move(windowId), std::string(), animate, hideCurrent);
}

Task<UIManager::Window> UIManager::Push(std::string windowId, std::string prefabName, bool animate, bool hideCurrent) {
    const PushRequest request{.WindowId = std::move(windowId),
                              .PrefabName = std::move(prefabName),
                              .Animate = animate,
                              .HideCurrent = hideCurrent,
                              .Epoch = _navigationEpoch};
    if (const std::optional<double> askedAt = PlayerAskedAt()) return PushAskedByPlayer(request, *askedAt);
    return RunNavigationAsync<Window>([=, this] { return PushInternal(request); });
}

Task<UIManager::Window> UIManager::PushAskedByPlayer(PushRequest request, double askedAt) {
    // The push may wait its turn, the hide of the window that it covers, or both: the rest of a quick burst would land
    // on what is about to be covered, or on the town beneath, and open there what the player never meant to.
    const ScopeGuard onItsWay = PressRule::Asking(askedAt);
    const Window window = co_await RunNavigationAsync<Window>([=, this] { return PushInternal(request); });
    Log::Debug("[UIManager] '{}', asked for by the player at {:.3f} s, {} {:.3f} s later", request.WindowId, askedAt,
               window ? "pushed" : "not pushed", Time::UnscaledNow() - askedAt);
    co_return window;
}

Task<> UIManager::Pop(bool animate) {
    return RunNavigationAsync<void>([=, this] {
        // The main screen goes only in a clear: a second close, tapped as the window above goes, would otherwise take
        // it too, and what opened next would stand alone with no way home.
        if (IsMainWindowId(GetTopWindowId())) {
            Log::Warning("[UIManager] The main window is not popped.");
            return Task<>();
        }
        return PopInternal(animate);
    });
}

Task<> UIManager::PopIfTop(std::string windowId, bool animate) {
    if (GetTopWindowId() != windowId) return {};
    return RunNavigationAsync<void>([=, this] {
        const Window window = GetWindowInStack(windowId);
        if (!window) return Task<>();
        return window == _stack.back() ? PopInternal(animate) : RemoveWindowInternal(windowId, animate);
    });
}

Task<> UIManager::RemoveWindow(std::string windowId, bool animate) {
    return RunNavigationAsync<void>([=, this] { return RemoveWindowInternal(windowId, animate); });
}

Task<> UIManager::Close(Window window, bool animate) {
    return RunNavigationAsync<void>([=, this] {
        if (!window || GetWindowInStack(window->WindowId()) != window) return Task<>();
        return window == _stack.back() ? PopInternal(animate) : RemoveWindowInternal(window->WindowId(), animate);
    });
}

Task<> UIManager::Clear(bool animate) {
    return RunNavigationAsync<void>([=, this] { return ClearInternal(animate); });
}

void UIManager::Show(std::string windowId, bool animate) {
    const auto show = [=, this] { return ShowAsyncInternal(windowId, animate); };
    RunNavigationAsync<void>(show).Forget();
}

void UIManager::Hide(std::string windowId, bool animate) {
    const auto hide = [=, this] { return HideAsyncInternal(windowId, animate); };
    RunNavigationAsync<void>(hide).Forget();
}

Task<> UIManager::RefreshStackInvariantsAsync() {
    return RunNavigationAsync<void>([] { return Task<>(); });
}

bool UIManager::MayPush(const PushRequest& request) const {
    const std::string& templateName = request.PrefabName.empty() ? request.WindowId : request.PrefabName;
    if (request.WindowId.empty()) {
        Log::Error("{}", EmptyIdError);
    } else if (!Template::Load(std::string(TemplateFolder) + templateName)) {
        // Said before any gate that would drop the push quietly: a button that opens nothing is a fault.
        Log::Error("[UIManager] Cannot push '{}': there is no window template '{}'.", request.WindowId, templateName);
    } else if (request.Epoch != _navigationEpoch) {
        Log::Warning("[UIManager] Dropped stale push '{}' — Clear happened after the request (epoch {} → {}).",
                     request.WindowId, request.Epoch, _navigationEpoch);
    } else if (!CanPushWindowDuringTutorial(request.WindowId)) {
        Log::Info("[UIManager] Push blocked by tutorial gate. WindowId={}", request.WindowId);
    } else if (IsWorldFocusWindowId(request.WindowId) && !IsTownScreenOpen()) {
        // Asked for from the town, but queued behind a level, the pond, the dig or a clear: over those nothing would
        // close it.
        Log::Info("[UIManager] Dropped push '{}' — the town's screen is no longer open.", request.WindowId);
    } else {
        return true;
    }
    return false;
}

std::optional<double> UIManager::PlayerAskedAt() {
    // A window opens in the frame of the tap that asks for it, be it on a button, in the town or on a board: asked
    // for from the moment its finger came down.
    const auto touches = Input::Touches();
    const auto lifted = std::ranges::find(touches, TouchPhase::Ended, &Touch::Phase);
    if (lifted != touches.end()) return lifted->PressedAt;
    if (BackActionInputDriver::IsHardwareBackPressedThisFrame()) return Time::UnscaledNow();
    return std::nullopt;
}

bool UIManager::IsTownScreenOpen() const {
    return IsWindowInStack(WindowIds::Main) &&
           std::ranges::none_of(WindowIds::TownReplacingWindows,
                                [this](const char* id) { return IsWindowInStack(id); });
}

Task<UIManager::Window> UIManager::PushInternal(PushRequest request) {
    if (!MayPush(request)) co_return nullptr;
    const std::string& id = request.WindowId;
    const bool isOverlay = IsPassThroughOverlayWindowId(id);
    const bool hidesCurrent = request.HideCurrent || IsExclusiveModeWindowId(id) || IsWorldFocusWindowId(id);
    const std::string previousId = GetTopWindowId();

    if (const Window live = GetWindow(id); isOverlay && live && live->IsVisible()) {
        EnsurePassThroughOverlayWindowsOnTop();
        co_return live;
    }
    if (const Window stacked = GetWindowInStack(id)) co_return PushAgain(stacked, request.Animate);

    const Window window = GetOrCreateWindow(id, request.PrefabName);
    if (!window) {
        Log::Error("[UIManager] Failed to create window '{}'.", id);
        co_return nullptr;
    }

    if (const Window covered = GetTopVisibleStackWindow(); covered && !isOverlay && !IsMainWindowId(id)) {
        covered->SetInteractable(false);
        if (hidesCurrent) co_await covered->HideAsync(request.Animate);
        // The game may have restarted during the hide.
        if (!window || request.Epoch != _navigationEpoch) co_return nullptr;
    }

    TrackHomeWindowOnPush(id);
    if (!isOverlay) {
        _stack.insert(IsMainWindowId(id) ? _stack.begin() : _stack.end(), window);
        window->SetHidesWindowsBelow(hidesCurrent);
        ReassignSortOrders();
        if (IsExclusiveModeWindowId(id)) co_await CloseWindowsUnderExclusiveModeAsync(window);
    }
    _currentContext = {previousId, id, !std::exchange(_hasPushAtLeastOnce, true)};
    ShowPushed(window, request.Animate);
    co_return window;
}

UIManager::Window UIManager::PushAgain(const Window& window, bool animate) {
    if (!IsMainWindowId(window->WindowId())) {
        Log::Warning("[UIManager] Window '{}' is already in stack.", window->WindowId());
    } else if (!window->IsVisible() && !IsExclusiveStackWindowVisible(window)) {
        Reveal(window, animate);
    }
    return window;
}

void UIManager::ShowPushed(const Window& window, bool animate) {
    const std::string id = window->WindowId();
    if (IsMainWindowId(id) && IsExclusiveStackWindowVisible(window)) {
        Log::Info("[UIManager] Kept '{}' hidden — inserted below a visible hideCurrent window.", id);
        return;
    }
    Reveal(window, animate);
    Log::Info("[UIManager] Pushed '{}' (SortOrder: {}, Stack Count: {})", id, window->SortOrder(), _stack.size());
}

void UIManager::Reveal(const Window& window, bool animate) {
    const bool wasHidden = !window->IsVisible();
    window->Show(animate);
    Renew(window);
    EnsureButtonSounds(window);
    EnsurePassThroughOverlayWindowsOnTop();
    if (wasHidden) OnWindowShown.Raise(window->WindowId());
}

Task<> UIManager::PopInternal(bool animate) {
    _stack = Stack();
    if (_stack.empty()) {
        Log::Warning("[UIManager] No window to pop.");
        co_return;
    }
    const Window closing = _stack.back();
    const std::string id = closing->WindowId();
    _stack.pop_back();
    _currentContext = {id, _stack.empty() ? "" : _stack.back()->WindowId(), false};
    closing->BeginClosing();
    co_await CloseAsync(closing, animate, true);
    ReassignSortOrders();
    Log::Info("[UIManager] Popped '{}' (Stack Count: {})", id, _stack.size());

    if (_stack.empty()) {
        PressRule::Renew(*_emptyScreen);
        co_return;
    }
    const Window top = _stack.back();
    top->Show(animate);
    Renew(top);
    top->SetInteractable(true);
    top->OnFocusInternal();
    EnsureButtonSounds(top);
}

Task<> UIManager::RemoveWindowInternal(std::string windowId, bool animate) {
    if (windowId.empty()) {
        Log::Error("{}", EmptyIdError);
        co_return;
    }
    if (const Window overlay = GetWindow(windowId); overlay && IsPassThroughOverlayWindowId(windowId)) {
        co_return co_await RemoveOverlayAsync(overlay, animate);
    }
    const Window removed = GetWindowInStack(windowId);
    if (!removed) {
        if (_stack.empty()) {
            Log::Warning("[UIManager] No window to remove. WindowId={}", windowId);
        } else {
            Log::Warning("[UIManager] Window '{}' is not in stack.", windowId);
        }
        co_return;
    }

    const bool wasTop = removed == _stack.back();
    std::erase(_stack, removed);
    if (wasTop) {
        removed->BeginClosing();
    } else {
        removed->SetInteractable(false);
    }
    co_await CloseAsync(removed, animate);
    ReassignSortOrders();
    if (wasTop && _stack.empty()) PressRule::Renew(*_emptyScreen);
    if (wasTop && !_stack.empty()) {
        const Window top = _stack.back();
        top->IsVisible() ? top->OnFocusInternal() : top->Show(animate);
        Renew(top);
        EnsureButtonSounds(top);
    }
    Log::Info("[UIManager] Removed '{}' (Stack Count: {})", windowId, _stack.size());
}

void UIManager::Renew(const Window& window) {
    if (window && !IsPassThroughOverlayWindowId(window->WindowId())) PressRule::Renew(window->Object());
}

SceneObject* UIManager::WorldView() const {
    const Window top = GetTopVisibleStackWindow();
    // What a card leaves uncovered beside it is as the card stands; most cards cover the screen and take the finger.
    // With no window up, the town stands from when the last one went.
    if (!top) return _emptyScreen.Get();
    // A window that takes no input yet, as one that a card going over it uncovers only once the card has gone, shows
    // no world either: a finger beside the card reaches neither.
    return top->IsSteppedAside() || !top->IsInteractable() ? nullptr : &top->Object();
}

Task<> UIManager::RemoveOverlayAsync(Window overlay, bool animate) {
    if (!overlay) co_return;
    const std::string id = overlay->WindowId();
    co_await CloseAsync(overlay, animate);
    Log::Info("[UIManager] Removed pass-through overlay '{}'.", id);
}

Task<> UIManager::ClearInternal(bool animate) {
    ++_navigationEpoch;
    while (!_stack.empty()) co_await PopInternal(animate);
    for (const Window& overlay : VisibleOverlays()) {
        if (overlay && overlay->WindowId() != WindowIds::Loading) co_await RemoveOverlayAsync(overlay, animate);
    }
    // Whatever was asked for while the clear ran goes with it: each window uncovered on the way down was focused and
    // may have asked for more, which would land on the emptied stack with nothing under it to return to.
    ++_navigationEpoch;
    Log::Info("[UIManager] Cleared all windows");
}

Task<> UIManager::ShowAsyncInternal(std::string windowId, bool animate) {
    const Window window = GetWindowInStack(windowId);
    if (!window || window->IsVisible()) co_return;
    Reveal(window, animate);
    Log::Info("[UIManager] Showed '{}'", windowId);
}

Task<> UIManager::HideAsyncInternal(std::string windowId, bool animate) {
    const Window window = GetWindowInStack(windowId);
    if (!window || !window->IsVisible()) co_return;
    window->Hide(animate);
    Log::Info("[UIManager] Hid '{}'", windowId);
}

void UIManager::ResetForRestart() {
    ++_navigationEpoch;
    ++_restartCount;
    _stack.clear();
    for (const LiveWindow& live : std::exchange(_liveWindows, {})) DestroyObject(live.Instance);
    _currentSortOrder = BaseSortOrder;
    _currentContext.reset();
    _hasPushAtLeastOnce = false;
    _homeWindowId.clear();
    _cinematicHiddenWindowIds.clear();
    _cleanupDeferralCount = _emptyScreenRepairHoldCount = 0;
    _cinematicHiddenElapsedSeconds = _emptyScreenElapsedSeconds = 0;
    _hasRepairedEmptyScreen = false;
    _townOcclusionSuspender.Reset();
    _rootCanvas->SetAcceptsInput(true);
    UpdateBgmLowPassState();
}

void UIManager::SetInputBlock(bool block) {
    _rootCanvas->SetAcceptsInput(!block);
    Log::Debug("[UIManager] Input block: {}", block ? "True" : "False");
}

bool UIManager::IsInputBlocked() const {
    return !_rootCanvas->AcceptsInput();
}

}  // namespace qm
