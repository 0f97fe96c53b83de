#pragma once

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Shows a new player how the puzzle is played, and leads into the first level.
class CoreTutorialWindow final : public UIWindow {
private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;

    Task<> OnPlayButtonClicked();

    Handle<Button> _playButton;
};

}  // namespace qm
