#include "ui/dialogs/AdTutorialWindow.h"

#include "core/Log.h"
#include "engine/canvas/controls/Button.h"
#include "framework/core/BackActionInputDriver.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(AdTutorialWindow);

bool AdTutorialWindow::TryShowBeforeRewardedAd(std::function<void()> onClosed, std::function<void()> onDeclined) {
    if (!UIManager::HasInstance() || !FirstEntryGuide::TryConsume(ShownKey)) return false;
    OpenAsync(std::move(onClosed), std::move(onDeclined)).Forget();
    return true;
}

Task<> AdTutorialWindow::OpenAsync(std::function<void()> onClosed, std::function<void()> onDeclined) {
    Handle<AdTutorialWindow> window;
    try {
        window = co_await UIManager::Instance()->Push<AdTutorialWindow>(WindowIds::AdTutorial);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (window) {
        window->_onClosed = std::move(onClosed);
        window->_onDeclined = std::move(onDeclined);
        co_return;
    }
    Log::Error("[AdTutorialWindow] Failed to open the window. Continuing to the rewarded ad.");
    if (onClosed) onClosed();
}

void AdTutorialWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_continueButton", _continueButton);
}

void AdTutorialWindow::OnInitialize() {
    _continueButton->OnClick.Subscribe(this, [this] { CloseAsync(true).Forget(); });
}

void AdTutorialWindow::OnShow() {
    _isClosing = false;
    // A tap on another screen's button opens it, but the game puts it there by itself: the rest of the burst meant for
    // that button would land on its Continue, and the lesson is shown once only.
    HoldInputUntilSeen();
    BackActionInputDriver::Instance();  // Nothing else starts listening to the back key.
    _backKey = BackActionManager::RegisterHandler(Handle<AdTutorialWindow>(this));
}

bool AdTutorialWindow::TryHandleBackAction(BackActionSource) {
    // A window opened over it hears the back key first.
    if (!IsVisible() || !UIManager::IsTopWindow(WindowId())) return false;
    // Without anyone to tell, the ad still starts, as it did before there was a way to decline.
    CloseAsync(!_onDeclined).Forget();
    return true;
}

void AdTutorialWindow::OnDestroy() {
    if (!std::exchange(_onClosed, nullptr)) return;
    Log::Warning("[AdTutorialWindow] Destroyed before closing. The pending rewarded ad is dropped.");
}

Task<> AdTutorialWindow::CloseAsync(bool startsAd) {
    if (std::exchange(_isClosing, true)) co_return;
    const auto startAd = std::exchange(_onClosed, nullptr);
    const auto decline = std::exchange(_onDeclined, nullptr);
    try {
        co_await PopIfTop();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    const auto& answer = startsAd ? startAd : decline;
    if (answer) answer();
}

}  // namespace qm
