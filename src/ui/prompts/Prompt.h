#pragma once

#include <functional>
#include <string>

#include "core/async/Task.h"

/// The shared prompts, as settings of the confirm dialog. One that comes while a confirm dialog is on top, or while
/// another is opening, is dropped. The tasks end when the dialog is up, not when it closes.
namespace qm::Prompt {

/// One button.
Task<> NotifyAsync(std::string message, std::function<void()> onClosed = {});
/// Two buttons. `onAccepted` runs once the dialog has closed.
Task<> OfferAsync(std::string message, std::string acceptText, std::function<Task<>()> onAccepted);

}  // namespace qm::Prompt
