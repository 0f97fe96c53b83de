/*
 * Runs the support dialog from opening to the chosen route. ShowInquiryChoiceAsync fills the
 * dialog and subscribes free functions to it, so no window has to outlive the choice: confirm
 * starts the mail flow, cancel opens the portal, and a link in the text opens the article. Two
 * flags shared by all callers keep the opening and the mail flow from overlapping themselves.
 */
#include "ui/windows/settings/CustomerSupportInquiryRunner.h"

#include "app/support/SupportMailManager.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/ScopeGuard.h"
#include "logic/support/ContactSettings.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/text/TmpLinkClickHandler.h"
#include "ui/windows/settings/AccountDialogs.h"

namespace qm::CustomerSupportInquiryRunner {
namespace {

constexpr std::string_view TermPrefix = "UI/Setting/CustomerSupportMail/";

// The first flag covers only the opening of the dialog, the second the whole mail flow.
struct Flags {
    bool IsProcessingInquiryRequest = false;
    bool IsSendingSupportMail = false;
};
ProcessState<Flags> flags;

/// The term's text; an empty one is logged.
std::string SupportText(std::string_view key) {
    std::string text = Localize(fmt::format("{}{}", TermPrefix, key));
    if (text.empty()) Log::Error("[CustomerSupportInquiryRunner] Missing localization: {}{}", TermPrefix, key);
    return text;
}

Task<Handle<ConfirmWindow>> TryOpenCustomerServiceWindowAsync() {
    // Once the dialog is open the opening flag is down again, so this check on the top window is
    // what stops a second copy.
    if (!UIManager::HasInstance() || UIManager::Instance()->GetTopWindowId() == WindowIds::CustomerService) {
        co_return {};
    }
    co_return co_await UIManager::Instance()->Push<ConfirmWindow>(WindowIds::CustomerService);
}

Task<> PopCustomerServiceWindowIfTopAsync() {
    // Pops only when the support dialog is on top, so another window that has come over it is not
    // closed by mistake.
    if (UIManager::IsTopWindow(WindowIds::CustomerService)) {
        co_await UIManager::Instance()->Pop();
    }
}

Task<> SendSupportMailFlowAsync() {
    // The exchange tests and sets in one step: the first call sees false and goes on, a repeated
    // one sees true and leaves. The guard must come after it, or the repeated call would clear the
    // flag of the first.
    if (std::exchange(flags->IsSendingSupportMail, true)) co_return;
    const ScopeGuard done([] { flags->IsSendingSupportMail = false; });
    // A two-button dialog leaves its confirm to the opener.
    co_await PopCustomerServiceWindowIfTopAsync();
    const std::string prompt = SupportText("MailBodyPrompt");
    // The portal is the fallback when the mail request is refused.
    if (!SupportMailManager::RequestSupportMail(Localize(fmt::format("{}Subject", TermPrefix)), prompt)) OpenPortal();
}

void StartSupportMail() {
    SendSupportMailFlowAsync().Forget();
}

void OnDescriptionLinkClicked(const std::string& linkId) {
    HandleDescriptionLinkClicked(linkId);
}

}  // namespace

Task<bool> ShowInquiryChoiceAsync() {
    // Held while the push is awaited, so a quick second tap gets false instead of a second dialog.
    if (std::exchange(flags->IsProcessingInquiryRequest, true)) co_return false;
    const ScopeGuard done([] { flags->IsProcessingInquiryRequest = false; });
    const Handle<ConfirmWindow> dialog = co_await TryOpenCustomerServiceWindowAsync();
    if (!dialog) co_return false;
    dialog->SetDescriptionText(BuildInquiryDescription());
    dialog->SetConfirmButtonText(SupportText("EmailButton"));
    dialog->SetCancelButtonText(SupportText("PortalButton"));
    // Cancel means the portal here, so a tap on the background has to be told apart from it.
    dialog->SetBackgroundDismissSeparated(true);
    dialog->SetDescriptionLinkEnabled(true);
    dialog->OnConfirmClicked.Subscribe(&StartSupportMail);
    dialog->OnCancelClicked.Subscribe(&OpenPortal);
    // Needed as well as enabling links: the dialog only reports the link's id, and the handler
    // decides what opens.
    dialog->OnDescriptionLinkClicked.Subscribe(&OnDescriptionLinkClicked);
    co_return true;
}

void OpenPortal() {
    AccountDialogs::OpenUrl(ContactSettings::Read().SupportPortalUrl);
}

std::string BuildInquiryDescription() {
    const std::string instruction = SupportText("Instruction");
    const std::string notice = SupportText("Notice");
    const std::string orderIdNotice = SupportText("OrderIdNotice");
    const std::string articleGuide = SupportText("OrderIdArticleGuide");
    // The article link belongs to the last paragraph, so it is appended to the order id notice
    // before the three are joined.
    return JoinSupportDescriptionParagraphs(instruction, notice, AppendOrderIdArticleLink(orderIdNotice, articleGuide));
}

std::string AppendOrderIdArticleLink(std::string_view orderIdNotice, std::string_view articleGuide) {
    // The link goes on its own line inside the color tag, as in "Notice", a line break, then the
    // colored "Guide".
    return fmt::format("{}\n<color={}>{}</color>", orderIdNotice, OrderIdArticleLinkColorHex,
                       TmpLinkClickHandler::WrapAsLink(OrderIdArticleLinkId, articleGuide));
}

std::string JoinSupportDescriptionParagraphs(std::string_view instruction, std::string_view notice,
                                             std::string_view orderIdNotice) {
    return fmt::format("{}{}{}{}{}", instruction, ParagraphSeparator, notice, ParagraphSeparator, orderIdNotice);
}

void HandleDescriptionLinkClicked(std::string_view linkId) {
    // Any other id is ignored.
    if (linkId == OrderIdArticleLinkId) AccountDialogs::OpenUrl(ContactSettings::Read().OrderIdArticleUrl);
}

}  // namespace qm::CustomerSupportInquiryRunner
