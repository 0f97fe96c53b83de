#pragma once

#include <functional>
#include <string>

#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/render/image/Sprite.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class ToggleSwitch;

/// Sound, notifications, language, the game's pages, support, and the account: signing in, saving to the cloud,
/// signing out and deleting it. Every setting is kept by the service that owns it; the window keeps only its
/// cooldowns, which a restart forgets.
class SettingWindow final : public UIWindow {
public:
    static constexpr float SaveCooldownSeconds = 60;
    static constexpr float CopyConfirmSeconds = 3;
    static constexpr int AbTestGestureRequiredTapCount = 7;
    static constexpr double AbTestGestureMaxTapIntervalSeconds = 1.5;
    static constexpr int LogVerboseGestureRequiredTapCount = 12;

    /// Raises `OnTapped` for each click on its object.
    class VersionLabelTapRelay final : public Component, public IClickHandler {
    public:
        std::function<void()> OnTapped;
        void OnPointerClick(PointerEvent&) override {
            if (OnTapped) OnTapped();
        }
    };

    bool IsSaveCoolingDown() const;
    /// The taps of the hidden gesture on the version label, counted on unscaled time.
    void OnVersionLabelTapped();
    /// One tap at that moment: the seventh of a quick series runs the diagnostics, the twelfth switches verbose logs.
    void CountVersionLabelTap(double unscaledNow);
    int AbTestGestureTapCount() const { return _abTestGestureTapCount; }
    void ShiftLanguage(int offset);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void Update() override;

    void SyncAudioToggles();
    void SyncNotificationToggle();
    void SyncLanguageText();
    void SyncAccountSection();
    void SyncConsentSettingsButton();
    void SyncSnsButtons();

    void OnNotificationToggled(bool isOn);
    void OnCouponClicked();
    void OnConsentSettingsClicked();
    void OnCopyUidClicked();
    void OpenAbove(std::string windowId);

    Task<> UpdateNotificationToggleAsync(bool isOn);
    Task<> SaveFlowAsync();
    Task<> CopyConfirmFlowAsync();
    Task<> ShowSignOutConfirmAsync();
    Task<> SignOutFlowAsync(bool isLossAccepted);
    void RunAbTestDeviceDiagnostics();
    static void ToggleVerboseLogging();

    void RefreshSaveCooldownVisual();
    void UpdateSaveCooldownText();
    void SetAccountButtonsInteractable(bool on);
    void ShowCopyConfirmation(bool isShown);

    Handle<ToggleSwitch> _bgmToggle;
    Handle<ToggleSwitch> _sfxToggle;
    Handle<ToggleSwitch> _notificationToggle;
    Handle<Label> _versionText;
    Handle<Label> _languageText;
    Handle<Button> _prevLanguageButton;
    Handle<Button> _nextLanguageButton;
    Handle<Button> _privacyButton;
    Handle<Button> _tosButton;
    Handle<Button> _customerSupportButton;
    Handle<Button> _couponButton;
    Handle<Button> _consentSettingsButton;
    Handle<Button> _backButton;
    Handle<Button> _facebookButton;
    Handle<Button> _instagramButton;
    Handle<Button> _twitterButton;
    Handle<SceneObject> _accountSection;
    Handle<SceneObject> _signedOutGroup;
    Handle<SceneObject> _signedInGroup;
    Handle<Button> _goLoginButton;
    Handle<Label> _uidText;
    Handle<Label> _uidTagText;
    Handle<Image> _signedInProviderImage;
    SpriteRef _appleProviderSprite;
    SpriteRef _googleProviderSprite;
    Handle<Button> _saveButton;
    Handle<SceneObject> _saveLabelObject;
    Handle<Label> _saveCooldownText;
    Handle<Button> _copyUidButton;
    Handle<SceneObject> _copyConfirmObject;
    Handle<Button> _signOutButton;
    Handle<Button> _deleteAccountButton;

    bool _isUpdatingNotificationToggle = false;
    bool _isProcessingAuthAction = false;
    bool _isShowingConsentCmp = false;
    int _abTestGestureTapCount = 0;
    double _abTestGestureLastTapUnscaledTime = 0;
    bool _isAbTestDiagnosticsRunning = false;
    double _saveCooldownEndUnscaledTime = 0;
    bool _isCopyCoolingDown = false;
};

}  // namespace qm
