/*
 * Connects the settings controls to the managers behind them and runs the account actions.
 * OnInitialize subscribes once, OnShow reads every state afresh, and the Sync methods copy manager
 * state into the controls. Saving and signing out share _isProcessingAuthAction, so only one of
 * them runs at a time, while the save button also obeys a cooldown that Update counts down. Flows
 * that wait keep a handle to the window and test it before they touch members again.
 */
#include "ui/windows/settings/SettingWindow.h"

#include <algorithm>

#include "analytics/consent/AnalyticsConsentController.h"
#include "analytics/wiring/AbTestDeviceDiagnostics.h"
#include "app/auth/AuthManager.h"
#include "app/notifications/LocalNotificationManager.h"
#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "framework/core/LogPolicy.h"
#include "logic/support/ContactSettings.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/CouponPrompts.h"
#include "ui/stack/UIManager.h"
#include "ui/text/LanguageCodeUtil.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/widgets/input/ToggleSwitch.h"
#include "ui/windows/settings/AccountDialogs.h"
#include "ui/windows/settings/CustomerSupportInquiryRunner.h"

namespace qm {

QM_COMPONENT(SettingWindow);

namespace {

bool IsSignedIn() {
    // No auth manager counts as signed out.
    return AuthManager::HasInstance() && AuthManager::Instance()->IsSignedIn();
}

}  // namespace

bool SettingWindow::IsSaveCoolingDown() const {
    // Uses unscaled time, so pausing or slowing the game does not stretch the cooldown. An end
    // time of 0 means that none is pending.
    return Time::UnscaledNow() < _saveCooldownEndUnscaledTime;
}

void SettingWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    // The game's art and templates name the providers and pages by their own pictograms.
    fields.Optional("_bgmToggle", _bgmToggle);
    fields.Optional("_sfxToggle", _sfxToggle);
    fields.Optional("_notificationToggle", _notificationToggle);
    fields.Optional("_versionText", _versionText);
    fields.Optional("_languageText", _languageText);
    fields.Optional("_prevLanguageButton", _prevLanguageButton);
    fields.Optional("_nextLanguageButton", _nextLanguageButton);
    fields.Optional("_privacyButton", _privacyButton);
    fields.Optional("_tosButton", _tosButton);
    fields.Optional("_customerSupportButton", _customerSupportButton);
    fields.Optional("_couponButton", _couponButton);
    fields.Optional("_consentSettingsButton", _consentSettingsButton);
    fields.Optional("_backButton", _backButton);
    fields.Optional("_boardButton", _facebookButton);
    fields.Optional("_snapshotButton", _instagramButton);
    fields.Optional("_megaphoneButton", _twitterButton);
    fields.Optional("_accountSection", _accountSection);
    fields.Optional("_signedOutGroup", _signedOutGroup);
    fields.Optional("_signedInGroup", _signedInGroup);
    fields.Optional("_goLoginButton", _goLoginButton);
    fields.Optional("_uidText", _uidText);
    fields.Optional("_uidTagText", _uidTagText);
    fields.Optional("_signedInProviderImage", _signedInProviderImage);
    // The same pictogram names as in the login window: the key stands for Apple, the phone for
    // Google.
    fields.Value("_keyProviderSprite", _appleProviderSprite);
    fields.Value("_phoneProviderSprite", _googleProviderSprite);
    fields.Optional("_saveButton", _saveButton);
    fields.Optional("_saveLabelObject", _saveLabelObject);
    fields.Optional("_saveCooldownText", _saveCooldownText);
    fields.Optional("_copyUidButton", _copyUidButton);
    fields.Optional("_copyConfirmObject", _copyConfirmObject);
    fields.Optional("_signOutButton", _signOutButton);
    fields.Optional("_deleteAccountButton", _deleteAccountButton);
}

