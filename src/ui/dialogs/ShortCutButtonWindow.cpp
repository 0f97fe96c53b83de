/*
 * Offers one floating button whose label and action can be swapped while it is up. A press outside
 * it or the back key only files a request with the judge, which Update advances each frame until
 * the dismissal is due. Dismissing drops the action and asks the stack to remove the window;
 * hiding clears the flags for the next show.
 */
#include "ui/dialogs/ShortCutButtonWindow.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PointerDispatch.h"
#include "engine/input/Input.h"
#include "engine/text/Label.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(ShortCutButtonWindow);

bool ShortCutButtonDismissJudge::AdvanceFrame(float deltaSeconds, bool isPointerHeld) {
    if (!_isPending) return false;
    _pendingElapsedSeconds += std::max(deltaSeconds, 0.f);
    _framesSinceRelease = isPointerHeld ? 0 : _framesSinceRelease + 1;
    // A held press dismisses once 0.3 s have built up. Otherwise the count must pass 1, so the
    // second frame in a row without a pointer does it, which also serves the back key.
    return isPointerHeld ? _pendingElapsedSeconds >= HoldGraceSeconds : _framesSinceRelease > ReleaseGraceFrames;
}

void ShortCutButtonWindow::Show(std::string buttonLabel, std::function<void()> onClick) {
    ShowAsync(std::move(buttonLabel), std::move(onClick)).Forget();
}

Task<> ShortCutButtonWindow::ShowAsync(std::string buttonLabel, std::function<void()> onClick) {
    if (!UIManager::HasInstance()) co_return;
    auto window = UIManager::Instance()->GetWindow(WindowIds::ShortCutButton).As<ShortCutButtonWindow>();
    // A window already on its way out cannot be reused, so it is pushed again; one that stays just
    // gets the new label and action.
    if (!window || !window->IsVisible() || window->_isDismissRequested) {
        window = co_await UIManager::Instance()->Push<ShortCutButtonWindow>(WindowIds::ShortCutButton, false);
    }
    if (window) window->Apply(std::move(buttonLabel), std::move(onClick));
}

void ShortCutButtonWindow::Apply(std::string buttonLabel, std::function<void()> onClick) {
    _onClick = std::move(onClick);
    // The press that led to this offer may have requested a dismissal, which would otherwise take
    // the new offer away.
    _dismissJudge.CancelDismiss();
    _labelText->SetText(std::move(buttonLabel));
}

void ShortCutButtonWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_button", _button);
    fields.Required("_labelText", _labelText);
}

void ShortCutButtonWindow::OnInitialize() {
    _button->OnClick.Subscribe(this, &ShortCutButtonWindow::OnButtonClicked);
}

void ShortCutButtonWindow::OnHide() {
    _isDismissRequested = false;
    _dismissJudge.CancelDismiss();
    _onClick = nullptr;
}

void ShortCutButtonWindow::Update() {
    if (!IsVisible() || _isDismissRequested) return;
    const Touch* finger = Input::Touches().empty() ? nullptr : &Input::Touches().front();
    const bool pressedOutside = finger && finger->Phase == TouchPhase::Began &&
                                !_button->Rect().ContainsScreenPoint(finger->Position) &&
                                PointerDispatch::TakesPress(*finger);
    if (pressedOutside || Input::BackPressed()) _dismissJudge.RequestDismiss();
    if (_dismissJudge.AdvanceFrame(Time::UnscaledDelta(), finger && finger->IsDown())) Dismiss();
}

void ShortCutButtonWindow::OnButtonClicked() {
    // It goes first, because the action may offer the next shortcut.
    const auto onClick = _onClick;
    // Dismissing clears the field, hence the copy above. It also marks the window as leaving, so a
    // shortcut offered by the action takes the push path.
    Dismiss();
    if (onClick) onClick();
}

void ShortCutButtonWindow::Dismiss() {
    _onClick = nullptr;
    // The flag lets only the first call of a show ask for removal.
    if (std::exchange(_isDismissRequested, true) || !UIManager::HasInstance()) return;
    UIManager::Instance()->RemoveWindow(WindowIds::ShortCutButton, false).Forget();
}

}  // namespace qm
