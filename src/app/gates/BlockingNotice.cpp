/*
 * Opens a confirm dialog with a single button and keeps reopening it until that button is pressed,
 * and offers a wait that does not complete for callers to stop on.
 */
#include "app/gates/BlockingNotice.h"

#include "core/Log.h"
#include "engine/tasks/Waits.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/stack/UIManager.h"

namespace qm {

Task<bool> BlockingNotice::ShowAsync(const char* logTag, std::string description, std::string buttonText) {
    for (bool isConfirmed = false; !isConfirmed;) {
        co_await WaitUntil([] {
            return UIManager::HasInstance() && !UIManager::Instance()->IsNavigating() && !IsConfirmWindowOnTop();
        });
        const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::OpenAsync(description);
        if (!dialog) {
            Log::Error("[{}] ConfirmWindow 열기에 실패했습니다.", logTag);
            co_return false;
        }
        dialog->SetSingleConfirmMode(true);
        if (!buttonText.empty()) dialog->SetConfirmButtonText(buttonText);
        const Subscription click = dialog->OnConfirmClicked.Watch([&] { isConfirmed = true; });
        // Three things end this wait: the press, the dialog's destruction and its hiding. The last
        // two leave `isConfirmed` false, so the loop opens a new dialog. The subscription lives
        // for one pass and goes with its dialog.
        co_await WaitUntil([&] { return isConfirmed || !dialog || !dialog->IsVisible(); });
    }
    co_return true;
}

bool BlockingNotice::IsConfirmWindowOnTop() {
    return UIManager::IsTopWindow(WindowIds::Confirm);
}

bool BlockingNotice::IsNoticeUpOrComing() {
    return IsConfirmWindowOnTop() || (UIManager::HasInstance() && UIManager::Instance()->IsNavigating());
}

Task<> BlockingNotice::HaltAsync() {
    return WaitUntil([] { return false; });
}

}  // namespace qm
