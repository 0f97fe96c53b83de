/*
 * Decides whether this start may go on, by the gate document, the account's ban and the device's
 * clock. A step answers true to let the boot continue; one that blocks awaits its notice first and
 * gives false only if that notice ever ends. Failures do not all lean the same way: an unreadable
 * gate or claim lets the player through, while an unreadable ban record counts against them.
 */
#include "app/boot/steps/GateSteps.h"

#include "app/auth/AuthManager.h"
#include "app/gates/AccountBanSession.h"
#include "app/gates/AccountBanUxHandler.h"
#include "app/gates/BootGateUxHandler.h"
#include "app/gates/ServerTimeTamperUxHandler.h"
#include "app/time/ServerClockManager.h"
#include "backend/documents/account/FirestoreBootGateBackend.h"
#include "core/Log.h"
#include "engine/Application.h"
#include "engine/tasks/Timeout.h"
#include "logic/account/BootGateLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

// By these limits a start during maintenance may wait for two reads in turn, 5 + 3 = 8 seconds,
// before its notice appears.
constexpr Seconds GateReadTimeout{5};
constexpr Seconds ClaimReadTimeout{3};
constexpr Seconds ClockSyncTimeout{10};
constexpr const char* MaintenanceBypassClaimName = "maintenanceBypass";
constexpr const char* BannedClaimName = "banned";

// A missing document, one without an Android part and a failed read all come back as an empty
// result, so the caller has a single case to let pass.
Task<std::optional<BootGatePlatformConfigDto>> ReadGateAsync() {
    try {
        const auto gate =
            co_await WithTimeout(std::make_shared<FirestoreBootGateBackend>()->ReadAsync(), GateReadTimeout);
        if (gate && gate->Android) co_return gate->Android;
        Log::Warning("[Boot] 부팅 게이트 문서 부재/read 실패 — fail-open 통과.");
    } catch (const std::exception& error) {
        Log::Warning("[Boot] 부팅 게이트 read 예외 — fail-open 통과: {}", error.what());
    }
    co_return std::nullopt;
}

/// A claim that cannot be read is not held.
Task<bool> HasClaimAsync(const char* claimName, const char* failureWarning) {
    // The await stays inside the try, so a failing read is caught here. Without an AuthManager the
    // answer is false at once. False means opposite things to the callers: no way round
    // maintenance, but also no ban.
    try {
        co_return AuthManager::HasInstance() &&
            co_await AuthManager::Instance()->HasClaimAsync(claimName, ClaimReadTimeout);
    } catch (const std::exception& error) {
        Log::Warning("{}: {}", failureWarning, error.what());
        co_return false;
    }
}

}  // namespace

Task<bool> EvaluateBootGateTask::RunInternalAsync() {
    const auto gate = co_await ReadGateAsync();
    if (!gate) co_return true;

    if (gate->IsMaintenanceEnabled) {
        // Asked only during maintenance, so an ordinary start does not wait for the token. Whoever
        // holds the claim still has to meet the version check below.
        if (!co_await HasClaimAsync(MaintenanceBypassClaimName,
                                    "[Boot] 점검 우회 클레임 판독 실패 — 우회 없음으로 처리(차단)")) {
            Log::Warning("[Boot] 점검 중 — 부팅 정지 및 안내.");
            co_await BootGateUxHandler::ShowMaintenanceAsync(gate->MaintenanceMessage);
            co_return false;
        }
        Log::Info("[Boot] 점검 중이나 maintenanceBypass 클레임 보유 — 점검을 우회합니다.");
    }

    const ForceUpdateCheck update = BootGateLogic::IsForceUpdateRequired(Application::Version, gate->MinVersion);
    if (update.IsRequired) {
        Log::Warning("[Boot] 강제 업데이트 필요 — 부팅 정지 및 안내.");
        co_await BootGateUxHandler::ShowForceUpdateAsync(gate->StoreUrl);
        co_return false;
    }
    // A version that cannot be parsed, on either side, is logged as an error and then passes.
    if (update.IsParseFailed) {
        Log::Error("[Boot] 부팅 게이트 semver 파싱 실패 — 강제 업데이트 판정 없이 통과. app='{}', min='{}'",
                   Application::Version, gate->MinVersion);
    }
    co_return true;
}

Task<bool> EvaluateAccountBanTask::RunInternalAsync() {
    // Without the claim the record is never read. With it, an AuthManager is known to exist, which
    // the use of its user id below relies on.
    if (!co_await HasClaimAsync(BannedClaimName, "[Boot] 제재 클레임 판독 실패 — 클레임 없음으로 처리(통과)"))
        co_return true;

    AccountBanDto ban;
    bool isReadFailed = false;
    try {
        // No record leaves the default one in place with isReadFailed still false, so Decide can
        // tell "nothing there" from "could not look".
        ban = (co_await AccountBanSession::ReadRecordAsync(AuthManager::Instance()->UserId())).value_or(ban);
    } catch (const std::exception& error) {
        Log::Warning("[Boot] 제재 문서 read 실패 — 차단으로 처리(R2): {}", error.what());
        isReadFailed = true;
    }
    const auto decision =
        AccountBanLogic::Decide(true, isReadFailed, ban.IsActive, ban.ExpiresAtUtc, ServerTimeProvider::UtcNow());
    if (decision == AccountBanDecision::NotBanned) {
        Log::Info("[Boot] banned 클레임은 있으나 제재가 유효하지 않습니다(해제·기한 만료) — 통과.");
        co_return true;
    }
    // Marked before the notice, because the await below may not come back.
    AccountBanSession::MarkBanned();
    Log::Warning("[Boot] 계정 제재 — 부팅 정지 및 안내.");
    co_await AccountBanUxHandler::ShowBlockingAsync(ban);
    co_return false;
}

Task<bool> VerifyServerTimeIntegrityTask::RunInternalAsync() {
    const auto clock = ServerClockManager::Instance();
    ServerTimeTamperUxHandler::Wire(clock);
    try {
        // Only the timeout is absorbed; another error leaves the step. After a timeout the clock
        // is still asked for its verdict, with whatever it knows by then.
        co_await WithTimeout(clock->SyncNowAsync(), ClockSyncTimeout);
    } catch (const TimeoutError&) {
        Log::Warning("[Boot] 서버시각 확인 시간 초과 — 조작 판정 불가로 통과(폴백).");
    }
    if (clock->IsTampered()) {
        Log::Warning("[Boot] 기기 시계 조작 감지 — 부팅 정지 및 종료 안내.");
        co_await ServerTimeTamperUxHandler::ShowBlockingQuitNoticeAsync();
        co_return false;
    }
    // Reached only on the passing path, which includes a sync that ran out of time.
    ServerTimeTamperUxHandler::MarkBootGatePassed();
    co_return true;
}

}  // namespace qm
