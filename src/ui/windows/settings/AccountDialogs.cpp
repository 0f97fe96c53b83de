#include "ui/windows/settings/AccountDialogs.h"

#include "app/auth/AuthManager.h"
#include "engine/canvas/controls/Button.h"
#include "logic/support/ContactSettings.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "platform/Shell.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"

namespace qm::AccountDialogs {

std::vector<AuthProviderType> SupportedProviders() {
    return AuthManager::HasInstance() ? AuthManager::SupportedProviders()
                                      : AuthAccountLogic::GetSupportedProviders(Ports::Get<IDevice>().Info().Platform);
}

void SetInteractable(std::initializer_list<Handle<Button>> buttons, bool interactable) {
    for (const Handle<Button>& button : buttons) {
        if (button) button->SetInteractable(interactable);
    }
}

void Toast(std::string text) {
    SystemMessageWindow::ShowMessageAsync(std::move(text), ToastTextColor, ToastDurationSeconds).Forget();
}

Task<> ShowSingleConfirmAsync(std::string description) {
    if (const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::TryOpenAsync()) {
        dialog->SetDescriptionText(std::move(description));
        dialog->SetSingleConfirmMode(true);
    }
}

void OpenPrivacyPolicy() {
    OpenUrl(ContactSettings::Read().PrivacyPolicyUrl);
}

void OpenTermsOfService() {
    OpenUrl(ContactSettings::Read().TermsOfServiceUrl);
}

void OpenUrl(std::string_view url) {
    if (!url.empty()) Ports::Get<IShell>().OpenUrl(std::string(url));
}

void CopyToClipboard(std::string_view text) {
    Ports::Get<IShell>().SetClipboard(std::string(text));
}

}  // namespace qm::AccountDialogs
