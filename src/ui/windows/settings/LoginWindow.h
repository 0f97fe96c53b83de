#pragma once

#include <vector>

#include "app/auth/AuthTypes.h"
#include "logic/account/AuthAccountLogic.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// The sign-in: both agreements first, then one button for each provider of the platform.
class LoginWindow final : public UIWindow {
public:
    /// A row that the player ticks: its button toggles, and one of its two objects shows.
    struct AgreementRow {
        Handle<Button> ToggleButton;
        Handle<SceneObject> AgreeObject;
        Handle<SceneObject> NotAgreeObject;
        void Bind(Fields& fields);
    };

    bool IsAllAgreed() const { return _isTosAgreed && _isPrivacyAgreed; }
    static bool ContainsProvider(const std::vector<AuthProviderType>& providers, AuthProviderType provider);
    static void SetRowAgreed(const AgreementRow& row, bool agreed);
    void TrySignIn(AuthProviderType provider);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;

    void HandleAgreeAllToggleClicked();
    void RefreshAgreementVisual();
    void SyncProviderButtons();
    Task<> SignInFlowAsync(AuthProviderType provider);
    void SetProviderButtonsInteractable(bool interactable);
    static Task<> CloseIfTopAsync();

    Handle<Button> _dimCloseButton;
    AgreementRow _tosRow;
    AgreementRow _privacyRow;
    AgreementRow _agreeAllRow;
    Handle<Button> _tosLinkButton;
    Handle<Button> _privacyLinkButton;
    Handle<Button> _appleSignInButton;
    Handle<Button> _googleSignInButton;

    bool _isTosAgreed = false;
    bool _isPrivacyAgreed = false;
    bool _isProcessingAuthAction = false;
};

}  // namespace qm
