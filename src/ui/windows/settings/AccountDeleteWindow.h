#pragma once

#include <string_view>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class TextField;

/// Deletes the signed-in account once the player has typed the game's name, then restarts the game fresh.
class AccountDeleteWindow final : public UIWindow {
public:
    static constexpr std::string_view RequiredConfirmationText = "QUILTMOOR";

    /// Trimmed, and case-sensitive.
    bool IsConfirmationTextMatched() const;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;

    void UpdateDeleteButtonInteractable();
    void SetButtonsInteractable(bool interactable);
    Task<> DeleteFlowAsync();

    Handle<TextField> _confirmInputField;
    Handle<Button> _deleteButton;
    Handle<Button> _cancelButton;

    bool _isProcessing = false;
};

}  // namespace qm
