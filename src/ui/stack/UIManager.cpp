#include "ui/stack/UIManager.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/pointer/PointerDispatch.h"
#include "engine/canvas/pointer/UIRaycast.h"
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
    const bool isAskedByPlayer = IsPlayerAskingNow();
    const PushRequest request{.WindowId = std::move(windowId),
                              .PrefabName = std::move(prefabName),
                              .Animate = animate,
                              .HideCurrent = hideCurrent,
                              .Epoch = _navigationEpoch,
                              .IsAskedByPlayer = isAskedByPlayer,
                              .Pressed = isAskedByPlayer ? GetTopVisibleStackWindow() : nullptr};
    if (isAskedByPlayer) return PushAskedByPlayer(request);
    return RunNavigationAsync<Window>([=, this] { return PushInternal(request); });
}

Task<UIManager::Window> UIManager::PushAskedByPlayer(PushRequest request) {
    // Counted from the asking frame: the push may wait its turn, the hide of the window that it covers, or both.
    const double askedAt = Time::UnscaledNow();
    if (_playerPushCount == 0) _playerPushAskedAt = askedAt;
    const int run = _restartCount;
    const ScopeGuard onItsWay = Hold(&UIManager::_playerPushCount);
    const Window window = co_await RunNavigationAsync<Window>([=, this] { return PushInternal(request); });
    // A press that came down while it was on its way and that a slow frame reads only now was meant for what lay
    // beneath, not for the window that has come; one of a push refused or dropped was the screen's own.
    if (window && run == _restartCount)
        _playerPushEndedAt = std::min(Time::UnscaledNow(), _playerPushAskedAt + UIWindow::LongestHoldSeconds);
    Log::Debug("[UIManager] '{}', asked for by the player, {} {:.3f} s after the asking frame; presses are taken again",
               request.WindowId, window ? "pushed" : "not pushed", Time::UnscaledNow() - askedAt);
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

bool UIManager::IsPlayerAskingNow() {
    // A window opens in the frame of the tap that asks for it, be it on a button, in the town or on a board.
    const auto isLifted = [](const Touch& touch) { return touch.Phase == TouchPhase::Ended; };
    return BackActionInputDriver::IsHardwareBackPressedThisFrame() || std::ranges::any_of(Input::Touches(), isLifted);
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
    // What opens by itself, a result, a loss or an offer, must not take the tap that the player meant for what was
    // there before it; nor must a card that comes up while a burst of taps meant for the card before may go on.
    const bool isCard = !isOverlay && !IsScreenWindowId(id);
    const bool isHeld = isCard && (!request.IsAskedByPlayer || UncoveredHoldLeft() > 0);
    if (isHeld) window->HoldInputUntilSeen();
    ShowPushed(window, request.Animate);
    // A tap's answer is the player's own while what they tapped stays beneath it, and is held only if that goes; one
    // swapped in at once, with no show, as a book's tabs turn its pages, is the same screen on another page.
    HoldAnswersToPressOn(nullptr);
    const Window& pressed = request.Pressed;
    if (isCard && !isHeld && request.Animate && pressed && pressed != window && IsWindowInStack(pressed->WindowId()))
        _pressAnswers.push_back({window, pressed, Time::UnscaledNow()});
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
    HoldWhileUncovering(window, false);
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
    HoldUncovered(id);

    if (_stack.empty()) co_return;
    const Window top = _stack.back();
    top->Show(animate);
    HoldWhileUncovering(top, true);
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
        HoldAnswersToPressOn(removed);
    }
    co_await CloseAsync(removed, animate);
    ReassignSortOrders();
    if (wasTop) HoldUncovered(windowId);
    if (wasTop && !_stack.empty()) {
        const Window top = _stack.back();
        top->IsVisible() ? top->OnFocusInternal() : top->Show(animate);
        HoldWhileUncovering(top, true);
        EnsureButtonSounds(top);
    }
    Log::Info("[UIManager] Removed '{}' (Stack Count: {})", windowId, _stack.size());
}

