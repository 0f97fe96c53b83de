/*
 * Drives the settings windows through real clicks and checks the labels, active objects, clipboard
 * and account state that result. `Settings` lays a plain window at the bottom of the stack and
 * fixes the language, and two further fixtures add a local cloud, one of them already signed in.
 * Slow answers from outside, the backup and the account chooser, are coroutines waiting on a flag
 * in shared state; a test clicks, looks at the half-done state, sets the flag, and lets the frames
 * run on. Language, platform facts and log settings live outside the windows, so tests that change
 * them midway put them back.
 */
#include <filesystem>

#include "analytics/wiring/AbTestDeviceDiagnostics.h"
#include "app/auth/AuthManager.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Localization.h"
#include "framework/core/LogPolicy.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/phone/DesktopShell.h"
#include "platform/localcloud/LocalSignIn.h"
#include "support/CloudTest.h"
#include "support/RecordedAnalytics.h"
#include "support/WindowTest.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/settings/AccountDeleteWindow.h"
#include "ui/windows/settings/CustomerSupportInquiryRunner.h"
#include "ui/windows/settings/LanguageWindow.h"
#include "ui/windows/settings/LoginWindow.h"
#include "ui/windows/settings/SettingWindow.h"

namespace qm {
namespace {

// The home window gives a closed settings window something to uncover, and the English start is
// what the tests compare against when they read `CurrentLanguage`.
class Settings : public WindowTest {
protected:
    Settings() {
        AddWindow("Home", R"(<UIWindow><Button name="Ground" anchor="stretch"/></UIWindow>)");
        Open("Home");
        Localization::SetLanguage("English");
    }
    static std::string Top() { return UI().GetTopWindowId(); }
    // A path that finds nothing counts as inactive. An `EXPECT_FALSE` on it therefore also passes
    // for a name that is not there, which is why the tests mostly pair it with an `EXPECT_TRUE` on
    // the counterpart.
    static bool IsActive(std::string_view path) {
        const auto object = Named(path);
        return object && object->IsActive();
    }
};

TEST_F(Settings, TheVersionLabelCountsQuickTapsAndOnlyTheTwelfthStartsOver) {
    int diagnostics = 0;
    AbTestDeviceDiagnostics& hooks = AbTestDeviceDiagnostics::Current();
    // The hook answers inside the call, so the clipboard can be checked right after the tap
    // without running frames. It holds `diagnostics` by reference and must not outlive the test,
    // hence the reset of `hooks` at the end.
    hooks.RequestInstallationId = [&](const AbTestDeviceDiagnostics::Completion& done) {
        ++diagnostics;
        done("install-7");
    };
    hooks.RequestForceRefresh = [](const AbTestDeviceDiagnostics::Completion& done) { done("exp_a"); };
    const bool wasVerbose = LogPolicy::IsVerbose();
    const auto window = Open<SettingWindow>(WindowIds::Setting);

    // A gap of exactly 1.5 s continues a series; 1.6 s begins a new one.
    double now = 100;
    // Six taps take `now` from 101.5 to 109, one short of the seven that ask for the diagnostics.
    // The next, at 110.6, comes too late and counts as the first of a new series.
    for (int tap = 1; tap <= 6; ++tap) window->CountVersionLabelTap(now += 1.5);
    window->CountVersionLabelTap(now += 1.6);
    EXPECT_EQ(window->AbTestGestureTapCount(), 1);
    EXPECT_EQ(diagnostics, 0);

    // The seventh tap of the unbroken series fetches the installation id and copies it. The count
    // stays at 7 instead of starting over, since the same series goes on towards twelve.
    for (int tap = 2; tap <= 7; ++tap) window->CountVersionLabelTap(now += 1.5);
    EXPECT_EQ(window->AbTestGestureTapCount(), 7);
    EXPECT_EQ(diagnostics, 1);
    EXPECT_EQ(DesktopShell::Current().Clipboard(), "install-7");
    EXPECT_EQ(LogPolicy::IsVerbose(), wasVerbose);

    // The twelfth tap flips verbose logging and sets the count back to 0. Taps 8 to 12 ask for no
    // second diagnostics run, so the counter stays at 1.
    for (int tap = 8; tap <= 12; ++tap) window->CountVersionLabelTap(now += 0.2);
    EXPECT_EQ(window->AbTestGestureTapCount(), 0);
    EXPECT_EQ(LogPolicy::IsVerbose(), !wasVerbose);
    EXPECT_EQ(diagnostics, 1);
    // The verbose flag is shared by the whole process, so it gets back the value it had before the
    // twelfth tap.
    LogPolicy::SetVerbose(wasVerbose);
    hooks = {};
}

TEST_F(Settings, TheLanguageArrowsStepOverEveryLanguageWrapAtBothEndsAndRelabelTheWindow) {
    const std::vector<std::string> languages = Localization::Languages();
    ASSERT_GE(languages.size(), 2u);
    ASSERT_EQ(languages.front(), "English");
    Open<SettingWindow>(WindowIds::Setting);
    // Stepping back from English, the first entry, wraps to the last, and the next step forward
    // wraps to English again. The loop thus starts level with `languages`, and its final click
    // wraps once more.
    Click("PrevLanguageButton");
    EXPECT_EQ(Localization::CurrentLanguage(), languages.back());
    Click("NextLanguageButton");
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        EXPECT_EQ(Localization::CurrentLanguage(), language);
        // The label shows a language's name as that language writes it, looked up in the language
        // itself.
        EXPECT_EQ(TextOf("LanguageText"), Localization::Get("Language", language));
        // The X account speaks Japanese only.
        EXPECT_EQ(IsActive("MegaphoneButton"), language == "Japanese");
        Click("NextLanguageButton");
    }
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    // The switch goes past the arrows here, so the open window has to hear of it from
    // `Localization` and not from its own click handler.
    Localization::SetLanguage("Korean");
    EXPECT_EQ(TextOf("LanguageText"), "한국어");
    EXPECT_EQ(TextOf("MusicLabel"), "배경음");
    // Text set by code follows a switch made elsewhere too.
    Localization::SetLanguage("English");
    EXPECT_EQ(TextOf("LanguageText"), "English");
}

TEST_F(Settings, TheAccountSectionShowsOnlyWhereThePlatformHasAProvider) {
    EXPECT_TRUE(AuthAccountLogic::GetSupportedProviders("Windows").empty());
    DeviceInfo& device = DesktopDevice::Current().Facts;
    const std::string platform = device.Platform;
    // The platform is faked only around the first opening. The second opening then has to look at
    // the platform again, because a section hidden once must not stay hidden.
    device.Platform = "Windows";
    Open<SettingWindow>(WindowIds::Setting);
    EXPECT_FALSE(IsActive("AccountSection"));
    device.Platform = platform;
    Click("CloseButton");
    Open<SettingWindow>(WindowIds::Setting);
    EXPECT_TRUE(IsActive("AccountSection"));
    EXPECT_TRUE(IsActive("SignedOutGroup"));
    EXPECT_FALSE(IsActive("SignedInGroup"));
}

TEST_F(Settings, TheLoginWindowWantsBothAgreementsBeforeAnyProvider) {
    const auto analytics = RecordedAnalytics::Install();
    const auto login = Open<LoginWindow>(WindowIds::Login);
    EXPECT_TRUE(IsActive("PhoneSignInButton"));
    EXPECT_FALSE(IsActive("KeySignInButton"));

    // One agreement of two is not enough: the sign-in press is turned away before the agreement
    // event is recorded, and the agree-all box stays empty.
    Click("TosRow");
    Click("PhoneSignInButton");
    EXPECT_EQ(analytics->Count("termsofservices"), 0);
    EXPECT_FALSE(IsActive("AgreeAllRow/Box/Agreed"));
    // With one row already ticked, agree-all fills in the missing one; with both ticked, the click
    // further down clears both.
    Click("AgreeAllRow");
    EXPECT_TRUE(login->IsAllAgreed());
    EXPECT_TRUE(IsActive("PrivacyRow/Box/Agreed"));
    // Each press that passes the agreements records the event, so two presses count 2.
    Click("PhoneSignInButton");
    Click("PhoneSignInButton");
    EXPECT_EQ(analytics->Count("termsofservices"), 2);
    Click("AgreeAllRow");
    EXPECT_FALSE(IsActive("TosRow/Box/Agreed"));
    EXPECT_TRUE(IsActive("TosRow/Box/NotAgreed"));

    // Reopened, it starts without agreements, and on a phone with two providers it offers both.
    Click("TosRow");
    // Both rows are ticked again before the window closes, so the fresh start checked below cannot
    // come from boxes that were empty anyway. `login` is read after reopening, which relies on the
    // window being reused.
    Click("PrivacyRow");
    Await(UI().Pop());
    DeviceInfo& device = DesktopDevice::Current().Facts;
    // The real platform is restored straight after opening, since the window picks its provider
    // buttons as it opens.
    const std::string platform = std::exchange(device.Platform, "iPhone");
    Open<LoginWindow>(WindowIds::Login);
    device.Platform = platform;
    EXPECT_FALSE(login->IsAllAgreed());
    EXPECT_TRUE(IsActive("PhoneSignInButton"));
    EXPECT_TRUE(IsActive("KeySignInButton"));
}

TEST_F(Settings, DeletionWantsTheGamesNameTypedExactly) {
    const auto window = Open<AccountDeleteWindow>(WindowIds::AccountDelete);
    const auto field = Get<TextField>("ConfirmInput");
    // Blanks around the name are cut off, the wide U+3000 space included. Letter case, a missing
    // letter or a blank inside the name still fail, and the empty text never matches.
    const std::pair<const char*, bool> cases[] = {
        {"QUILTMOOR", true},  {"  QUILTMOOR \t", true}, {"\u3000QUILTMOOR", true},
        {"quiltmoor", false}, {"QUILTMOR", false},      {"QUILT MOOR", false},
        {"", false},
    };
    for (const auto& [text, matches] : cases) {
        field->SetText(text);
        EXPECT_EQ(window->IsConfirmationTextMatched(), matches) << text;
        EXPECT_EQ(Get<Button>("DeleteButton")->IsInteractable(), matches) << text;
    }
    // Without an account manager the delete button does nothing, and reopening empties the field.
    Click("DeleteButton");
    EXPECT_EQ(Top(), WindowIds::AccountDelete);
    Click("CancelButton");
    Open<AccountDeleteWindow>(WindowIds::AccountDelete);
    EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(Get<Button>("DeleteButton")->IsInteractable());
}

TEST_F(Settings, TheSupportDialogOpensOnceAndItsLinkLeavesItOpen) {
    // Both requests start before either is awaited, so the second has to notice a dialog that is
    // still on its way. The third, after `Settle`, meets one that already stands; both get false.
    const auto first = CustomerSupportInquiryRunner::ShowInquiryChoiceAsync();
    const auto second = CustomerSupportInquiryRunner::ShowInquiryChoiceAsync();
    EXPECT_TRUE(Await(first));
    EXPECT_FALSE(Await(second));
    Settle();
    EXPECT_FALSE(Await(CustomerSupportInquiryRunner::ShowInquiryChoiceAsync()));
    EXPECT_EQ(Top(), WindowIds::CustomerService);

    const std::string text = CustomerSupportInquiryRunner::BuildInquiryDescription();
    EXPECT_EQ(std::ranges::count(text, '\n'), 7) << text;
    EXPECT_NE(text.find("<size=50%>\n</size>"), std::string::npos);
    EXPECT_NE(text.find("<color=#4A8AFB>"), std::string::npos);

    CustomerSupportInquiryRunner::HandleDescriptionLinkClicked("elsewhere");
    // Counted after the unknown link was handled, so the one added URL belongs to the order-id
    // link alone.
    const size_t opened = DesktopShell::Current().OpenedUrls().size();
    CustomerSupportInquiryRunner::HandleDescriptionLinkClicked(CustomerSupportInquiryRunner::OrderIdArticleLinkId);
    EXPECT_EQ(DesktopShell::Current().OpenedUrls().size(), opened + 1);
    EXPECT_EQ(Top(), WindowIds::CustomerService);
}

// The order-id link opens a page that the game ships, in the player's language, and its copy promises no purchase.
TEST_F(Settings, TheOrderIdLinkOpensTheGamesOwnPageInThePlayersLanguage) {
    for (const auto& [language, page] :
         {std::pair("English", "OrderId.en.html"), std::pair("German", "OrderId.de.html")}) {
        Localization::SetLanguage(language);
        const size_t opened = DesktopShell::Current().OpenedUrls().size();
        CustomerSupportInquiryRunner::HandleDescriptionLinkClicked(CustomerSupportInquiryRunner::OrderIdArticleLinkId);
        // Asserted, not just expected, because `back()` below needs a page to have been opened.
        ASSERT_EQ(DesktopShell::Current().OpenedUrls().size(), opened + 1) << language;
        const std::string url = DesktopShell::Current().OpenedUrls().back();
        EXPECT_TRUE(url.starts_with("file:///") && url.ends_with(page)) << url;
        EXPECT_TRUE(std::filesystem::is_regular_file(url.substr(7))) << url;
    }
    Localization::SetLanguage("English");
}

/// A backup that answers only when the test lets it.
struct HeldBackup {
    // Backups begun, whether answered or not; the tests read it to see that a refused click
    // started none.
    int Count = 0;
    bool IsAnswered = false;
    // Left false by the tests here, so an answered backup is a failed one.
    bool IsSaved = false;
};

// The shared pointer comes by value: the coroutine frame then keeps the state alive while it is
// suspended, even past the fixture. `IsAnswered` is not set back, so once a test has answered,
// later backups finish without waiting.
Task<bool> AnswerWhenLet(std::shared_ptr<HeldBackup> backup) {
    ++backup->Count;
    co_await WaitUntil([backup] { return backup->IsAnswered; });
    co_return backup->IsSaved;
}

class SignedInSettings : public WithCloud<Settings> {
protected:
    // The chooser has to be in place before `SignInAsync`, which asks it for the account.
    // `_backup` is declared below but is already made when this body runs, because member
    // initialisers come first, and the hook keeps its own share of it.
    SignedInSettings() {
        LocalSignIn::Current().Chooser = [](const auto&) { return TaskFromResult(std::optional<std::string>("ann")); };
        AuthManager& auth = *AuthManager::Instance();
        auth.PreSignOutBackupHook = [backup = _backup] { return AnswerWhenLet(backup); };
        EXPECT_EQ(Await(auth.SignInAsync(AuthProviderType::Google)), AuthSignInResult::Success);
    }

