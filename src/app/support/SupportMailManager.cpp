/*
 * Gathers diagnostic details about player, game and device and opens a mail to support that
 * already contains them. A request checks the address, copies the details to the clipboard,
 * reports itself to diagnostics and then hands a mailto link to the shell. The result tells the
 * caller whether the mail app could be opened.
 */
#include "app/support/SupportMailManager.h"

#include "analytics/Analytics.h"
#include "app/support/InstallationSupportCodeStore.h"
#include "app/support/MailtoUrlBuilder.h"
#include "app/support/SupportCodeDiagnosticKeyBinder.h"
#include "core/Error.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RemoteSaveBookkeeping.h"
#include "logic/account/AuthSession.h"
#include "logic/support/ContactSettings.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "platform/Shell.h"

namespace qm {
namespace {

constexpr const char* NonFatalReportMessage = "[CS] Support mail requested";

/// Marks the request among the crash reports, where support can find it by the code.
void ReportSupportRequestNonFatal() {
    // The code has to be on the reporter before the report goes out, or support could not find the
    // report by it.
    SupportCodeDiagnosticKeyBinder::EnsureApplied();
    Analytics::Diagnostics::LogBreadcrumb(NonFatalReportMessage);
    // The error is only wrapped, not thrown, and the report is not waited for, so the mail app can
    // open meanwhile.
    Analytics::Diagnostics::ReportCrashAsync(std::make_exception_ptr(Error(NonFatalReportMessage))).Forget();
}

bool TryLaunchMailApp(const std::string& link) {
    try {
        IShell& shell = Ports::Get<IShell>();
        // Asks first whether anything handles the link. No handler and an exception both end in
        // false.
        if (shell.CanOpenUrl(link)) return shell.OpenUrl(link);
        Log::Warning("[SupportMail] mailto 핸들러를 찾지 못했습니다. 포털로 폴백합니다.");
    } catch (const std::exception& error) {
        Log::Warning("[SupportMail] Android 메일 앱 실행 실패: {}", error.what());
    }
    return false;
}

}  // namespace

SupportDiagnosticSnapshot SupportDiagnosticCollector::Collect() {
    // Session and save may each be absent; their fields are then empty and the rest is still
    // collected.
    const auto auth = IAuthSession::Find();
    const PlayerSaveData* save = FindCurrentSave();
    const DeviceInfo& device = Ports::Get<IDevice>().Info();
    const std::string accountUid = auth ? auth->UserId() : "";
    const std::string ownerUid = save ? save->Meta().OwnerUid() : "";
    const SupportIdentifier identifier = SupportIdentifierResolver::Resolve(accountUid, ownerUid);
    // True only if there is a session, which is why the provider can be read below without another
    // check.
    const bool isSignedIn = auth && auth->IsSignedIn();

    return {.UserId = identifier.UserId,
            .UserIdSource = identifier.Source,
            .AccountUserId = accountUid,
            .SaveOwnerUserId = ownerUid,
            .LoginProvider = SupportIdentifierResolver::ResolveLoginProviderLabel(
                isSignedIn, isSignedIn ? EnumName(auth->SignedInProvider()) : ""),
            .GameName = std::string(BuildInfo::ProductName),
            .GameVersion = std::string(BuildInfo::Version),
            .GamePlatform = device.Platform,
            .DeviceOs = device.OperatingSystem,
            .DeviceModel = device.Model,
            .GameStage = save ? std::to_string(save->Level()) : "",
            .HasKnownServerBackup = !RemoteSaveBookkeeping::LastSeenServerSavedAt().empty(),
            .InstallationSupportCode = InstallationSupportCodeStore::GetOrCreate()};
}

bool SupportMailManager::RequestSupportMail(std::string_view subject, std::string_view mailBodyPrompt) {
    const std::string address = ContactSettings::Read().SupportAddress;
    // Comes before the steps with an outside effect, so a bad address leaves the clipboard alone
    // and sends no report.
    if (!MailtoUrlBuilder::IsValidAddress(address)) return false;

    const std::string block = SupportMailComposer::BuildDiagnosticBlock(SupportDiagnosticCollector::Collect());
    // Done before the launch, so the details can still be pasted elsewhere if no mail app opens.
    Ports::Get<IShell>().SetClipboard(block);
    ReportSupportRequestNonFatal();
    // The details come first, then the prompt, then empty lines for the player to write in.
    const std::string body = fmt::format("{}\n\n{}\n\n\n", block, mailBodyPrompt);
    return TryLaunchMailApp(MailtoUrlBuilder::Build(address, SupportMailComposer::BuildSubject(subject), body));
}

}  // namespace qm
