#pragma once

#include <string>
#include <utility>

#include "ui/bottombar/MainBottomBarButton.h"
#include "ui/dialogs/SystemMessageWindow.h"

namespace qm {

/// Says why a button of the main screen does not open, as the bottom bar's buttons do.
inline void ShowMainNotice(std::string message) {
    SystemMessageWindow::ShowMessageAsync(std::move(message), MainBottomBarButton::UnlockRequiredMessageColor,
                                          MainBottomBarButton::UnlockRequiredMessageDurationSeconds)
        .Forget();
}

}  // namespace qm