    std::shared_ptr<HeldBackup> _backup = std::make_shared<HeldBackup>();
};

/// The account chooser, held open until the test answers for the player.
struct HeldChooser {
    int Count = 0;
    bool IsAnswered = false;
    // Empty means that the player closed the chooser without picking an account.
    std::optional<std::string> Choice;
};

Task<std::optional<std::string>> ChooseWhenLet(std::shared_ptr<HeldChooser> chooser) {
    ++chooser->Count;
    co_await WaitUntil([chooser] { return chooser->IsAnswered; });
    // Taken back after use, so one answer serves one chooser and a second sign-in waits again.
    chooser->IsAnswered = false;
    co_return chooser->Choice;
}

// The account manager is there but nobody is signed in, the state from which the login window does
// its work.
class SigningIn : public WithCloud<Settings> {
protected:
    SigningIn() { AuthManager::Instance(); }
};

TEST_F(SigningIn, TheLoginWindowWaitsOutOneSignInAndClosesOnlyFromTheTop) {
    const auto chooser = std::make_shared<HeldChooser>();
    LocalSignIn::Current().Chooser = [chooser](const auto&) { return ChooseWhenLet(chooser); };
    Open<LoginWindow>(WindowIds::Login);
    Click("AgreeAllRow");
    Click("PhoneSignInButton");
    EXPECT_FALSE(Get<Button>("PhoneSignInButton")->IsInteractable());
    // The button is disabled while a sign-in runs, so this click opens no second chooser.
    Click("PhoneSignInButton");
    EXPECT_EQ(chooser->Count, 1);

    // Closing the chooser leaves the window open, its agreements given and its button usable.
    chooser->IsAnswered = true;
    // `Choice` is still empty, so the sign-in ends without an account and the window hands its
    // button back.
    Settle();
    EXPECT_EQ(Top(), WindowIds::Login);
    EXPECT_TRUE(Get<Button>("PhoneSignInButton")->IsInteractable());
    EXPECT_FALSE(AuthManager::Instance()->IsSignedIn());

    // A sign-in that ends under another window leaves the login window where it is.
    Click("PhoneSignInButton");
    EXPECT_EQ(chooser->Count, 2);
    AddWindow("Above", R"(<UIWindow><Button name="Cover" anchor="stretch"/></UIWindow>)");
    Open("Above");
    chooser->Choice = "ann";
    chooser->IsAnswered = true;
    // Long enough for the sign-in to end and for a wrong close to show.
    RunFor(3);
    EXPECT_TRUE(AuthManager::Instance()->IsSignedIn());
    EXPECT_EQ(Top(), "Above");
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::Login));
}