void SettingWindow::OnInitialize() {
    const auto onClick = [this](const Handle<Button>& button, auto handler) {
        if (button) button->OnClick.Subscribe(this, handler);
    };
    if (_bgmToggle) {
        // The switch shows sound on, while the manager stores muted, so the value is inverted here
        // and again in SyncAudioToggles.
        _bgmToggle->OnValueChanged.Subscribe(this, [](bool isOn) { SoundManager::Instance()->SetBgmMuted(!isOn); });
    }
    if (_sfxToggle) {
        _sfxToggle->OnValueChanged.Subscribe(this, [](bool isOn) { SoundManager::Instance()->SetSfxMuted(!isOn); });
    }
    if (_notificationToggle) _notificationToggle->OnValueChanged.Subscribe(this, &SettingWindow::OnNotificationToggled);
    onClick(_prevLanguageButton, [this] { ShiftLanguage(-1); });
    onClick(_nextLanguageButton, [this] { ShiftLanguage(+1); });
    onClick(_privacyButton, [] { AccountDialogs::OpenPrivacyPolicy(); });
    onClick(_tosButton, [] { AccountDialogs::OpenTermsOfService(); });
    onClick(_customerSupportButton, [] { CustomerSupportInquiryRunner::ShowInquiryChoiceAsync().Forget(); });
    onClick(_couponButton, [this] { OnCouponClicked(); });
    onClick(_consentSettingsButton, [this] { OnConsentSettingsClicked(); });
    onClick(_backButton, [] {
        if (UIManager::HasInstance()) UIManager::Instance()->Pop().Forget();
    });
    onClick(_facebookButton,
            [] { AccountDialogs::OpenUrl(SnsChannelUrls::GetFacebookUrl(LanguageCodeUtil::CurrentCode())); });
    onClick(_instagramButton,
            [] { AccountDialogs::OpenUrl(SnsChannelUrls::GetInstagramUrl(LanguageCodeUtil::CurrentCode())); });
    onClick(_twitterButton, [] {
        // Not every language has this channel. The button is hidden then, and the handler still
        // checks for itself.
        if (const auto url = SnsChannelUrls::TryGetTwitterUrl(LanguageCodeUtil::CurrentCode())) {
            AccountDialogs::OpenUrl(*url);
        }
    });
    onClick(_goLoginButton, [this] { OpenAbove(WindowIds::Login); });
    onClick(_saveButton, [this] { SaveFlowAsync().Forget(); });
    onClick(_copyUidButton, [this] { OnCopyUidClicked(); });
    onClick(_signOutButton, [this] { ShowSignOutConfirmAsync().Forget(); });
    onClick(_deleteAccountButton, [this] { OpenAbove(WindowIds::AccountDelete); });

    if (_versionText) {
        _versionText->SetText(std::string("v") + Application::Version);
        // The label has to be a raycast target to receive taps at all; the relay added next passes
        // them on to the hidden gesture.
        _versionText->SetRaycastTarget(true);
        _versionText->Object().AddComponent<VersionLabelTapRelay>()->OnTapped = [this] { OnVersionLabelTapped(); };
    }
    if (AuthManager::HasInstance()) {
        // Signing in or out elsewhere, such as in the login window above this one, updates the
        // section without a new OnShow.
        AuthManager::Instance()->OnStateChanged.Subscribe(this, [this](AuthState) { SyncAccountSection(); });
    }
    // Labels with a term follow a new language by themselves; the language's own name and the X button do not.
    Localization::OnChanged().Subscribe(this, [this] {
        SyncLanguageText();
        SyncSnsButtons();
    });
}

void SettingWindow::OnShow() {
    SyncAudioToggles();
    SyncNotificationToggle();
    SyncLanguageText();
    SyncAccountSection();
    SyncConsentSettingsButton();
    SyncSnsButtons();
}

// Runs in three phases: during the cooldown it only rewrites the countdown, on the first frame
// after it resets the end time and restores the button, and from then on it does nothing.
void SettingWindow::Update() {
    if (IsSaveCoolingDown()) {
        UpdateSaveCooldownText();
    } else if (_saveCooldownEndUnscaledTime > 0) {
        // Zeroed so that this branch runs once for each cooldown and not on every later frame.
        _saveCooldownEndUnscaledTime = 0;
        RefreshSaveCooldownVisual();
    }
}

