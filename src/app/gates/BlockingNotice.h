#pragma once

#include <string>

#include "core/async/Task.h"

namespace qm {

/// The one-button dialog by which the game says that it cannot go on as it is. It works at any moment of the app's
/// life, and waits its turn behind another confirm dialog.
namespace BlockingNotice {

/// Gives true once the player has confirmed, and false when no dialog could be shown. If something else closes the
/// dialog, it comes back. An empty `buttonText` keeps the usual word.
Task<bool> ShowAsync(const char* logTag, std::string description, std::string buttonText = {});
bool IsConfirmWindowOnTop();
/// Never ends: what holds a start-up step behind its notice.
Task<> HaltAsync();

}  // namespace BlockingNotice

}  // namespace qm
