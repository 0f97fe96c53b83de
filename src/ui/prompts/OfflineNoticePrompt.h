#pragma once

#include <string>
#include <string_view>

#include "core/async/Task.h"

/// Says that something needs a connection.
namespace qm::OfflineNoticePrompt {

/// An empty message shows nothing.
Task<> OpenAsync(std::string message);
/// The text; an empty one is logged as missing.
std::string ResolveMessage(std::string localizedText, std::string_view term, std::string_view logTag);

}  // namespace qm::OfflineNoticePrompt

namespace qm::AdOfflineNoticePrompt {

void OpenAsync();

}  // namespace qm::AdOfflineNoticePrompt