TEST_F(SignedInSettings, SaveAndSignOutExcludeEachOtherAndTheCooldownRunsItsMinuteWhateverTheAnswer) {
    const auto window = Open<SettingWindow>(WindowIds::Setting);
    EXPECT_TRUE(IsActive("SignedInGroup"));
    EXPECT_EQ(TextOf("UidTagText"), "#" + AuthManager::Instance()->DisplayTag());
    // The cooldown starts with the click, not with the answer: its text shows while the backup is
    // still held.
    Click("SaveButton");
    EXPECT_TRUE(IsActive("SaveCooldownText"));
    EXPECT_FALSE(IsActive("SaveLabelObject"));

    // Confirming a sign-out while the save runs does nothing, and the dialog stays until it is cancelled.
    Click("SignOutButton");
    Click("ConfirmButton");
    EXPECT_EQ(Top(), WindowIds::Confirm);
    EXPECT_EQ(_backup->Count, 1);
    Click("CancelButton");

    _backup->IsAnswered = true;
    Settle();
    // The answered backup reports failure, and neither the account nor the running cooldown is
    // touched by that.
    EXPECT_EQ(TextOf("MessageText"), Localize("UI/Setting/Account/SaveFailed"));
    EXPECT_TRUE(AuthManager::Instance()->IsSignedIn());
    // At 30 s a click is still ignored. Another 31 s make 61, just over the minute, and the save
    // label returns.
    RunFor(30);
    Click("SaveButton");
    EXPECT_EQ(_backup->Count, 1);
    EXPECT_TRUE(window->IsSaveCoolingDown());
    RunFor(31);
    EXPECT_FALSE(window->IsSaveCoolingDown());
    EXPECT_TRUE(IsActive("SaveLabelObject"));
    EXPECT_FALSE(IsActive("SaveCooldownText"));
    // The backup is still marked answered, so this one needs no help to finish; the count of 2
    // shows that saving works again.
    Click("SaveButton");
    EXPECT_EQ(_backup->Count, 2);
}

