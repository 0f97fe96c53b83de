/*
 * Shows the maintenance and forced-update notices through BlockingNotice and then halts, so the
 * start-up that awaits them gets no further.
 */
#include "app/gates/BootGateUxHandler.h"

#include "app/gates/BlockingNotice.h"
#include "core/Log.h"
#include "engine/Application.h"
#include "platform/Ports.h"
#include "platform/Shell.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr const char* Tag = "BootGateUxHandler";

}  // namespace

Task<> BootGateUxHandler::ShowMaintenanceAsync(std::string serverMessage) {
    std::string text = LocalizeRequired(Tag, "UI/System/MaintenanceNotice");
    if (!serverMessage.empty()) text += "\n" + serverMessage;
    // The result is not looked at: the game quits whether the player confirmed or no dialog could
    // be shown.
    co_await BlockingNotice::ShowAsync(Tag, text);
    Log::Warning("[BootGateUxHandler] 부팅 게이트 차단 확인 — 게임을 종료합니다.");
    Application::Quit();
    co_await BlockingNotice::HaltAsync();
}

Task<> BootGateUxHandler::ShowForceUpdateAsync(std::string storeUrl) {
    const std::string text = LocalizeRequired(Tag, "UI/System/ForceUpdateRequired");
    const std::string button = LocalizeRequired(Tag, "UI/System/GoToStore");
    while (co_await BlockingNotice::ShowAsync(Tag, text, button)) Ports::Get<IShell>().OpenUrl(storeUrl);
    // Reached only when the dialog could not be shown. The halt still keeps the old version out.
    Log::Error("[BootGateUxHandler] 강제 업데이트 팝업 표시 실패 — 부팅을 정지합니다.");
    co_await BlockingNotice::HaltAsync();
}

}  // namespace qm
