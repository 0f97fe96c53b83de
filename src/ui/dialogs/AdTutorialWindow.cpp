/*
 * Puts a one-time explanation in front of a rewarded ad and carries the callback that starts the
 * ad through the window's life. The callback moves from the caller to OpenAsync, then into the
 * window, and ContinueAsync takes it out to run it after closing.
 */
#include "ui/dialogs/AdTutorialWindow.h"

#include "core/Log.h"
#include "engine/canvas/controls/Button.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(AdTutorialWindow);

bool AdTutorialWindow::TryShowBeforeRewardedAd(std::function<void()> onClosed) {
    // The UI manager is tested first, so the one showing is not used up when no window could open.
    if (!UIManager::HasInstance() || !FirstEntryGuide::TryConsume(ShownKey)) return false;
    OpenAsync(std::move(onClosed)).Forget();
    return true;
}

Task<> AdTutorialWindow::OpenAsync(std::function<void()> onClosed) {
    Handle<AdTutorialWindow> window;
    try {
        window = co_await UIManager::Instance()->Push<AdTutorialWindow>(WindowIds::AdTutorial);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (window) {
        window->_onClosed = std::move(onClosed);
        co_return;
    }
    Log::Error("[AdTutorialWindow] Failed to open the window. Continuing to the rewarded ad.");
    // The caller was already told that the callback is taken care of, so a failed opening has to
    // run it here.
    if (onClosed) onClosed();
}

void AdTutorialWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_continueButton", _continueButton);
}

void AdTutorialWindow::OnInitialize() {
    _continueButton->OnClick.Subscribe(this, &AdTutorialWindow::ContinueAsync);
}

void AdTutorialWindow::OnShow() {
    _isClosing = false;
}

void AdTutorialWindow::OnDestroy() {
    if (!std::exchange(_onClosed, nullptr)) return;
    Log::Warning("[AdTutorialWindow] Destroyed before closing. The pending rewarded ad is dropped.");
}

Task<> AdTutorialWindow::ContinueAsync() {
    if (std::exchange(_isClosing, true)) co_return;
    // Taken out before closing, so OnDestroy finds nothing pending and the callback outlives the
    // window. It runs even if closing throws.
    const auto startAd = std::exchange(_onClosed, nullptr);
    try {
        co_await PopIfTop();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (startAd) startAd();
}

}  // namespace qm