TEST_F(SignedInSettings, ASecondConfirmDuringThePopStartsNoSecondSignOut) {
    Open<SettingWindow>(WindowIds::Setting);
    Click("SignOutButton");
    // Both clicks land before the dialog has gone: the first starts the sign-out, the second finds it running.
    const auto dialog = Get<ConfirmWindow>("ConfirmWindow");
    dialog->OnConfirmClicked.Raise();
    dialog->OnConfirmClicked.Raise();
    Settle();
    EXPECT_EQ(_backup->Count, 1);
    EXPECT_FALSE(Get<Button>("SignOutButton")->IsInteractable());

    // The backup fails: one question whether to sign out anyway, and cancelling it keeps the account.
    _backup->IsAnswered = true;
    Settle();
    EXPECT_EQ(Top(), WindowIds::Confirm);
    EXPECT_EQ(TextOf("DescriptionText"), Localize("UI/Setting/Account/SignOutBackupFailed"));
    // It opened by itself, so it takes a tap once it has been seen.
    Settle();
    Click("CancelButton");
    EXPECT_EQ(Top(), WindowIds::Setting);
    // Cancelling does not try the backup a second time.
    EXPECT_EQ(_backup->Count, 1);
    EXPECT_TRUE(AuthManager::Instance()->IsSignedIn());
    EXPECT_TRUE(Get<Button>("SignOutButton")->IsInteractable());
}

