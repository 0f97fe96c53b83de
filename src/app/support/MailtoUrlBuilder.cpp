/*
 * Checks a mail address and builds a mailto link from it, with subject and body percent-encoded.
 */
#include "app/support/MailtoUrlBuilder.h"

#include <algorithm>

#include "core/Encoding.h"

namespace qm::MailtoUrlBuilder {
namespace {

// Characters with a meaning in a link, such as "?", "&", "," and "%", are refused, since Build
// puts the address in unencoded.
bool IsAllowedAddressCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("+-.@_").find(c) != std::string_view::npos;
}

}  // namespace

bool IsValidAddress(std::string_view address) {
    if (std::ranges::count(address, '@') != 1 || address.starts_with('@')) return false;
    const std::string_view domain = address.substr(address.find('@') + 1);
    return domain.size() > 2 && domain.find('.') != std::string_view::npos && !domain.ends_with('.') &&
           std::ranges::all_of(address, IsAllowedAddressCharacter);
}

std::string Build(std::string_view address, std::string_view subject, std::string_view body) {
    if (!IsValidAddress(address)) return {};
    std::string link = "mailto:" + std::string(address);
    if (!subject.empty()) link += "?subject=" + PercentEncode(subject);
    // The first field begins with "?" and a later one with "&", so the body's sign depends on
    // whether there is a subject.
    if (!body.empty()) link += (subject.empty() ? "?body=" : "&body=") + PercentEncode(body);
    return link;
}

}  // namespace qm::MailtoUrlBuilder
