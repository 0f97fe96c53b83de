#pragma once

#include <exception>

#include "engine/scene/Component.h"

namespace qm {

class Button;
class Label;

/// What a player sees when the start-up cannot go on: what went wrong, where the game keeps its data, and a way to try
/// again or to quit. Its texts come from the game's files alone, in the device's language, as the stored settings may
/// be what failed.
class BootFailureScreen final : public Component {
public:
    /// Covers whatever the start-up had shown.
    static void Show(ObjectRef parent, const std::exception_ptr& failure);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    void TryAgain();

    Handle<Label> _reasonText;
    Handle<Label> _folderText;
    Handle<Button> _tryAgainButton;
    Handle<Button> _quitButton;
};

}  // namespace qm