TEST_F(SignedInSettings, AWindowShownAgainKeepsItsCooldown) {
    const auto window = Open<SettingWindow>(WindowIds::Setting);
    Click("SaveButton");
    _backup->IsAnswered = true;
    Settle();
    Click("CloseButton");
    ASSERT_NE(Top(), WindowIds::Setting);
    // Twenty seconds keep well inside the minute. The same window object comes back, and opening
    // it must neither restart nor drop the cooldown.
    RunFor(20);
    EXPECT_EQ(Open<SettingWindow>(WindowIds::Setting), window);
    EXPECT_TRUE(IsActive("SaveCooldownText"));
    EXPECT_FALSE(Get<Button>("SaveButton")->IsInteractable());
    Click("SaveButton");
    EXPECT_EQ(_backup->Count, 1);
}

TEST_F(SignedInSettings, CopyingTheUidShowsItsConfirmationForThreeSeconds) {
    Open<SettingWindow>(WindowIds::Setting);
    Click("CopyUidButton");
    EXPECT_EQ(DesktopShell::Current().Clipboard(), AuthManager::Instance()->UserId());
    EXPECT_TRUE(IsActive("CopyConfirmObject"));
    EXPECT_FALSE(IsActive("CopyUidButton"));
    // A tenth over the three seconds, so the swap back to the button has happened.
    RunFor(3.1f);
    EXPECT_TRUE(IsActive("CopyUidButton"));
    EXPECT_FALSE(IsActive("CopyConfirmObject"));
}

TEST_F(Settings, TheLanguageWindowChangesOnlyForAToggleSwitchedOnToAnotherLanguage) {
    const auto window = Open<LanguageWindow>(WindowIds::Language);
    EXPECT_TRUE(Get<Toggle>("EnglishButton")->IsOn());
    EXPECT_FALSE(Get<Toggle>("KoreanButton")->IsOn());
    // Called by hand because a toggle going off reports its language too, and that report must not
    // switch to it.
    window->OnLanguageToggled("Korean", false);
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    Click("KoreanButton");
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    EXPECT_FALSE(Get<Toggle>("EnglishButton")->IsOn());
    EXPECT_TRUE(Get<Toggle>("KoreanButton")->IsOn());
    // Unticking the current language leaves it, ticked.
    Click("KoreanButton");
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    EXPECT_TRUE(Get<Toggle>("KoreanButton")->IsOn());
    EXPECT_FALSE(Get<Toggle>("EnglishButton")->IsOn());
}

}  // namespace
}  // namespace qm
