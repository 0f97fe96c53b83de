#pragma once

#include <exception>
#include <optional>
#include <string>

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
    /// What went wrong, while the screen is shown: a game that ends there did not start, however the player left it.
    static std::optional<std::string> ShownReason();

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    void TryAgain();

    std::string _reason;
    Handle<Label> _reasonText;
    Handle<Label> _folderText;
    Handle<Button> _tryAgainButton;
    Handle<Button> _quitButton;
};

}  // namespace qm
