/*
 * Runs a reusable question dialog with a confirm button, two ways to cancel and an optional close
 * button. Initialization records the card's usual look, makes sure that a second cancel button
 * exists, and resets everything before it wires the clicks. Callers then adjust texts and modes
 * and subscribe to the events. Each click raises its event first and closes afterwards, except
 * that confirm closes the dialog only in single-confirm mode.
 */
#include "ui/dialogs/ConfirmWindow.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "framework/core/BackActionInputDriver.h"
#include "ui/stack/UIManager.h"
#include "ui/widgets/text/TmpLinkClickHandler.h"

namespace qm {

QM_COMPONENT(ConfirmWindow);

Task<Handle<ConfirmWindow>> ConfirmWindow::OpenAsync(std::string description) {
    if (!UIManager::HasInstance()) co_return nullptr;
    const auto dialog = co_await UIManager::Instance()->Push<ConfirmWindow>(WindowIds::Confirm);
    // The text is set once the push has finished, and a push that yields no dialog is passed on to
    // the caller as null.
    if (dialog) dialog->SetDescriptionText(std::move(description));
    co_return dialog;
}

Task<Handle<ConfirmWindow>> ConfirmWindow::TryOpenAsync(std::string description) {
    // Only the top window is checked, so a confirm dialog lying beneath another window does not
    // prevent a new one.
    if (!UIManager::HasInstance() || UIManager::Instance()->GetTopWindowId() == WindowIds::Confirm) co_return nullptr;
    co_return co_await OpenAsync(std::move(description));
}

Task<> ConfirmWindow::PopIfTopAsync() {
    if (UIManager::HasInstance()) co_await UIManager::Instance()->PopIfTop(WindowIds::Confirm);
}

void ConfirmWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_descriptionText", _descriptionText);
    fields.Required("_confirmButtonText", _confirmButtonText);
    fields.Required("_confirmButton", _confirmButton);
    fields.Required("_cancelButton", _cancelButton);
    fields.Optional("_cancelButtonSecondary", _cancelButtonSecondary);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_panel", _panel);
    fields.Optional("_dimmer", _dimmer);
    fields.Value("_destructiveFace", _destructiveFace);
    fields.Value("_destructiveLip", _destructiveLip);
}

void ConfirmWindow::OnInitialize() {
    // Recorded before Reset, which restores the card from these values. Without both a panel and a
    // dimmer nothing is recorded, and SetLowOnScreen then does nothing.
    if (_panel && _dimmer)
        _usualPlacing = Placing{_panel->AnchorMin(), _panel->AnchorMax(), _panel->Pivot(), _panel->AnchoredPosition(),
                                _dimmer->Color()};
    // Has to come before Reset and the subscriptions, since both use the second button without
    // testing it.
    EnsureSecondaryCancelButton();
    if (const auto face = _confirmButton->Object().Find("Face")) _confirmFace = face->GetComponent<Image>();
    if (const auto lip = _confirmButton->Object().Find("Lip")) _confirmLip = lip->GetComponent<Image>();
    // The usual sprites are read before Reset, because its call to SetConfirmDestructive(false)
    // writes them back to the button.
    if (_confirmFace) _usualFace = _confirmFace->Sprite();
    if (_confirmLip) _usualLip = _confirmLip->Sprite();
    Reset();
    _confirmButton->OnClick.Subscribe(this, &ConfirmWindow::OnConfirmButtonClicked);
    _cancelButton->OnClick.Subscribe(this, &ConfirmWindow::OnCancelButtonClicked);
    _cancelButtonSecondary->OnClick.Subscribe(this, &ConfirmWindow::OnSecondaryCancelButtonClicked);
    if (_closeButton) _closeButton->OnClick.Subscribe(this, &ConfirmWindow::OnSecondaryCancelButtonClicked);
}

void ConfirmWindow::OnShow() {
    // A dialog without a close button does not register for the back key.
    if (!_closeButton) return;
    BackActionInputDriver::Instance();  // Nothing else starts listening to the back key.
    _backKey = BackActionManager::RegisterHandler(Handle<ConfirmWindow>(this));
}

bool ConfirmWindow::TryHandleBackAction(BackActionSource) {
    // A window opened over the dialog hears the back key first.
    if (!IsVisible() || !UIManager::IsTopWindow(WindowId())) return false;
    // The back key counts as a dismissal: it raises OnBackgroundDismissed when that is kept
    // separate, and otherwise acts as the cancel button.
    OnSecondaryCancelButtonClicked();
    return true;
}

void ConfirmWindow::EnsureSecondaryCancelButton() {
    if (_cancelButtonSecondary) return;
    const SceneObject& original = _cancelButton->Object();
    const auto clone = original.Clone(original.Parent());
    clone->SetName(original.Name() + "Secondary");
    // Places the clone directly after its original: a button at index 2 gets its copy at 3.
    clone->SetSiblingIndex(original.SiblingIndex() + 1);
    _cancelButtonSecondary = clone->GetComponent<Button>();
}

// Drops every subscriber along with the texts and modes, so handlers have to be attached after
// this has run.
void ConfirmWindow::Reset() {
    SetSingleConfirmMode(false);
    _confirmButtonText->SetTerm("UI/Common/Confirm");
    SetCancelButtonText({});
    SetDescriptionLinkEnabled(false);
    OnConfirmClicked.Clear();
    OnCancelClicked.Clear();
    OnBackgroundDismissed.Clear();
    OnDescriptionLinkClicked.Clear();
    _isBackgroundDismissSeparated = false;
    _isClosingByButton = false;
    SetLowOnScreen(false);
    SetConfirmDestructive(false);
}

