/*
 * Small stateless helpers through which the account and settings windows reach dialogs, the system
 * shell and the contact settings. The page openers read their address from ContactSettings on each
 * call and pass it to OpenUrl, which turns it into a real link with ResolveLink before the shell
 * sees it.
 */
#include "ui/windows/settings/AccountDialogs.h"

#include "app/auth/AuthManager.h"
#include "core/Log.h"
#include "engine/Resources.h"
#include "engine/canvas/controls/Button.h"
#include "logic/support/ContactSettings.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "platform/Shell.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/LanguageCodeUtil.h"

namespace qm::AccountDialogs {

std::vector<AuthProviderType> SupportedProviders() {
    // Without an auth manager the list is worked out from the device's platform alone, so callers
    // can lay out their buttons either way.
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
    // The task ends once the dialog is set up, not when the player closes it.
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

std::string ResolveLink(std::string_view link) {
    if (!link.starts_with(ShippedPagePrefix)) return std::string(link);
    const std::string page(link.substr(ShippedPagePrefix.size()));
    // In French, "page:Pages/OrderId" tries Pages/OrderId.fr.html first and then the English file.
    // The first one found wins.
    for (const std::string& code : {LanguageCodeUtil::CurrentCode(), std::string(LanguageCodeUtil::EnglishCode)}) {
        if (const auto file = Resources::Find(page + '.' + code, ".html")) return "file://" + file->string();
    }
    Log::Error("[AccountDialogs] The game has no page '{}'.", page);
    // An empty result means there is nothing to open, and OpenUrl relies on that.
    return {};
}

void OpenUrl(std::string_view url) {
    if (const std::string link = ResolveLink(url); !link.empty()) Ports::Get<IShell>().OpenUrl(link);
}

void CopyToClipboard(std::string_view text) {
    Ports::Get<IShell>().SetClipboard(std::string(text));
}

}  // namespace qm::AccountDialogs
