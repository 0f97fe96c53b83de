/*
 * Answers clock findings made while the game runs. Wire subscribes to them, and each leads either
 * to a restart, when the trusted time is invalidated, or to a notice that quits. Two process-wide
 * flags decide whether a finding is acted on at all.
 */
#include "app/gates/ServerTimeTamperUxHandler.h"

#include "app/boot/GameRestart.h"
#include "app/gates/BlockingNotice.h"
#include "app/time/ServerClockManager.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/Application.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr const char* Tag = "ServerTimeTamperUxHandler";

ProcessState<bool> isBootGatePassed;
ProcessState<bool> isHandling;

Task<> OfferRestartAsync() {
    *isHandling = true;
    co_await BlockingNotice::ShowAsync(Tag, LocalizeRequired(Tag, "UI/System/TrustedTimeResync"));
    Log::Warning("[ServerTimeTamperUxHandler] 신뢰 시각 파손 — 재동기화를 위해 게임을 재시작합니다.");
    // The flags outlive the restart, so they are lowered before it. Otherwise the next start-up
    // would count as passed already, and later findings would be ignored as still being handled.
    if (ServerClockManager::HasInstance()) ServerClockManager::Instance()->ResetTamperNotificationForRestart();
    *isBootGatePassed = *isHandling = false;
    GameRestart::RestartToBoot();
}

void HandleRuntimeTamper(ServerTimeTamperReason reason) {
    if (!*isBootGatePassed || *isHandling) return;
    if (reason == ServerTimeTamperReason::TrustedTimeInvalidated) {
        OfferRestartAsync().Forget();
    } else {
        ServerTimeTamperUxHandler::ShowBlockingQuitNoticeAsync().Forget();
    }
}

}  // namespace

void ServerTimeTamperUxHandler::Wire(Handle<ServerClockManager> serverClockManager) {
    if (serverClockManager) serverClockManager->OnServerTimeTampered.Subscribe(&HandleRuntimeTamper);
}

void ServerTimeTamperUxHandler::MarkBootGatePassed() {
    *isBootGatePassed = true;
}

Task<> ServerTimeTamperUxHandler::ShowBlockingQuitNoticeAsync() {
    // Shares its flag with the restart offer, so one notice is shown at a time. A call that finds
    // the flag raised shows nothing and still halts.
    if (!std::exchange(*isHandling, true)) {
        co_await BlockingNotice::ShowAsync(Tag, LocalizeRequired(Tag, "UI/System/ClockTampered"));
        Log::Warning("[ServerTimeTamperUxHandler] 기기 시계 조작 — 게임을 종료합니다.");
        Application::Quit();
    }
    co_await BlockingNotice::HaltAsync();
}

}  // namespace qm
