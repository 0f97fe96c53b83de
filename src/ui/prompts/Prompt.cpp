/*
 * Both kinds of prompt get their dialog from one opener and then set its buttons and handlers. A
 * null dialog means that the prompt was dropped, and then its callback never runs.
 */
#include "ui/prompts/Prompt.h"

#include "core/ProcessState.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/stack/UIManager.h"

namespace qm::Prompt {
namespace {

// Shared by both kinds, so a notice also blocks an offer that comes while it is opening.
ProcessState<bool> IsPopupOpening;

Task<Handle<ConfirmWindow>> OpenAsync(std::string message) {
    if (*IsPopupOpening) co_return nullptr;
    *IsPopupOpening = true;
    // Clears the flag however the opening ends, even by an exception; left set, it would block
    // every later prompt.
    const ScopeGuard opened([] { *IsPopupOpening = false; });
    co_return co_await ConfirmWindow::TryOpenAsync(std::move(message));
}

Task<> AcceptAsync(std::function<Task<>()> onAccepted) {
    co_await ConfirmWindow::PopIfTopAsync();
    // The UIManager may be gone by the time the dialog has closed, and the accept action is then
    // skipped.
    if (UIManager::HasInstance()) co_await onAccepted();
}

}  // namespace

Task<> NotifyAsync(std::string message, std::function<void()> onClosed) {
    const auto dialog = co_await OpenAsync(std::move(message));
    if (!dialog) co_return;
    dialog->SetSingleConfirmMode(true);
    if (onClosed) dialog->OnConfirmClicked.Subscribe(dialog.Get(), std::move(onClosed));
}

Task<> OfferAsync(std::string message, std::string acceptText, std::function<Task<>()> onAccepted) {
    const auto dialog = co_await OpenAsync(std::move(message));
    if (!dialog) co_return;
    dialog->SetConfirmButtonText(std::move(acceptText));
    // The first answer counts, however long the dialog takes to close.
    const auto stopListening = [dialog] { dialog->OnConfirmClicked.Clear(); };
    // Cancelling removes the confirm handler, so a tap on confirm while the dialog closes does
    // nothing.
    dialog->OnCancelClicked.Subscribe(dialog.Get(), stopListening);
    dialog->OnConfirmClicked.Subscribe(dialog.Get(), [=] {
        stopListening();
        AcceptAsync(onAccepted).Forget();
    });
}

}  // namespace qm::Prompt
