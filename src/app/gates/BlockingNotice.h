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
/// A confirm dialog on top, or a window on its way to the stack, which may be the next notice: a notice that follows
/// the one just answered is asked for as that one goes, and what waited for it to go must not bury this one.
bool IsNoticeUpOrComing();
/// Never ends: what holds a start-up step behind its notice.
Task<> HaltAsync();

}  // namespace BlockingNotice

}  // namespace qm