void SettingWindow::SyncAudioToggles() {
    const auto sound = SoundManager::Instance();
    if (!sound) return;
    if (_bgmToggle) _bgmToggle->SetIsOn(!sound->IsBgmMuted(), false);
    if (_sfxToggle) _sfxToggle->SetIsOn(!sound->IsSfxMuted(), false);
}

void SettingWindow::SyncNotificationToggle() {
    if (!_notificationToggle) return;
    _notificationToggle->SetIsOn(
        LocalNotificationManager::HasInstance() && LocalNotificationManager::Instance()->IsNotificationReceiveEnabled(),
        false);
}

void SettingWindow::SyncLanguageText() {
    if (!_languageText) return;
    std::string name = Localization::Get("Language");
    if (name.empty()) Log::Error("[SettingWindow] Missing localization: Language");
    _languageText->SetText(std::move(name));
}

void SettingWindow::SyncAccountSection() {
    // A platform without any provider has no use for the section, so it is hidden whole and its
    // contents are left alone.
    const bool hasProvider = !AccountDialogs::SupportedProviders().empty();
    SetActive(_accountSection, hasProvider);
    if (!hasProvider) return;

    const bool isSignedIn = IsSignedIn();
    SetActive(_signedOutGroup, !isSignedIn);
    SetActive(_signedInGroup, isSignedIn);
    // What follows reads the signed-in user from the manager; IsSignedIn has already proved that
    // the manager exists.
    if (!isSignedIn) return;

    const auto auth = AuthManager::Instance();
    if (_uidText) _uidText->SetText(auth->UserId());
    if (_uidTagText) {
        const std::string tag = auth->DisplayTag();
        // A tag of "AB12" shows as "#AB12". An empty one hides the label, which would otherwise
        // show a lone "#".
        SetActive(_uidTagText, !tag.empty());
        _uidTagText->SetText("#" + tag);
    }
    if (_signedInProviderImage) {
        const AuthProviderType provider = auth->SignedInProvider();
        // Any other provider has no sprite here, so the image is turned off instead of keeping the
        // previous provider's picture.
        const bool isKnown = provider == AuthProviderType::Google || provider == AuthProviderType::Apple;
        _signedInProviderImage->SetEnabled(isKnown);
        if (isKnown) {
            _signedInProviderImage->SetSprite(provider == AuthProviderType::Google ? _googleProviderSprite
                                                                                   : _appleProviderSprite);
        }
    }
    // Both cooldowns live in members that OnShow does not reset, so the section is redrawn from
    // them. Reopening this window during one shows it still running.
    RefreshSaveCooldownVisual();
    ShowCopyConfirmation(_isCopyCoolingDown);
}

void SettingWindow::SyncConsentSettingsButton() {
    // The button shows only while the consent form can be run again.
    SetActive(_consentSettingsButton, AnalyticsConsentController::IsCmpRerunAvailable());
}

void SettingWindow::SyncSnsButtons() {
    SetActive(_twitterButton, SnsChannelUrls::TryGetTwitterUrl(LanguageCodeUtil::CurrentCode()).has_value());
}

void SettingWindow::ShiftLanguage(int offset) {
    const std::vector<std::string> languages = Localization::Languages();
    if (!languages.empty()) {
        const std::string current = Localization::CurrentLanguage();
        const auto found = std::ranges::find(languages, current);
        // A current language that is not in the list counts as the first, so a step forward goes
        // to the second entry.
        const int index = found == languages.end() ? 0 : static_cast<int>(found - languages.begin());
        const int count = static_cast<int>(languages.size());
        // Wraps at both ends. With three languages, index 0 and offset -1, -1 % 3 is -1 in C++,
        // adding 3 gives 2, the last one. From index 2 with +1, 3 % 3 gives 0. The added count is
        // what keeps the index from being negative.
        const std::string& next = languages[((index + offset) % count + count) % count];
        // With a single language the step lands on the current one and nothing is set.
        if (!next.empty() && next != current) Localization::SetLanguage(next);
    }
    SyncLanguageText();
    SyncSnsButtons();
}

