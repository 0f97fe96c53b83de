/*
 * Collects the two agreements and then signs in with the chosen provider. The row buttons change
 * only the two flags, and RefreshAgreementVisual redraws all three rows from them, so the
 * agree-all row has no state of its own. TrySignIn is the gate that checks the agreements;
 * SignInFlowAsync behind it awaits the auth manager and closes the window on success. The provider
 * buttons are locked while a sign-in runs.
 */
#include "ui/windows/settings/LoginWindow.h"

#include <algorithm>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/auth/AuthManager.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "engine/canvas/controls/Button.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/settings/AccountDialogs.h"

namespace qm {

QM_COMPONENT(LoginWindow);

void LoginWindow::AgreementRow::Bind(Fields& fields) {
    fields.Optional("_toggleButton", ToggleButton);
    fields.Optional("_agreeObject", AgreeObject);
    fields.Optional("_notAgreeObject", NotAgreeObject);
}

bool LoginWindow::ContainsProvider(const std::vector<AuthProviderType>& providers, AuthProviderType provider) {
    return std::ranges::find(providers, provider) != providers.end();
}

void LoginWindow::SetRowAgreed(const AgreementRow& row, bool agreed) {
    // Exactly one of the two objects is active, so the row always shows one state.
    SetActive(row.AgreeObject, agreed);
    SetActive(row.NotAgreeObject, !agreed);
}

void LoginWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_dimCloseButton", _dimCloseButton);
    fields.Record("_tosRow", _tosRow);
    fields.Record("_privacyRow", _privacyRow);
    fields.Record("_agreeAllRow", _agreeAllRow);
    fields.Optional("_tosLinkButton", _tosLinkButton);
    fields.Optional("_privacyLinkButton", _privacyLinkButton);
    // The template's field names differ from the members: the key button is Apple's and the phone
    // button Google's. Renaming either side alone would leave the button unbound.
    fields.Optional("_keySignInButton", _appleSignInButton);
    fields.Optional("_phoneSignInButton", _googleSignInButton);
}

void LoginWindow::OnInitialize() {
    const auto onClick = [this](const Handle<Button>& button, auto handler) {
        // Buttons that the template lacks are skipped, so a handler runs only for one that is
        // there.
        if (button) button->OnClick.Subscribe(this, handler);
    };
    onClick(_dimCloseButton, [] {
        if (UIManager::HasInstance()) UIManager::Instance()->Pop().Forget();
    });
    onClick(_tosRow.ToggleButton, [this] {
        _isTosAgreed = !_isTosAgreed;
        RefreshAgreementVisual();
    });
    onClick(_privacyRow.ToggleButton, [this] {
        _isPrivacyAgreed = !_isPrivacyAgreed;
        RefreshAgreementVisual();
    });
    onClick(_agreeAllRow.ToggleButton, [this] { HandleAgreeAllToggleClicked(); });
    onClick(_tosLinkButton, [] { AccountDialogs::OpenTermsOfService(); });
    onClick(_privacyLinkButton, [] { AccountDialogs::OpenPrivacyPolicy(); });
    onClick(_appleSignInButton, [this] { TrySignIn(AuthProviderType::Apple); });
    onClick(_googleSignInButton, [this] { TrySignIn(AuthProviderType::Google); });
}

void LoginWindow::OnShow() {
    // Consent is not carried over: each showing starts with both agreements unticked.
    _isTosAgreed = false;
    _isPrivacyAgreed = false;
    RefreshAgreementVisual();
    SyncProviderButtons();
}

void LoginWindow::HandleAgreeAllToggleClicked() {
    // Ticks both unless both are ticked already. With only the terms agreed, IsAllAgreed is false,
    // so a press agrees to both; a second press clears both.
    const bool agreed = !IsAllAgreed();
    _isTosAgreed = agreed;
    _isPrivacyAgreed = agreed;
    RefreshAgreementVisual();
}

void LoginWindow::RefreshAgreementVisual() {
    SetRowAgreed(_tosRow, _isTosAgreed);
    SetRowAgreed(_privacyRow, _isPrivacyAgreed);
    SetRowAgreed(_agreeAllRow, IsAllAgreed());
}

void LoginWindow::SyncProviderButtons() {
    const std::vector<AuthProviderType> providers = AccountDialogs::SupportedProviders();
    const bool hasApple = ContainsProvider(providers, AuthProviderType::Apple);
    const bool hasGoogle = ContainsProvider(providers, AuthProviderType::Google);
    SetActive(_appleSignInButton, hasApple);
    SetActive(_googleSignInButton, hasGoogle);
    // One provider is enough. With none the window can still be closed, but it offers no way to
    // sign in, hence the error.
    if (!hasApple && !hasGoogle) {
        Log::Error("[LoginWindow] 지원되는 로그인 프로바이더가 없습니다 — 이 창으로 오는 진입점 조건을 확인하세요.");
    }
}

void LoginWindow::TrySignIn(AuthProviderType provider) {
    // The provider buttons stay enabled without consent, so that a press can explain what is
    // missing.
    if (!IsAllAgreed()) {
        std::string warning = Localize("UI/Login/AgreementRequired");
        if (warning.empty()) Log::Error("[LoginWindow] Missing localization: 약관 동의 경고 문구");
        AccountDialogs::Toast(std::move(warning));
        return;
    }
    // Tracked when the agreements are accepted by a press, before the outcome of the sign-in is
    // known.
    Analytics::Track(AnalyticsEvents::Termsofservices());
    SignInFlowAsync(provider).Forget();
}

Task<> LoginWindow::SignInFlowAsync(AuthProviderType provider) {
    // Checked before the guard exists, so a refused second call cannot unlock the buttons of the
    // running one.
    if (_isProcessingAuthAction || !AuthManager::HasInstance()) co_return;
    _isProcessingAuthAction = true;
    SetProviderButtonsInteractable(false);
    // The window can go away during the await; the handle lets the guard find that out before it
    // touches a member.
    const Handle<LoginWindow> self = this;
    const ScopeGuard done([self] {
        if (!self) return;
        self->_isProcessingAuthAction = false;
        self->SetProviderButtonsInteractable(true);
    });
    switch (co_await AuthManager::Instance()->SignInAsync(provider)) {
        case AuthSignInResult::Success:
        // Already being signed in serves the player just as well, so both outcomes close the
        // window.
        case AuthSignInResult::AlreadySignedIn: co_await CloseIfTopAsync(); break;
        case AuthSignInResult::Failed: {
            std::string description = Localize("UI/Setting/Account/SignInFailed");
            if (description.empty()) Log::Error("[LoginWindow] Missing localization: 로그인 실패 안내 문구");
            // The guard is still waiting here, so the provider buttons stay locked until the
            // dialog has been opened.
            co_await AccountDialogs::ShowSingleConfirmAsync(std::move(description));
            break;
        }
        case AuthSignInResult::NotSupported:
            Log::Warning("[LoginWindow] 미지원 프로바이더 로그인 시도: {}", provider);
            break;
        // The player's own choice, so no message is shown and the window stays open for another
        // try.
        case AuthSignInResult::Cancelled: break;
    }
}

void LoginWindow::SetProviderButtonsInteractable(bool interactable) {
    AccountDialogs::SetInteractable({_appleSignInButton, _googleSignInButton}, interactable);
}

Task<> LoginWindow::CloseIfTopAsync() {
    // Something else may have come on top during the sign-in, so the pop is tied to this window's
    // id. It is static and touches no member, so it needs no living window.
    if (UIManager::HasInstance()) co_await UIManager::Instance()->PopIfTop(WindowIds::Login);
}

}  // namespace qm
