#include "ui/stack/UIWindow.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Selectable.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UIWindowOcclusion.h"

namespace qm {
namespace {

/// The part of a card that its transitions spring: a window with one is a card.
constexpr std::string_view PanelTag = "Panel";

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
    fields.Value("transition", _usualTransition);
    fields.Records("when", _transitions);
}

void UIWindow::Initialize() {
    if (std::exchange(_isInitialized, true)) return;
    Object().SetActive(false);
    _canvas = Object().GetOrAddComponent<Canvas>();
    _group = Object().GetOrAddComponent<CanvasGroup>();
    _canvas->SetOverrideSorting(true);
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
    interactable &= !IsSteppedAside();
    _group->SetInteractable(interactable);
    _group->SetBlocksRaycasts(interactable);
}

void UIWindow::BeginStepAside() {
    if (_stepAsideCount++ > 0) return;
    if (_isVisible) FinishTransition();
    _group->SetAlpha(0);
    SetInteractable(false);
}

void UIWindow::EndStepAside() {
    if (_stepAsideCount == 0 || --_stepAsideCount > 0) return;
    _group->SetAlpha(1);
}

bool UIWindow::BeginClosing() {
    EndClosing();
    SetInteractable(false);
    std::vector<Handle<SceneObject>> panels;
    for (const auto& target : Object().GetComponentsInChildren<UITransitionTarget>()) {
        if (target->Tag() == PanelTag) panels.emplace_back(&target->Object());
    }
    if (panels.empty() || IsSteppedAside()) return false;
    // Fingers pass through its panel and backdrop as they do through a window that has gone, but not where one of the
    // panel's controls stood: the panel shrinks as it goes, and a quick second tap on a button lands on nothing. A
    // backdrop that is a button catches nothing.
    _group->SetBlocksRaycasts(true);
    for (const auto& graphic : Object().GetComponentsInChildren<Graphic>()) {
        if (!graphic->IsRaycastTarget()) continue;
        graphic->SetRaycastTarget(false);
        _passingWhileClosing.push_back(graphic);
    }
    for (const auto& control : Object().GetComponentsInChildren<Selectable>()) {
        const SceneObject& object = control->Object();
        const bool isOnPanel = std::ranges::any_of(panels, [&](const auto& panel) { return object.IsWithin(*panel); });
        if (!control->IsInteractable() || !isOnPanel) continue;
        const auto shield = SceneObject::Create("ClosingControlShield", Object());
        const auto image = shield->AddComponent<Image>();
        image->SetColor(Colors::Clear);
        const Rect bounds = control->Rect().BoundsIn(Object());
        UIRect& rect = image->Rect();
        rect.SetAnchor({0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(bounds.Size());
        rect.SetAnchoredPosition(bounds.Center() - WindowRect().LocalRect().Center());
        _closingShields.push_back(shield);
    }
    return true;
}

void UIWindow::EndClosing() {
    if (_passingWhileClosing.empty() && _closingShields.empty()) return;
    for (const auto& graphic : std::exchange(_passingWhileClosing, {})) {
        if (graphic) graphic->SetRaycastTarget(true);
    }
    DestroyObjects(_closingShields);
    _group->SetBlocksRaycasts(_group->IsInteractable());
}

bool UIWindow::IsInteractable() const {
    return _group->IsInteractable();
}

TransitionRef UIWindow::GetMatchingTransition(bool isShow) const {
    const auto context = UIManager::HasInstance() ? UIManager::Instance()->CurrentContext() : std::nullopt;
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
    return std::exchange(_isVisible, visible) != visible;
}

void UIWindow::FinishTransition() {
    if (!IsInTransition()) return;
    for (const auto& target : Object().GetComponentsInChildren<ITransitionTarget>(Inactive::Include)) {
        if (target) target->FinishTween();
    }
}

Task<> UIWindow::StartShow(bool animate) {
    EndClosing();
    InvalidateOcclusionCache();
    OnShow();
    if (const auto transition = GetMatchingTransition(true)) {
        _transitionRun = transition->PlayShowAsync(this, animate && !IsSteppedAside());
        if (IsSteppedAside()) _group->SetAlpha(0);
        return PostShowAfter(_transitionRun);
    }
    OnShowAnimation(animate);
    OnPostShow();
    return {};
}

Task<> UIWindow::PostShowAfter(Task<> transition) {
    co_await transition;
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
    if (!_isFullScreenOpaque) _isFullScreenOpaque = UIWindowOcclusion::TryEvaluateFullScreenOpaque(*this);
    return _isFullScreenOpaque.value_or(false);
}

Task<> UIWindow::PopIfTop(bool animate) {
    return UIManager::HasInstance() ? UIManager::Instance()->PopIfTop(_windowId, animate) : Task<>();
}

}  // namespace qm