void SettingWindow::OnNotificationToggled(bool isOn) {
    // Toggling during a pending request starts no second one; the answer to the first then decides
    // where the switch ends up.
    if (!_isUpdatingNotificationToggle) UpdateNotificationToggleAsync(isOn).Forget();
}

Task<> SettingWindow::UpdateNotificationToggleAsync(bool isOn) {
    if (!LocalNotificationManager::HasInstance() || !_notificationToggle) co_return;
    const Handle<SettingWindow> self = this;
    // Raised only after the early return above, because from there no guard would lower it again.
    _isUpdatingNotificationToggle = true;
    const ScopeGuard done([self] {
        if (self) self->_isUpdatingNotificationToggle = false;
    });
    const bool isEnabled = co_await LocalNotificationManager::Instance()->SetNotificationReceiveEnabledAsync(isOn);
    // The manager's answer may differ from what was asked, so the switch is set to what really
    // holds. The flag is still up here, so a change event from this line would start no new
    // request.
    if (self && _notificationToggle) _notificationToggle->SetIsOn(isEnabled, false);
}

void SettingWindow::OnCouponClicked() {
    if (!UIManager::HasInstance()) return;
    // Coupons need an account: a signed-out player gets the sign-in prompt instead of the coupon
    // window.
    if (IsSignedIn()) {
        OpenAbove(WindowIds::Coupon);
    } else {
        CouponSignInPrompt::OpenAsync();
    }
}

void SettingWindow::OnConsentSettingsClicked() {
    // Stays true until the form's callback, so repeated presses open it once.
    if (std::exchange(_isShowingConsentCmp, true)) return;
    const Handle<SettingWindow> self = this;
    AnalyticsConsentController::ShowCmpAndReapplyConsent([self](bool) {
        if (self) self->_isShowingConsentCmp = false;
    });
}

void SettingWindow::OpenAbove(std::string windowId) {
    // Fire and forget: the caller does not learn whether the window opened.
    if (UIManager::HasInstance()) UIManager::Instance()->Push(std::move(windowId)).Forget();
}

// The cloud save.

void SettingWindow::RefreshSaveCooldownVisual() {
    const bool isCoolingDown = IsSaveCoolingDown();
    SetActive(_saveLabelObject, !isCoolingDown);
    SetActive(_saveCooldownText, isCoolingDown);
    if (isCoolingDown) UpdateSaveCooldownText();
    // The button needs both an expired cooldown and no running account action. Either one alone
    // keeps it disabled.
    AccountDialogs::SetInteractable({_saveButton}, !isCoolingDown && !_isProcessingAuthAction);
}

void SettingWindow::UpdateSaveCooldownText() {
    if (!_saveCooldownText) return;
    // With an end of 160 and a time of 148.5, 11.5 seconds remain. The clamp keeps a time just
    // past the end from showing as negative.
    const double remaining = std::max(0.0, _saveCooldownEndUnscaledTime - Time::UnscaledNow());
    _saveCooldownText->SetText(TimeFormatUtil::FormatRemainingTime(TimeSpan::FromSeconds(remaining)));
}

