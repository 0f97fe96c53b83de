#pragma once

#include <string>
#include <string_view>

#include "core/Enum.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class ConfirmWindow;
class Label;
class TextField;

QM_ENUM(NicknameValidation, Valid, Empty, Whitespace, Length, IncompleteHangul, Profanity);

/// Where the player types a new nickname. The first change is free and every later one costs gems; the error line
/// says why a name is refused while it is typed, and a change is confirmed before anything is spent.
class NicknameChangeWindow final : public UIWindow {
public:
    static constexpr int NicknameChangeCost = 10;

    static bool IsFreeChange();
    /// Of a text already trimmed: the first rule that it breaks.
    static NicknameValidation ValidateNickname(std::string_view nickname);
    /// Empty for a valid name.
    static std::string GetValidationMessage(NicknameValidation validation);

    /// The typed text without the white space around it.
    std::string GetTrimmedInput() const;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;

    void RefreshValidation();
    Task<> ShowChangeConfirmAsync();
    Task<> ApplyChangeAsync(std::string newNickname);

    Handle<TextField> _nicknameInputField;
    Handle<Label> _costText;
    Handle<Label> _errorText;
    Handle<Button> _confirmButton;
    Handle<Button> _cancelButton;

    /// From the dialog's confirm to the end of the change: a second confirm during the dialog's pop is ignored.
    bool _isApplyingChange = false;
};

}  // namespace qm
