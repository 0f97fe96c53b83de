/*
 * Runs a window's life between `Initialize` and its shows and hides, with transitions if it has
 * them and plain switching on and off if not. `Show`, `Hide` and their async forms pass through
 * `BeginVisibilityChange`, which turns away repeats and ends a running transition, and then
 * through `StartShow` or `StartHide`, which call the hooks and start the new one. `_transitionRun`
 * holds that run. Stepping aside and closing share the alpha and input switches of `_group` with
 * it, so the order of writes to them matters. Both `_canvas` and `_group` are set by `Initialize`,
 * which must come first.
 */
#include "ui/stack/UIWindow.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/pointer/PressRule.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UIWindowOcclusion.h"

namespace qm {
namespace {

/// Lets a task that others keep run on, with its error logged as it happens.
Task<> Follow(Task<> task) {
    co_await task;
}

}  // namespace

QM_COMPONENT(UIWindow);

void UIWindow::Bind(Fields& fields) {
    fields.Value("_windowId", _windowId);
    fields.Value("_playOpenSound", _playOpenSound);
    fields.Value("_hideBannerOnShow", _hideBannerOnShow);
    fields.Value("_suppressBgmLowPass", _suppressBgmLowPass);
    fields.Value("_occlusionMode", _occlusionMode);
    // The fallback: `GetMatchingTransition` turns to it only when no entry of "when" fits.
    fields.Value("transition", _usualTransition);
    fields.Records("when", _transitions);
}

void UIWindow::Initialize() {
    // The flag goes up before the work, so a call that comes back in from `OnInitialize` returns
    // at once.
    if (std::exchange(_isInitialized, true)) return;
    Object().SetActive(false);
    _canvas = Object().GetOrAddComponent<Canvas>();
    _group = Object().GetOrAddComponent<CanvasGroup>();
    _canvas->SetOverrideSorting(true);
    // `WindowRect` reads `_canvas`, so this cannot move above the line that sets it.
    WindowRect().Stretch();
    OnInitialize();
    Log::Debug("[UIWindow] {} initialized", _windowId);
}

void UIWindow::ConfigureWindowId(std::string windowId) {
    if (_windowId.empty()) _windowId = std::move(windowId);
}

UIRect& UIWindow::WindowRect() const {
    return _canvas->Rect();
}

void UIWindow::SetSortOrder(int sortOrder) {
    _sortOrder = sortOrder;
    _canvas->SetSortingOrder(sortOrder);
}

void UIWindow::SetInteractable(bool interactable) {
    // Keeps a stepped-aside window off even when it is asked to turn on, so the request is dropped
    // and must be made again after the last `EndStepAside`.
    interactable &= !IsSteppedAside();
    _group->SetInteractable(interactable);
    _group->SetBlocksRaycasts(interactable);
}

void UIWindow::BeginStepAside() {
    if (_stepAsideCount++ > 0) return;
    // Only a show is cut short; a hide under way has already cleared `_isVisible` and runs on.
    // This comes before the alpha is set, so that the end of the show cannot write over the 0.
    if (_isVisible) FinishTransition();
    _group->SetAlpha(0);
    SetInteractable(false);
}

void UIWindow::EndStepAside() {
    // An end without a beginning is ignored, so the count never drops below 0. After two begins
    // the first end takes it from 2 to 1 and returns, and the second reaches 0 and shows the
    // window.
    if (_stepAsideCount == 0 || --_stepAsideCount > 0) return;
    _group->SetAlpha(1);
    PressRule::Renew(Object());
}

void UIWindow::BeginClosing() {
    SetInteractable(false);
    if (IsSteppedAside()) return;
    // A quick second tap, on the window or beside its shrinking panel, lands on nothing rather than on what lies
    // beneath, which has not taken the top yet.
    _isClosing = true;
    // Must follow `SetInteractable(false)`, which has just turned this same switch off.
    _group->SetBlocksRaycasts(true);
}

void UIWindow::EndClosing() {
    if (!std::exchange(_isClosing, false)) return;
    // Falls back in step with the controls: off if nothing has turned them on since
    // `BeginClosing`, on if something has.
    _group->SetBlocksRaycasts(_group->IsInteractable());
}

bool UIWindow::IsInteractable() const {
    return _group->IsInteractable();
}

TransitionRef UIWindow::GetMatchingTransition(bool isShow) const {
    const auto context = UIManager::HasInstance() ? UIManager::Instance()->CurrentContext() : std::nullopt;
    // The first entry that fits wins, so their order matters. One without a transition for this
    // direction is passed over even if its condition holds: an entry with only a `ShowTransition`
    // never decides a hide.
    for (const ConditionalTransition& entry : _transitions) {
        const TransitionRef& transition = isShow ? entry.ShowTransition : entry.HideTransition;
        if (transition && entry.Condition.Evaluate(context)) return transition;
    }
    return _usualTransition;
}

void UIWindow::Show(bool animate) {
    if (!BeginVisibilityChange(true)) return;
    Follow(StartShow(animate)).Forget();
    Log::Debug("[UIWindow] {} shown", _windowId);
}

Task<> UIWindow::ShowAsync(bool animate) {
    if (!BeginVisibilityChange(true)) co_return;
    co_await StartShow(animate);
    Log::Debug("[UIWindow] {} shown", _windowId);
}

void UIWindow::Hide(bool animate) {
    if (!BeginVisibilityChange(false)) return;
    Follow(StartHide(animate)).Forget();
    Log::Debug("[UIWindow] {} hidden", _windowId);
}

Task<> UIWindow::HideAsync(bool animate) {
    if (!BeginVisibilityChange(false)) co_return;
    co_await StartHide(animate);
    Log::Debug("[UIWindow] {} hidden", _windowId);
}

bool UIWindow::BeginVisibilityChange(bool visible) {
    if (_isVisible == visible) return false;
    // Left to run, the end of an earlier hide would switch off the window that is being shown again.
    FinishTransition();
    if (visible) _shownAt = Time::UnscaledNow();
    // Asked again because code that runs as the old transition ends may itself show or hide this
    // window. If it has already made this change, the exchange finds `visible` in place and gives
    // false, so the hooks do not run twice.
    return std::exchange(_isVisible, visible) != visible;
}

void UIWindow::FinishTransition() {
    if (!IsInTransition()) return;
    for (const auto& target : Object().GetComponentsInChildren<ITransitionTarget>(Inactive::Include)) {
        // Checked for each target, since finishing one may destroy another that is still in the
        // list.
        if (target) target->FinishTween();
    }
}

Task<> UIWindow::StartShow(bool animate) {
    EndClosing();
    InvalidateOcclusionCache();
    OnShow();
    if (const auto transition = GetMatchingTransition(true)) {
        _transitionRun = transition->PlayShowAsync(this, animate && !IsSteppedAside());
        // Starting the transition may have set the alpha, so the window is made unseen again.
        if (IsSteppedAside()) _group->SetAlpha(0);
        return PostShowAfter(_transitionRun);
    }
    OnShowAnimation(animate);
    OnPostShow();
    return {};
}

Task<> UIWindow::PostShowAfter(Task<> transition) {
    co_await transition;
    // The window may have been destroyed during the wait.
    if (IsAlive()) OnPostShow();
}

Task<> UIWindow::StartHide(bool animate) {
    OnHide();
    if (const auto transition = GetMatchingTransition(false)) {
        return _transitionRun = transition->PlayHideAsync(this, animate && !IsSteppedAside());
    }
    OnHideAnimation(animate);
    return {};
}

bool UIWindow::IsFullScreenOpaque() const {
    // No answer, as for a window without a size yet, is not kept: this call gives false and the
    // next one judges again.
    if (!_isFullScreenOpaque) _isFullScreenOpaque = UIWindowOcclusion::TryEvaluateFullScreenOpaque(*this);
    return _isFullScreenOpaque.value_or(false);
}

Task<> UIWindow::PopIfTop(bool animate) {
    return UIManager::HasInstance() ? UIManager::Instance()->PopIfTop(_windowId, animate) : Task<>();
}

}  // namespace qm