Task<> SettingWindow::SaveFlowAsync() {
    // The button is normally disabled in these cases; this covers a click that still arrives.
    if (_isProcessingAuthAction || IsSaveCoolingDown() || !AuthManager::HasInstance()) co_return;
    // The cooldown runs its whole minute whatever the backup answers.
    _saveCooldownEndUnscaledTime = Time::UnscaledNow() + SaveCooldownSeconds;
    RefreshSaveCooldownVisual();
    // Also blocks signing out until the backup has answered.
    _isProcessingAuthAction = true;
    const Handle<SettingWindow> self = this;
    const ScopeGuard done([self] {
        if (!self) return;
        // Cleared before the refresh, which reads it. The other way round, a backup slower than
        // the cooldown would leave the button disabled.
        self->_isProcessingAuthAction = false;
        self->RefreshSaveCooldownVisual();
    });
    bool isSaved = false;
    try {
        isSaved = co_await AuthManager::Instance()->RequestBackupAsync();
    } catch (const std::exception& error) {
        // An exception ends as an ordinary failure: isSaved stays false and the player gets the
        // failure toast, with the reason only in the log.
        Log::Warning("[SettingWindow] Manual backup failed: {}", error.what());
    }
    // Uses no member, so the player learns the result even if the window has gone in the meantime.
    AccountDialogs::Toast(Localize(isSaved ? "UI/Setting/Account/SaveDone" : "UI/Setting/Account/SaveFailed"));
}

// The user id.

void SettingWindow::OnCopyUidClicked() {
    if (_isCopyCoolingDown || !AuthManager::HasInstance()) return;
    const std::string uid = AuthManager::Instance()->UserId();
    // With no id the clipboard keeps what it had, and no toast claims a copy.
    if (uid.empty()) return;
    AccountDialogs::CopyToClipboard(uid);
    AccountDialogs::Toast(Localize("UI/Setting/Account/UidCopied"));
    CopyConfirmFlowAsync().Forget();
}

void SettingWindow::ShowCopyConfirmation(bool isShown) {
    // The copy button and the confirmation mark take turns, so one of them is always hidden.
    SetActive(_copyUidButton, !isShown);
    SetActive(_copyConfirmObject, isShown);
}

Task<> SettingWindow::CopyConfirmFlowAsync() {
    const Handle<SettingWindow> self = this;
    // Set before the wait, so it blocks another copy and lets SyncAccountSection restore the mark
    // if it runs meanwhile.
    _isCopyCoolingDown = true;
    ShowCopyConfirmation(true);
    co_await DelayUnscaled(CopyConfirmSeconds);
    // The window may have been destroyed during the delay, and the lines below write to its
    // members.
    if (!self) co_return;
    _isCopyCoolingDown = false;
    ShowCopyConfirmation(false);
}

// Signing out.

void SettingWindow::SetAccountButtonsInteractable(bool on) {
    AccountDialogs::SetInteractable({_goLoginButton, _copyUidButton, _signOutButton, _deleteAccountButton}, on);
    // Save is handled apart from the others, because the end of an account action must not enable
    // it in the middle of a cooldown.
    AccountDialogs::SetInteractable({_saveButton}, on && !IsSaveCoolingDown());
}

Task<> SettingWindow::ShowSignOutConfirmAsync() {
    const Handle<SettingWindow> self = this;
    const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::TryOpenAsync();
    if (!dialog || !self) co_return;
    dialog->SetDescriptionText(Localize("UI/Setting/Account/SignOutConfirm"));
    // The first attempt does not accept a loss, so a failed backup comes back as a result to ask
    // about.
    dialog->OnConfirmClicked.Subscribe(this, [this] { SignOutFlowAsync(false).Forget(); });
}

Task<> SettingWindow::SignOutFlowAsync(bool isLossAccepted) {
    // Leaves before the guard is made, so a refused call does not lower the flag of the save or
    // sign-out that is running.
    if (_isProcessingAuthAction || !AuthManager::HasInstance()) co_return;
    _isProcessingAuthAction = true;
    SetAccountButtonsInteractable(false);
    // A successful sign-out restarts the game, and this window is gone by the time the guard runs.
    const Handle<SettingWindow> self = this;
    const ScopeGuard done([self] {
        if (!self) return;
        // The flag goes down first, because SyncAccountSection refreshes the save button, which
        // depends on it.
        self->_isProcessingAuthAction = false;
        self->SetAccountButtonsInteractable(true);
        self->SyncAccountSection();
    });
    // The question that started this flow is still open, so it is closed before the sign-out
    // begins.
    co_await ConfirmWindow::PopIfTopAsync();
    const AuthSignOutResult result = co_await AuthManager::Instance()->SignOutAsync(isLossAccepted);
    // Only a failed backup calls for another question. The other results end here, and the guard
    // restores the buttons if the window still exists.
    if (result != AuthSignOutResult::BackupFailed || !self) co_return;
    if (const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::TryOpenAsync(); dialog && self) {
        dialog->SetDescriptionText(Localize("UI/Setting/Account/SignOutBackupFailed"));
        // Confirming accepts the loss and starts the flow anew with true. Nothing is awaited after
        // this line, so the guard has lowered the flag before the player can confirm and the new
        // call is not refused.
        dialog->OnConfirmClicked.Subscribe(this, [this] { SignOutFlowAsync(true).Forget(); });
    }
}

