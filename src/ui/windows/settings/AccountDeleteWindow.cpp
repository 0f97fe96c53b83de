/*
 * Guards account deletion behind a typed confirmation and runs it as one asynchronous flow. Each
 * edit of the text field re-evaluates the delete button, and the click starts DeleteFlowAsync,
 * which checks the same conditions again. _isProcessing is shared by the button state, the cancel
 * button and the flow, so the window's own buttons neither start a second deletion nor close it
 * during one. After a success the reset of the game waits for the player to confirm a notice.
 */
#include "ui/windows/settings/AccountDeleteWindow.h"

#include "app/auth/AuthManager.h"
#include "core/ScopeGuard.h"
#include "core/text/Strings.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/settings/AccountDialogs.h"

namespace qm {

QM_COMPONENT(AccountDeleteWindow);

namespace {

void ConfirmInvalidationReset() {
    // Looks the manager up at the moment of the call, because the notice may be confirmed long
    // after the deletion.
    if (AuthManager::HasInstance()) AuthManager::Instance()->ConfirmInvalidationReset();
}

}  // namespace

bool AccountDeleteWindow::IsConfirmationTextMatched() const {
    return _confirmInputField && Trim(_confirmInputField->Text()) == RequiredConfirmationText;
}

void AccountDeleteWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_confirmInputField", _confirmInputField);
    fields.Optional("_deleteButton", _deleteButton);
    fields.Optional("_cancelButton", _cancelButton);
}

void AccountDeleteWindow::OnInitialize() {
    if (_confirmInputField) {
        _confirmInputField->OnValueChanged.Subscribe(this, [this] { UpdateDeleteButtonInteractable(); });
    }
    if (_deleteButton) _deleteButton->OnClick.Subscribe(this, [this] { DeleteFlowAsync().Forget(); });
    if (_cancelButton) {
        _cancelButton->OnClick.Subscribe(this, [this] {
            // Cancel is ignored during a deletion, even if a click still gets through.
            if (!_isProcessing && UIManager::HasInstance()) UIManager::Instance()->Pop().Forget();
        });
    }
}

void AccountDeleteWindow::OnShow() {
    _isProcessing = false;
    if (_confirmInputField) _confirmInputField->SetTextWithoutNotify("");
    // The order matters: this enables both buttons, then the next call narrows the delete button
    // to a matching text. Swapped, an empty field would leave delete enabled.
    SetButtonsInteractable(true);
    UpdateDeleteButtonInteractable();
}

void AccountDeleteWindow::UpdateDeleteButtonInteractable() {
    if (_deleteButton) _deleteButton->SetInteractable(!_isProcessing && IsConfirmationTextMatched());
}

void AccountDeleteWindow::SetButtonsInteractable(bool interactable) {
    AccountDialogs::SetInteractable({_deleteButton, _cancelButton}, interactable);
}

Task<> AccountDeleteWindow::DeleteFlowAsync() {
    if (_isProcessing || !IsConfirmationTextMatched() || !AuthManager::HasInstance()) co_return;
    _isProcessing = true;
    SetButtonsInteractable(false);
    // The window may be destroyed while the flow is suspended, so the guard goes through a handle
    // that it can test.
    const Handle<AccountDeleteWindow> self = this;
    const ScopeGuard done([self] {
        if (!self) return;
        self->_isProcessing = false;
        self->SetButtonsInteractable(true);
        self->UpdateDeleteButtonInteractable();
    });
    switch (co_await AuthManager::Instance()->DeleteAccountAsync()) {
        case AuthDeleteResult::Success: {
            const Handle<ConfirmWindow> notice = co_await ConfirmWindow::TryOpenAsync();
            // With no dialog to confirm, the reset is confirmed at once, since nothing else here
            // would trigger it.
            if (!notice) {
                ConfirmInvalidationReset();
                co_return;
            }
            notice->SetDescriptionText(Localize("UI/Setting/Account/DeleteAccountDone"));
            notice->SetSingleConfirmMode(true);
            // A free function, not tied to this window, so it needs nothing from it when the
            // confirm comes.
            notice->OnConfirmClicked.Subscribe(&ConfirmInvalidationReset);
            break;
        }
        case AuthDeleteResult::Cancelled:
        // Neither outcome needs a message; the guard just makes the window usable again.
        case AuthDeleteResult::NotSignedIn: break;
        case AuthDeleteResult::ReauthenticationFailed:
        case AuthDeleteResult::Failed:
        case AuthDeleteResult::RequiresRecentLogin:
            co_await AccountDialogs::ShowSingleConfirmAsync(Localize("UI/Setting/Account/DeleteAccountFailed"));
            break;
    }
}

}  // namespace qm
