#pragma once

#include <string>
#include <string_view>

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class ConfirmWindow;

/// The way to support: a dialog that offers an e-mail with the diagnostics or the support portal, and links the help
/// article on finding a purchase's order id. It is the confirm dialog under the id "CustomerServiceWindow".
namespace CustomerSupportInquiryRunner {

inline constexpr std::string_view OrderIdArticleLinkId = "order-id-article";
inline constexpr std::string_view OrderIdArticleLinkColorHex = "#4A8AFB";
/// A half-height blank line between paragraphs.
inline constexpr std::string_view ParagraphSeparator = "\n\n<size=50%>\n</size>";

/// False when a request is already opening the dialog or no dialog could be opened.
Task<bool> ShowInquiryChoiceAsync();
void OpenPortal();

std::string BuildInquiryDescription();
std::string AppendOrderIdArticleLink(std::string_view orderIdNotice, std::string_view articleGuide);
std::string JoinSupportDescriptionParagraphs(std::string_view instruction, std::string_view notice,
                                             std::string_view orderIdNotice);
void HandleDescriptionLinkClicked(std::string_view linkId);

}  // namespace CustomerSupportInquiryRunner
}  // namespace qm
