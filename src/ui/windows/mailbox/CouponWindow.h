#pragma once

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class TextField;

/// Where a signed-in player types a coupon code. The code is checked for its shape before anything is sent; what the
/// server says of it is told in a dialog, and a redeemed coupon's reward waits in the mailbox.
class CouponWindow final : public UIWindow {
public:
    static constexpr int CodeInputCharacterLimit = 24;

    Task<> SubmitAsync();

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    void OnInputChanged();
    void RefreshConfirmButton();
    void ShowError(std::string_view term);
    void HideError();

    Handle<Label> _titleText;
    Handle<TextField> _codeInputField;
    Handle<Button> _confirmButton;
    Handle<Label> _errorText;
    Handle<Button> _closeButton;
    Handle<Button> _closeButtonSecondary;

    bool _isSubmitting = false;
};

}  // namespace qm
