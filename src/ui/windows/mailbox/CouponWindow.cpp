/*
 * Takes a typed code through local checks to the server and shows the outcome. Typing clears the
 * last error and re-evaluates the confirm button; SubmitAsync then checks format, sign-in and
 * connection in that order before it calls CouponRedeemFlow. A bad format is told inside the
 * window, the other outcomes through CouponResultPrompt. While _isSubmitting is set the button is
 * disabled and another submit returns at once.
 */
#include "ui/windows/mailbox/CouponWindow.h"

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/account/AuthSession.h"
#include "logic/items/CouponLogic.h"
#include "ui/prompts/CouponPrompts.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/friends/SocialWindows.h"
#include "ui/windows/mailbox/CouponRedeemFlow.h"

namespace qm {

QM_COMPONENT(CouponWindow);

void CouponWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_codeInputField", _codeInputField);
    fields.Optional("_confirmButton", _confirmButton);
    fields.Optional("_errorText", _errorText);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_closeButtonSecondary", _closeButtonSecondary);
}

void CouponWindow::OnInitialize() {
    if (_confirmButton) _confirmButton->OnClick.Subscribe(this, [this] { SubmitAsync().Forget(); });
    for (const Handle<Button>& button : {_closeButton, _closeButtonSecondary}) {
        if (button) button->OnClick.Subscribe(this, [] { UIManager::Instance()->Pop(true).Forget(); });
    }
    if (_codeInputField) {
        _codeInputField->SetCharacterLimit(CodeInputCharacterLimit);
        _codeInputField->OnValueChanged.Subscribe(this, [this](const std::string&) { OnInputChanged(); });
    }
}

void CouponWindow::OnDestroy() {
    for (const Handle<Button>& button : {_confirmButton, _closeButton, _closeButtonSecondary}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
    if (_codeInputField) _codeInputField->OnValueChanged.Unsubscribe(this);
}

void CouponWindow::OnShow() {
    _isSubmitting = false;
    // Set without notifying, so OnInputChanged doesn't run; the two calls below do its work once.
    if (_codeInputField) _codeInputField->SetTextWithoutNotify("");
    HideError();
    RefreshConfirmButton();
}

void CouponWindow::OnInputChanged() {
    HideError();
    RefreshConfirmButton();
}

void CouponWindow::RefreshConfirmButton() {
    if (!_confirmButton) return;
    // Judged on the normalised text, the same form SubmitAsync sends, so input that normalises to
    // nothing can't be confirmed.
    const bool hasCode = _codeInputField && !CouponLogic::NormalizeCode(_codeInputField->Text()).empty();
    _confirmButton->SetInteractable(!_isSubmitting && hasCode);
}

void CouponWindow::ShowError(std::string_view term) {
    if (!_errorText) return;
    _errorText->SetText(Localize(term));
    SetActive(_errorText, true);
}

void CouponWindow::HideError() {
    if (!_errorText) return;
    _errorText->SetText("");
    SetActive(_errorText, false);
}

Task<> CouponWindow::SubmitAsync() {
    if (_isSubmitting || !_codeInputField) co_return;
    HideError();
    const std::string code = CouponLogic::NormalizeCode(_codeInputField->Text());
    // Nothing that is not a code's shape leaves the device.
    if (!CouponLogic::IsValidCodeFormat(code)) co_return ShowError("UI/Coupon/ErrorFormat");
    if (const auto auth = IAuthSession::Find(); !auth || !auth->IsSignedIn()) {
        co_return CouponResultPrompt::OpenAsync(CouponRedeemResultCode::Unauthenticated);
    }
    if (!SocialWindows::IsReachable()) co_return CouponResultPrompt::OpenAsync(CouponRedeemResultCode::Offline);

    // The player may close the window during the await, so everything after it goes through this
    // handle rather than through members.
    const Handle<CouponWindow> self = this;
    _isSubmitting = true;
    RefreshConfirmButton();
    SocialWindows::SetConnectionBlockerActive(true);
    CouponRedeemResult result;
    {
        const ScopeGuard done([self] {
            // The blocker is shared beyond this window, so it is lifted even if the window is
            // gone.
            SocialWindows::SetConnectionBlockerActive(false);
            if (!self) return;
            self->_isSubmitting = false;
            self->RefreshConfirmButton();
        });
        result = co_await CouponRedeemFlow::RedeemAsync(code);
    }
    if (!self) co_return;
    std::function<void()> onClosed;
    // Only a redeemed coupon closes this window, once its dialog is closed. After any other result
    // it stays, with the code still there to correct.
    if (result.ResultCode == CouponRedeemResultCode::Redeemed) {
        onClosed = [] {
            if (UIManager::HasInstance()) UIManager::Instance()->RemoveWindow(WindowIds::Coupon, true).Forget();
        };
    }
    CouponResultPrompt::OpenAsync(result.ResultCode, std::move(onClosed));
}

}  // namespace qm
