/*
 * Connects three account manager events to what the player sees: two raise a blocking notice, and
 * the third reboots the game. After an invalidation the notice comes first and the local reset
 * second.
 */
#include "app/auth/AuthSessionUxHandler.h"

#include "app/auth/AuthManager.h"
#include "app/boot/GameRestart.h"
#include "app/gates/BlockingNotice.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr const char* Tag = "AuthSessionUxHandler";

Task<> HandleSessionInvalidated(AuthSessionInvalidationReason reason) {
    const std::string text = reason == AuthSessionInvalidationReason::AccountDeleted
                                 ? LocalizeRequired(Tag, "UI/Setting/Account/AccountRemovedRemotely")
                                 : LocalizeRequired(Tag, "UI/Setting/Account/SessionExpired");
    // The reset wipes the local save, so it waits for the notice to end with true. On false,
    // nothing is reset here.
    if (co_await BlockingNotice::ShowAsync(Tag, text)) AuthManager::Instance()->ConfirmInvalidationReset();
}

Task<> HandleSessionLostNotice() {
    co_await BlockingNotice::ShowAsync(Tag, LocalizeRequired(Tag, "UI/Setting/Account/SessionLost"));
}

}  // namespace

void AuthSessionUxHandler::Wire(Handle<AuthManager> authManager) {
    // With no manager, nothing is subscribed.
    if (!authManager) return;
    authManager->OnSessionInvalidated.Subscribe(&HandleSessionInvalidated);
    authManager->OnSessionLostNotice.Subscribe(&HandleSessionLostNotice);
    authManager->OnRestartRequired.Subscribe(&GameRestart::RestartToBoot);
}

}  // namespace qm