void UIManager::HoldUncovered(std::string_view goneId) {
    if (goneId.empty() || IsWayInWindowId(goneId)) return;
    const double now = Time::UnscaledNow();
    _uncoveredHoldBeganAt = now;
    _uncoveredHoldEndsAt = now + UncoveredHoldSeconds;
    // Where the player's own taps on the card closed it, the hold lasts only while their burst may go on: counted from
    // the card's end alone, it outlasts a long hide and turns away the next tap, made once they saw what the close
    // showed them. A card that went by itself, or after a press made before it came up, keeps the hold whole.
    const Window gone = GetWindow(goneId);
    if (const auto lastPress = Input::LastPressTime();
        gone && lastPress && *lastPress >= gone->ShownAt() && *lastPress + BurstGapSeconds >= now)
        _uncoveredHoldEndsAt = std::min(_uncoveredHoldEndsAt, *lastPress + BurstGapSeconds);
    _isUncoveredHoldAfterMode = IsExclusiveModeWindowId(goneId);
    Log::Debug("[UIManager] '{}' has gone: what it uncovers takes no press for {:.2f} s from {:.3f} s", goneId,
               _uncoveredHoldEndsAt - now, now);
    if (const Window top = GetTopVisibleStackWindow()) HoldWhileUncovering(top, true);
}

void UIManager::HoldWhileUncovering(const Window& window, bool isUncovered) const {
    if (UncoveredHoldLeft() <= 0 || !window || !window->IsVisible()) return;
    if (IsPassThroughOverlayWindowId(window->WindowId())) return;
    // A level's board that appears is the player's to tap as soon as it shows: its arrows keep their own rule as they
    // draw in. So is a mode that one mode's end gives way to, as Decorate's workshop button ends one mode and enters
    // another, as when it opens from the main screen. A mode that comes up as a card goes, be it the quick menu's entry
    // or the edit mode that the game opens by itself for a theme waiting to be placed, was hidden from the burst meant
    // for the card; one that a card uncovers was too, and the town beneath a mode keeps the hold as what the end
    // uncovered.
    const std::string_view id = window->WindowId();
    const bool isWayIn = id == WindowIds::PlayArrowCore || (IsExclusiveModeWindowId(id) && _isUncoveredHoldAfterMode);
    if (!isUncovered && isWayIn) return;
    // Counted from the card's hide, whatever the window shows meanwhile, as a camera's look at the town.
    window->HoldInput(UncoveredHoldLeft(), true);
}

float UIManager::UncoveredHoldLeft() const {
    return std::max(static_cast<float>(_uncoveredHoldEndsAt - Time::UnscaledNow()), 0.f);
}

void UIManager::HoldAnswersToPressOn(const Window& gone) {
    const double now = Time::UnscaledNow();
    std::erase_if(_pressAnswers, [&](const PressAnswer& answer) {
        const Window& card = answer.Card;
        const auto unseen = static_cast<float>(UIWindow::SeenAfterSeconds - (now - answer.ShownAt));
        const bool isNew = card && card->IsVisible() && (unseen > 0 || card->IsInTransition());
        if (!isNew || !answer.Pressed) return true;
        if (!gone || answer.Pressed != gone) return false;
        // What a later tap on the card itself closes goes in answer to that tap: the card has had its own. Only a
        // finger that came down once the card was up can have landed on it; one of the burst that came down before,
        // while the window tapped was still in the way, is not the card's, however many frames the removal was late.
        if (IsPlayerAskingNow() && Input::LastPressTime() > answer.ShownAt) return true;
        // Counted from its show, as for a card that opens by itself: it has been in sight since.
        card->HoldInput(std::max(unseen, 0.f));
        Log::Info("[UIManager] '{}' takes the place of '{}', where the player tapped: it takes no press until seen",
                  card->WindowId(), gone->WindowId());
        return true;
    });
}

