/*
 * Carries sign-ins and sign-outs over to the analytics and crash-report identity. Applying an id
 * has to wait for a provider, so the account can change in the meantime; the requested id is
 * therefore recorded before the wait and the account is read again after it. Signing out is
 * applied at once.
 */
#include "analytics/wiring/AnalyticsIdentityBridge.h"

#include <utility>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "analytics/wiring/AnalyticsUserPropertyBridge.h"
#include "core/ProcessState.h"
#include "core/time/Clock.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

using Bridge = AnalyticsIdentityBridge;

ProcessState<Bridge::Account> wired;
/// The id that is applied or on its way to be; empty for none.
ProcessState<std::string> requestedUserId;

// Polls every 100 ms and returns normally after 15 seconds as well, so callers go on whether or
// not a provider is ready.
Task<> WaitForAnalyticsProviderReadyAsync() {
    const Stopwatch waited;
    while (!Analytics::HasReadyProvider(AnalyticsChannel::Analytics)) {
        if (std::chrono::milliseconds(waited.ElapsedMilliseconds()) >= Bridge::ProviderReadyTimeout) {
            Log::Warning(
                "[AnalyticsIdentityBridge] 분석 프로바이더 준비 대기가 시간을 초과했습니다. "
                "SetUserId를 그대로 시도합니다(프로바이더 미준비면 유실될 수 있음).");
            co_return;
        }
        co_await DelayUnscaled(Bridge::ProviderReadyPollInterval);
    }
}

Task<> ApplySignedInIdentityAsync(std::string userId) {
    if (userId.empty()) {
        Log::Warning("[AnalyticsIdentityBridge] 로그인 상태이지만 uid가 비어 있어 SetUserId를 건너뜁니다.");
        co_return;
    }
    // Stores the new id and compares the old one in a single step. Two account events for one
    // sign-in thus lead to one login, since the second finds its id already requested.
    if (std::exchange(*requestedUserId, userId) == userId) co_return;
    co_await WaitForAnalyticsProviderReadyAsync();

    // The player may have signed out or changed accounts during the wait, so the id passed in can
    // be stale.
    userId = wired->SignedInUserId().value_or("");
    if (userId.empty()) co_return;
    *requestedUserId = userId;
    // The id is set before the login event, so that the event is recorded under it.
    Analytics::SetUserId(userId);
    Analytics::Track(AnalyticsEvents::Login());
    Analytics::Diagnostics::SetUserId(userId);
    AnalyticsUserPropertyBridge::PushAccountStateProperties();
}

void ApplySignedOutIdentity() {
    // With no id requested there is nothing to undo, and no logout is tracked.
    if (std::exchange(*requestedUserId, {}).empty()) return;
    // Tracked while the id is still set, as the next line removes it.
    Analytics::Track(AnalyticsEvents::Logout());
    Analytics::SetUserId({});
    Analytics::Diagnostics::SetUserId({});
    AnalyticsUserPropertyBridge::ClearAccountStateProperties();
}

Task<> AssertSignedOutAsync() {
    co_await WaitForAnalyticsProviderReadyAsync();
    // A sign-in during the wait must not have its id wiped, hence both tests.
    if (!wired->SignedInUserId() && requestedUserId->empty()) Analytics::SetUserId({});
}

}  // namespace

void AnalyticsIdentityBridge::AssertIdentityState() {
    const auto userId = wired->SignedInUserId();
    (userId ? ApplySignedInIdentityAsync(*userId) : AssertSignedOutAsync()).Forget();
}

void AnalyticsIdentityBridge::Follow(Account account) {
    *wired = std::move(account);
}

void AnalyticsIdentityBridge::WarnMissingManager() {
    Log::Warning("[AnalyticsIdentityBridge] AuthManager가 없어 분석 신원 배선을 건너뜁니다.");
}

void AnalyticsIdentityBridge::HandleAccountChanged() {
    if (const auto userId = wired->SignedInUserId()) {
        ApplySignedInIdentityAsync(*userId).Forget();
    } else {
        ApplySignedOutIdentity();
    }
}

}  // namespace qm
