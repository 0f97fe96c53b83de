/*
 * Follows one sign-in session at a time: a completed sign-in starts a count of unclaimed mail, and
 * signing out clears the mail state and its red dots. The count adds personal mail, counted by the
 * backend, to global mail, counted here from the fetched list. It runs across several awaits, so
 * the user is checked again before the result is stored.
 */
#include "app/social/MailManager.h"

#include <algorithm>

#include "backend/services/BackendProviders.h"
#include "backend/services/IMailBackend.h"
#include "core/Log.h"
#include "logic/GameLogic.h"
#include "logic/account/AuthSession.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/social/MailLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "ui/windows/mailbox/MailClaimFlow.h"

namespace qm::MailManager {
namespace {

ProcessState<Handle<IAuthSession>> wiredAuthManager;

bool CanSync() {
    const auto auth = IAuthSession::Find();
    return auth && auth->IsSignedIn() && Ports::Get<IDevice>().IsOnline();
}

int CountUnclaimed(const MailListResult& list, DateTime utcNow) {
    // A failed fetch counts as no global mail, so the personal count can still be stored.
    if (!list.IsSuccess) return 0;
    return static_cast<int>(std::ranges::count_if(list.Mails, [utcNow](const MailDto& mail) {
        return !MailLogic::IsExpired(mail.ExpiresAtEpochSeconds, utcNow) &&
               MailLogic::TryParseStatus(mail.Status) == MailStatus::Unclaimed;
    }));
}

void HandleAuthStateChanged(AuthState state) {
    if (state != AuthState::SignedOut) return;
    GameLogic::Mail().ClearServerState();
    GameLogic::Mail().ResetSession();
    MailRedDotService::ClearAll();
}

}  // namespace

void Wire(Handle<IAuthSession> authManager) {
    if (!authManager) return Log::Warning("[MailManager] AuthManager가 없어 우편 세션 배선을 건너뜁니다.");
    // Wiring the same session again first removes its old handlers, so one sign-in doesn't start
    // two syncs.
    if (const auto previous = std::exchange(*wiredAuthManager, authManager)) {
        previous->OnSignInCompleted.Unsubscribe(SyncSessionAsync);
        previous->OnStateChanged.Unsubscribe(HandleAuthStateChanged);
    }
    authManager->OnSignInCompleted.Subscribe(SyncSessionAsync);
    authManager->OnStateChanged.Subscribe(HandleAuthStateChanged);
}

Task<> SyncSessionAsync() {
    if (!CanSync()) co_return;
    const auto auth = IAuthSession::Find();
    const std::string userId = auth->UserId();
    if (!GameLogic::Mail().TryBeginSession(userId)) co_return;
    IMailBackend& backend = MailBackendProvider::Instance();
    if (!co_await backend.InitializeAsync()) co_return;
    // Claims cut off in an earlier run are finished first, so that they are not counted.
    co_await MailClaimFlow::ReconcileOutboxAsync();

    // One moment serves both counts, so they judge expiry alike.
    const DateTime utcNow = ServerTimeProvider::UtcNow();
    const int personal = co_await backend.CountUnclaimedAsync(userId, utcNow);
    const int global = CountUnclaimed(co_await backend.FetchGlobalMailsAsync(userId), utcNow);
    // A player who has signed out meanwhile must not leave their count to the next.
    if (!auth || auth->UserId() != userId) co_return;
    // A negative personal count is not stored, so the earlier number stays; 3 personal and 2
    // global give 5.
    if (personal >= 0) GameLogic::Mail().SetUnclaimedCount(personal + global);
    MailRedDotService::SyncFromState();
}

}  // namespace qm::MailManager