void ConfirmWindow::SetConfirmDestructive(bool isDestructive) {
    // Face and lip are handled separately, and a part with no destructive sprite keeps the one it
    // has in both states.
    if (_confirmFace && _destructiveFace) _confirmFace->SetSprite(isDestructive ? _destructiveFace : _usualFace);
    if (_confirmLip && _destructiveLip) _confirmLip->SetSprite(isDestructive ? _destructiveLip : _usualLip);
}

void ConfirmWindow::SetLowOnScreen(bool isLow) {
    if (!_usualPlacing) return;
    const Placing& usual = *_usualPlacing;
    // Both anchors and the pivot move to the bottom middle, so LowCardLift measures from the
    // parent's bottom edge to the card's own.
    _panel->SetAnchors(isLow ? Vec2{0.5f, 0} : usual.AnchorMin, isLow ? Vec2{0.5f, 0} : usual.AnchorMax);
    _panel->SetPivot(isLow ? Vec2{0.5f, 0} : usual.Pivot);
    _panel->SetAnchoredPosition(isLow ? LowCardLift : usual.Position);
    _dimmer->SetColor(isLow ? usual.DimColor.WithAlpha(LowDimAlpha) : usual.DimColor);
}

void ConfirmWindow::SetDescriptionText(std::string text) {
    _descriptionText->SetText(std::move(text));
}

void ConfirmWindow::SetConfirmButtonText(std::string text) {
    _confirmButtonText->SetText(std::move(text));
}

void ConfirmWindow::SetCancelButtonText(std::string text) {
    for (const auto& button : {_cancelButton, _cancelButtonSecondary}) {
        const auto label = button->Object().GetComponentInChildren<Label>(Inactive::Include);
        // Empty text brings back the shared translated term, which is how Reset undoes a custom
        // caption. Both cancel buttons get the same wording.
        if (label) text.empty() ? label->SetTerm("UI/Common/Cancel") : label->SetText(text);
    }
}

void ConfirmWindow::SetSingleConfirmMode(bool isSingleConfirmMode) {
    _closeOnConfirmClick = isSingleConfirmMode;
    SetCancelButtonVisible(!isSingleConfirmMode);
    // The second cancel button stays visible in either mode. In single-confirm mode its click
    // reaches OnConfirmButtonClicked by way of OnCancelButtonClicked, unless background dismissal
    // is separated.
    SetSecondaryCancelButtonVisible(true);
}

void ConfirmWindow::SetCancelButtonVisible(bool visible) {
    SetActive(_cancelButton, visible);
}

void ConfirmWindow::SetSecondaryCancelButtonVisible(bool visible) {
    SetActive(_cancelButtonSecondary, visible);
}

void ConfirmWindow::SetDescriptionLinkEnabled(bool isEnabled) {
    // Undoes an earlier enabling first. The raycast setting read below is then the label's own and
    // not the one forced on by the previous call, and the link handler is not subscribed twice.
    _descriptionLinks.Run();
    if (!isEnabled) return;
    const bool caughtTouches = _descriptionText->IsRaycastTarget();
    const auto links = _descriptionText->Object().GetOrAddComponent<TmpLinkClickHandler>();
    _descriptionText->SetRaycastTarget(true);
    links->OnLinkClicked.Subscribe(this, [this](const std::string& id) { OnDescriptionLinkClicked.Raise(id); });
    _descriptionLinks = ScopeGuard([this, links, caughtTouches] {
        // Either object may be gone by the time the guard runs, so each is tested.
        if (links) links->OnLinkClicked.Unsubscribe(this);
        if (_descriptionText) _descriptionText->SetRaycastTarget(caughtTouches);
    });
}

void ConfirmWindow::OnConfirmButtonClicked() {
    OnConfirmClicked.Raise();
    // With two buttons the dialog stays open after a confirm, and closing it is left to the
    // subscriber.
    if (_closeOnConfirmClick) CloseWindowAsync().Forget();
}

void ConfirmWindow::OnCancelButtonClicked() {
    if (_isClosingByButton) return;
    // With a single answer, cancelling means confirming: OnConfirmClicked is raised and
    // OnCancelClicked is not.
    if (_closeOnConfirmClick) return OnConfirmButtonClicked();
    OnCancelClicked.Raise();
    CloseWindowAsync().Forget();
}

void ConfirmWindow::OnSecondaryCancelButtonClicked() {
    // Unless dismissal is separated, this is a plain cancel. When it is, only
    // OnBackgroundDismissed is raised, so a caller can tell a refusal from a dialog that was
    // merely closed.
    if (!_isBackgroundDismissSeparated) return OnCancelButtonClicked();
    if (_isClosingByButton) return;
    OnBackgroundDismissed.Raise();
    CloseWindowAsync().Forget();
}

Task<> ConfirmWindow::CloseWindowAsync() {
    // The flag makes further cancel clicks and close requests do nothing while a close is under
    // way. The guard clears it even when the close throws, so a dialog that is still up answers
    // its buttons again.
    if (_isClosingByButton || !UIManager::HasInstance()) co_return;
    _isClosingByButton = true;
    const ScopeGuard reopen([this] { _isClosingByButton = false; });
    // Where the dialog stands is known only when the close has its turn: a handler may have opened another window
    // just now, which is to stay, or closed the dialog itself, and then there is nothing left to close.
    co_await UIManager::Instance()->Close(Handle<UIWindow>(this));
}

}  // namespace qm
