/*
 * Builds the text that explains a ban and holds the player on it. ShowBlockingAsync parses the
 * reason and the severity, picks the severe or the standard notice, and halts once that notice
 * returns, so whatever awaits it does not go on.
 */
#include "app/gates/AccountBanUxHandler.h"

#include "app/gates/BlockingNotice.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/Application.h"
#include "engine/tasks/Waits.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/settings/CustomerSupportInquiryRunner.h"

namespace qm {
namespace {

constexpr const char* Tag = "AccountBanUxHandler";

// Raised by the first call and not lowered here, so later calls go straight to the halt.
ProcessState<bool> isBlocking;

std::string FetchReasonText(BanReasonCode reason) {
    return LocalizeRequired(Tag, fmt::format("UI/System/BanReason/{}", reason));
}

Task<> ShowSevereAsync(std::string description) {
    co_await BlockingNotice::ShowAsync(Tag, description);
    Log::Warning("[AccountBanUxHandler] 제재 안내 확인 — 게임을 종료합니다.");
    Application::Quit();
}

Task<> ShowStandardAsync(std::string description) {
    const std::string button = LocalizeRequired(Tag, "UI/Setting/CustomerSupport");
    // Each confirmation leads to the inquiry choice and then back to the notice. The loop ends
    // only when the dialog cannot be shown, and the caller then halts without one.
    while (co_await BlockingNotice::ShowAsync(Tag, description, button)) {
        co_await CustomerSupportInquiryRunner::ShowInquiryChoiceAsync();
        // The notice must not come back over the support window, so this waits until that window
        // has left the stack. A missing UIManager counts as closed, or the wait might not end.
        co_await WaitUntil([] {
            return !UIManager::HasInstance() || !UIManager::Instance()->IsWindowInStack(WindowIds::CustomerService);
        });
    }
    Log::Error("[AccountBanUxHandler] 제재 팝업 표시 실패 — 진행을 정지합니다.");
}

}  // namespace

Task<> AccountBanUxHandler::ShowBlockingAsync(AccountBanDto ban) {
    if (!std::exchange(*isBlocking, true)) {
        const auto reason = AccountBanLogic::ParseReasonCode(ban.ReasonCode);
        if (reason.IsFallback) {
            Log::Warning("[AccountBanUxHandler] 미지원 reasonCode='{}' — Other 문구로 폴백합니다.", ban.ReasonCode);
        }
        const auto severity = AccountBanLogic::ParseSeverity(ban.Severity);
        if (severity.IsFallback) {
            Log::Warning("[AccountBanUxHandler] 미지원 severity='{}' — Standard로 폴백합니다(문의 창구 유지).",
                         ban.Severity);
        }
        // Everything but Severe takes the standard notice, which keeps the way to support open for
        // a severity the game does not know.
        const auto show = severity.Value == BanSeverity::Severe ? ShowSevereAsync : ShowStandardAsync;
        co_await show(BuildDescription(reason.Value, ban.Message, ban.ExpiresAtUtc));
    }
    co_await BlockingNotice::HaltAsync();
}

// Joins up to three lines: the reason, the expiry and the server's message. Without an expiry or a
// message, their lines are left out. The expiry is shown in the device's local time: 15:00 UTC
// reads as 00:00 of the next day at UTC+9.
std::string AccountBanUxHandler::BuildDescription(BanReasonCode reason, const std::string& serverMessage,
                                                  std::optional<DateTime> expiresAtUtc) {
    std::string description = FetchReasonText(reason);
    const auto addLine = [&](const std::string& line) {
        if (!line.empty()) description += "\n" + line;
    };
    if (expiresAtUtc) {
        const std::string date = expiresAtUtc->ToLocalTime().Format("yyyy-MM-dd HH:mm");
        addLine(LocalizeRequired(Tag, "UI/System/BanExpiresAt", {{"DATE", date}}));
    }
    addLine(serverMessage);
    return description;
}

}  // namespace qm