// The hidden gesture.

void SettingWindow::OnVersionLabelTapped() {
    CountVersionLabelTap(Time::UnscaledNow());
}

// Counts taps in a run, where each must follow the one before it within the allowed interval. The
// gap is measured from the last tap, not the first, so a long run may take any total time. Taking
// the time as a parameter keeps the counting independent of the clock.
void SettingWindow::CountVersionLabelTap(double now) {
    if (now - _abTestGestureLastTapUnscaledTime > AbTestGestureMaxTapIntervalSeconds) {
        _abTestGestureLastTapUnscaledTime = now;
        // A tap that comes too late is itself the first of a new run, so the count starts at 1,
        // not 0.
        _abTestGestureTapCount = 1;
        return;
    }
    ++_abTestGestureTapCount;
    _abTestGestureLastTapUnscaledTime = now;
    // Tests for equality, so further taps in the same run do not start the diagnostics again on
    // their way to the logging count.
    if (_abTestGestureTapCount == AbTestGestureRequiredTapCount && AbTestDeviceDiagnostics::IsAvailable() &&
        !_isAbTestDiagnosticsRunning) {
        RunAbTestDeviceDiagnostics();
    }
    if (_abTestGestureTapCount >= LogVerboseGestureRequiredTapCount) {
        // Starting from 0 lets continued tapping count toward both gestures again.
        _abTestGestureTapCount = 0;
        ToggleVerboseLogging();
    }
}

// Chains two requests: the installation id is fetched and copied, then a refresh is forced whether
// or not there was an id. The running flag covers both and falls only in the last callback.
void SettingWindow::RunAbTestDeviceDiagnostics() {
    _isAbTestDiagnosticsRunning = true;
    const Handle<SettingWindow> self = this;
    AbTestDeviceDiagnostics::Current().RequestInstallationId([self](const std::optional<std::string>& id) {
        // A missing id and an empty one both count as not copied, and the clipboard is left alone.
        const bool isCopied = id && !id->empty();
        if (isCopied) AccountDialogs::CopyToClipboard(*id);
        AbTestDeviceDiagnostics::Current().RequestForceRefresh(
            [self, isCopied](const std::optional<std::string>& summary) {
                if (self) self->_isAbTestDiagnosticsRunning = false;
                Log::Info("[AbTest] 강제 갱신 결과: {}", summary ? *summary : std::string("실패"));
                // The toast reports only whether the id was copied; the outcome of the refresh
                // goes to the log. It is shown even when the window has gone, since only the flag
                // needs the window.
                AccountDialogs::Toast(
                    Localize(isCopied ? "UI/Setting/Diagnostics/CodeCopied" : "UI/Setting/Diagnostics/CodeError"));
            });
    });
}

void SettingWindow::ToggleVerboseLogging() {
    // Flips the policy's own state, so the toggle is right even if something else changed it.
    const bool isVerbose = !LogPolicy::IsVerbose();
    LogPolicy::SetVerbose(isVerbose);
    AccountDialogs::Toast(Localize(isVerbose ? "UI/Setting/Diagnostics/LogOn" : "UI/Setting/Diagnostics/LogOff"));
}

}  // namespace qm