bool UIManager::HoldsPressAt(double moment, const SceneObject* hit) const {
    // A window's own hold knows nothing of a window on its way over it.
    if (IsPlayerPushUnderWay() || (_playerPushAskedAt <= moment && moment < _playerPushEndedAt)) return true;
    if (const Handle<UIWindow> window = hit ? hit->GetComponentInParent<UIWindow>() : nullptr)
        return window->HoldsPressAt(moment);
    const Window top = GetTopVisibleStackWindow();
    // A level's board that came up as the card went is the player's to tap at once, as its window is: only one that the
    // card uncovered holds, with the window's share of the hold.
    const bool isBoard = !hit && top && top->WindowId() == WindowIds::PlayArrowCore;
    // A window that stands aside while the camera shows the town (the main screen as the land lesson frames its block)
    // is still what the player's finger is on its way to: the town beneath is the game's to show, not a place to tap.
    if ((moment < _uncoveredHoldEndsAt && !isBoard) || (top && (top->HoldsPressAt(moment) || top->IsSteppedAside())))
        return true;
    // While a card plays its hide, the window it uncovers takes no press yet and lets fingers through: one that lands
    // on its buttons beside the card was meant for them, not for the town beneath. The hold after the card counts from
    // the hide's end.
    return std::ranges::any_of(_liveWindows, [this](const LiveWindow& live) {
        const Window& window = live.Instance;
        return window && window->Object().IsActive() && window->IsInTransition() && !IsWindowInStack(live.Id) &&
               !IsPassThroughOverlayWindowId(live.Id) && !IsWayInWindowId(live.Id);
    });
}

bool UIManager::TakesPress(const Touch* press, const SceneObject* hit) {
    // Only the first finger of a gesture is a press that a hold is for: a second one pinches, and the wheel is no
    // finger at all.
    const auto touches = Input::Touches();
    const bool isFirstFinger =
        press && std::ranges::none_of(touches.begin(), std::ranges::find(touches, press->FingerId, &Touch::FingerId),
                                      [](const Touch& touch) { return touch.IsDown(); });
    const double now = Time::UnscaledNow();
    const double moment = isFirstFinger ? press->PressedAt : now;
    if (!HoldsPressAt(moment, hit)) return true;
    const Window pressed = hit ? hit->GetComponentInParent<UIWindow>() : nullptr;
    if (isFirstFinger) ExtendHoldsFor(moment, pressed);
    if (!press) return false;
    // Every entrance that the press reaches asks; it is told of once.
    const std::pair refused(press->FingerId, moment);
    if (std::exchange(_lastRefusedPress, refused) != refused) {
        Log::Debug(
            "[UIManager] Press at {:.0f} on {}, down at {:.3f} ({:.3f} s before the frame), came during a hold: "
            "it reaches nothing",
            press->Position, hit ? hit->Name() : "no window", moment, now - moment);
    }
    return false;
}

void UIManager::ExtendHoldsFor(double moment, const Window& pressed) {
    if (moment < _uncoveredHoldEndsAt) {
        const double endsAt =
            std::min(moment + UncoveredHoldSeconds, _uncoveredHoldBeganAt + UIWindow::LongestHoldSeconds);
        _uncoveredHoldEndsAt = std::max(_uncoveredHoldEndsAt, endsAt);
        if (const Window top = GetTopVisibleStackWindow()) HoldWhileUncovering(top, true);
    }
    if (const Window held = pressed ? pressed : GetTopVisibleStackWindow()) held->ExtendHoldFor(moment);
}

bool UIManager::RefusesPressAt(Vec2 screenPoint) const {
    const std::optional<UIHit> hit = UIRaycast::Topmost(screenPoint);
    return HoldsPressAt(Time::UnscaledNow(), hit ? hit->Object.Get() : nullptr);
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
    _cleanupDeferralCount = _emptyScreenRepairHoldCount = _playerPushCount = 0;
    _cinematicHiddenElapsedSeconds = _emptyScreenElapsedSeconds = 0;
    _hasRepairedEmptyScreen = false;
    _uncoveredHoldEndsAt = _playerPushAskedAt = _playerPushEndedAt = 0;
    _pressAnswers.clear();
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
