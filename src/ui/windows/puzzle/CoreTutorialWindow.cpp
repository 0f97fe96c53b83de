/*
 * Starts the first level when the play button is pressed, and keeps the button locked while that
 * start is under way.
 */
#include "ui/windows/puzzle/CoreTutorialWindow.h"

#include "core/ScopeGuard.h"
#include "engine/canvas/controls/Button.h"
#include "ui/windows/puzzle/CorePlayEntry.h"

namespace qm {

QM_COMPONENT(CoreTutorialWindow);

void CoreTutorialWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_playButton", _playButton);
}

void CoreTutorialWindow::OnInitialize() {
    _playButton->OnClick.Subscribe(this, &CoreTutorialWindow::OnPlayButtonClicked);
}

Task<> CoreTutorialWindow::OnPlayButtonClicked() {
    _playButton->SetInteractable(false);
    // The entry may pop this window during the wait, so the guard holds its own handle to the
    // button and checks it before use.
    const ScopeGuard release([button = _playButton] {
        if (button) button->SetInteractable(true);
    });
    co_await CorePlayEntry::TryEnterFirstLevelAsync();
}

}  // namespace qm
