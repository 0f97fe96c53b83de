#pragma once

#include <string>
#include <string_view>

namespace qm::MailtoUrlBuilder {

/// One plain address, with nothing in it that could add a recipient or a field to the link.
bool IsValidAddress(std::string_view address);
/// Empty when the address is not valid.
std::string Build(std::string_view address, std::string_view subject, std::string_view body);

}  // namespace qm::MailtoUrlBuilder
