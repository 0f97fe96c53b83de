/*
 * Turns a refused cloud write into a restart when the account proves to be banned. The watch hands
 * each denial to HandleWriteDenialAsync, which reads the user's ban record and, if it is active,
 * marks the process, refreshes the sign-in token and restarts.
 */
#include "app/gates/AccountBanSession.h"

#include "app/auth/AuthManager.h"
#include "app/boot/GameRestart.h"
#include "backend/documents/account/FirestoreAccountBanBackend.h"
#include "backend/documents/database/FirestoreWriteDenialNotifier.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/tasks/Timeout.h"

namespace qm {
namespace {

// Applies to the record read and to the token refresh separately, so a confirmed ban waits at most
// about 3 + 3 = 6 seconds before the restart.
constexpr Seconds ReadTimeout{3};

ProcessState<bool> isBanned;
ProcessState<bool> isDenialHandling;
ProcessState<Subscription> denialWatch;

/// So that the boot finds the claim.
Task<> RefreshClaimTokenAsync() {
    // A failure is logged and goes no further: the ban is already established, and the restart
    // must follow with or without a fresh token.
    try {
        if (AuthManager::HasInstance())
            co_await WithTimeout(AuthManager::Instance()->GetIdTokenAsync(true), ReadTimeout);
    } catch (const std::exception& error) {
        Log::Warning("[AccountBanSession] 재부팅 전 토큰 갱신 실패 — 그대로 재부팅합니다: {}", error.what());
    }
}

// A record that is absent, inactive or unreadable counts as no ban, so a failed connection alone
// does not restart the game.
Task<bool> IsDenialABanAsync(std::string context, std::string uid) {
    try {
        const auto record = co_await AccountBanSession::ReadRecordAsync(uid);
        if (record && record->IsActive) co_return true;
        Log::Warning("[AccountBanSession] write 거부({})는 제재가 아닙니다 — 규칙 점검 필요.", context);
    } catch (const std::exception& error) {
        Log::Warning("[AccountBanSession] write 거부({}) 제재 확인 실패 — 안내하지 않습니다: {}", context,
                     error.what());
    }
    co_return false;
}

}  // namespace

bool AccountBanSession::IsBanned() {
    return *isBanned;
}

void AccountBanSession::MarkBanned() {
    *isBanned = true;
}

Task<std::optional<AccountBanDto>> AccountBanSession::ReadRecordAsync(std::string uid) {
    return WithTimeout(std::make_shared<FirestoreAccountBanBackend>()->ReadAsync(std::move(uid)), ReadTimeout);
}

void AccountBanSession::WireBackupDenialWatch(UserIdProvider userIdProvider) {
    // A call with an empty provider does not use up the one subscription; a later call can still
    // make it.
    if (*denialWatch || !userIdProvider) return;
    *denialWatch = FirestoreWriteDenialNotifier::OnWritePermissionDenied().Watch(
        [userIdProvider](const std::string& context) { return HandleWriteDenialAsync(context, userIdProvider); });
}

Task<> AccountBanSession::HandleWriteDenialAsync(std::string context, UserIdProvider userIdProvider) {
    const std::string uid = userIdProvider();
    // The uid is tested first, so that a denial without a user returns before the flag is raised.
    // The exchange tests and raises it in one step.
    if (uid.empty() || std::exchange(*isDenialHandling, true)) co_return;
    if (!co_await IsDenialABanAsync(context, uid)) {
        *isDenialHandling = false;
        co_return;
    }
    // From here the handling flag stays raised, so further denials cannot start a second restart.
    MarkBanned();
    Log::Warning("[AccountBanSession] 제재 확인({}) — 재부팅으로 차단합니다(E3).", context);
    co_await RefreshClaimTokenAsync();
    GameRestart::RestartToBoot();
}

}  // namespace qm
