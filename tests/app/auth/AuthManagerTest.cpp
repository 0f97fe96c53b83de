/*
 * Takes the account manager through sign-in, the return of a session, sign-out and deletion,
 * against a local cloud whose clock and failures the tests set. Announcements and hook calls go
 * into one list, so their order can be checked as well as their presence. The owner and the coins
 * of the current save show whether the local town was kept or replaced. Tests reach the manager
 * through the fixture, which puts the listeners in place before the first operation runs.
 */
#include <gmock/gmock.h>

#include "app/auth/AuthManager.h"
#include "engine/Preferences.h"
#include "logic/account/AuthAccountLogic.h"
#include "platform/localcloud/LocalSignIn.h"
#include "support/CloudTest.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AuthManagerTest : public WithCloud<RulesTest> {
protected:
    AuthManagerTest() {
        // Choice is read anew at each call, so a test can switch accounts between steps, or empty
        // it to act as a player who closes the chooser.
        LocalSignIn::Current().Chooser = [this](const auto&) { return TaskFromResult(Choice); };
    }

    /// The manager, with everything that it announces or calls noted in `Heard`.
    AuthManager& Manager() {
        // A manager that exists already has its listeners; subscribing again would note everything
        // twice.
        if (AuthManager::HasInstance()) return *AuthManager::Instance();
        AuthManager& auth = *AuthManager::Instance();
        // The listeners outlive this call, so each takes a copy of this helper, which holds
        // nothing but the fixture's pointer.
        const auto noteValue = [this](auto value) -> void { Heard.emplace_back(EnumName(value)); };
        auth.OnStateChanged.Subscribe(&auth, [=](AuthState state) { noteValue(state); });
        auth.OnOwnershipEvaluated.Subscribe(&auth, [=](SaveOwnership ownership) { noteValue(ownership); });
        auth.OnSessionInvalidated.Subscribe(&auth, [=](AuthSessionInvalidationReason reason) { noteValue(reason); });
        auth.OnSessionLostNotice.Subscribe(&auth, [this] { Heard.emplace_back("lost"); });
        auth.OnRestartRequired.Subscribe(&auth, [this] { Heard.emplace_back("restart"); });
        auth.PreSignOutBackupHook = [this] { return Hook("backup"); };
        auth.DeleteServerDataHook = [this] { return Hook("delete data"); };
        return auth;
    }
    Task<bool> Hook(const char* name) {
        // Noted before the answer is given, so a hook that fails is heard too.
        Heard.emplace_back(name);
        return TaskFromResult(DoHooksSucceed);
    }
    void SignInWithCoins() {
        ASSERT_EQ(Await(Manager().SignInAsync(AuthProviderType::Google)), AuthSignInResult::Success);
        // An amount that a fresh save doesn't have, so finding it later means that this town
        // survived.
        CurrentSave().SetCoin(777);
        Heard.clear();
    }
    // Ten minutes on the server's clock make the sign-in too old for a deletion, which then has to
    // ask for the account again.
    void LetTheSignInGrowOld() { CloudLink::Current().ServerClockOffset = TimeSpan::FromMinutes(10); }

    std::optional<std::string> Choice = "ann";
    bool DoHooksSucceed = true;
    std::vector<std::string> Heard;
};

TEST_F(AuthManagerTest, RefusedSignInsChangeNothingAndAnothersSaveKeepsItsOwner) {
    CurrentSave().Meta().SetOwnerUid("somebody");
    CurrentSave().Profile().SetNicknameTag("SOME");
    // Set here to show that only a successful sign-in removes it.
    Preferences::SetBool(AuthManager::SessionLossNoticeShownPrefsKey, true);
    EXPECT_EQ(Await(Manager().SignInAsync(AuthProviderType::Apple)), AuthSignInResult::NotSupported);
    Choice.reset();
    EXPECT_EQ(Await(Manager().SignInAsync(AuthProviderType::Google)), AuthSignInResult::Cancelled);
    EXPECT_THAT(Heard, IsEmpty());

    Choice = "ann";
    // Not awaited yet, so the second request arrives while this one is open. It is turned away,
    // and the first still finishes.
    const auto first = Manager().SignInAsync(AuthProviderType::Google);
    EXPECT_EQ(Await(Manager().SignInAsync(AuthProviderType::Google)), AuthSignInResult::AlreadySignedIn);
    EXPECT_EQ(Await(first), AuthSignInResult::Success);
    // The manager promises no order between the two announcements, so none is asked for.
    EXPECT_THAT(Heard, testing::UnorderedElementsAre("SignedIn", "Mismatch"));
    EXPECT_EQ(CurrentSave().Meta().OwnerUid(), "somebody");
    EXPECT_EQ(CurrentSave().Profile().NicknameTag(), "SOME");
    EXPECT_FALSE(Preferences::HasKey(AuthManager::SessionLossNoticeShownPrefsKey));
}

TEST_F(AuthManagerTest, ATownWithNoOwnerTakesTheTagOfTheAccountItIsSignedInWith) {
    // The tag begins as another account's, so a tag that was merely kept can't pass for one that
    // was taken over.
    CurrentSave().Profile().SetNicknameTag(AuthAccountLogic::BuildDisplayTag(UidOf("bob")));
    ASSERT_EQ(Await(Manager().SignInAsync(AuthProviderType::Google)), AuthSignInResult::Success);
    EXPECT_EQ(CurrentSave().Meta().OwnerUid(), UidOf("ann"));
    EXPECT_EQ(CurrentSave().Profile().NicknameTag(), AuthAccountLogic::BuildDisplayTag(UidOf("ann")));
    EXPECT_EQ(CurrentSave().Profile().NicknameTag(), Manager().DisplayTag());
}

TEST_F(AuthManagerTest, ALostSessionIsAnnouncedWhenItCannotBeRestored) {
    // An owner in the save with no session behind it is what marks the session as lost.
    CurrentSave().Meta().SetOwnerUid(UidOf("ann"));
    EXPECT_TRUE(Await(Manager().InitializeAsync()));
    EXPECT_THAT(Heard, ElementsAre("lost"));
}

TEST_F(AuthManagerTest, ALostSessionComesBackUnseenFromTheAccountChosenBefore) {
    // Choosing the account once leaves it known to the provider. Choice is emptied before the
    // start, so the session can only come back without the chooser.
    Await(GoogleCredentialProvider().GetCredentialAsync());
    Preferences::SetInt(AuthManager::LastSignedInProviderPrefsKey, static_cast<int>(AuthProviderType::Google));
    CurrentSave().Meta().SetOwnerUid(UidOf("ann"));
    Choice.reset();
    Await(Manager().InitializeAsync());
    EXPECT_THAT(Heard, testing::UnorderedElementsAre("SignedIn", "Match"));
}

TEST_F(AuthManagerTest, ASessionThatCannotBeCheckedIsKept) {
    SignIn("ann");
    // No call gets through, so the session can be neither confirmed nor refused.
    CloudLink::Current().Intercept = [](const CloudCall&) { return CloudFault::Unreachable; };
    Await(Manager().InitializeAsync());
    // The extra frames give a late check the chance to throw the session out.
    Tick(30);
    EXPECT_THAT(Heard, ElementsAre("Untagged", "SignedIn"));
}

TEST_F(AuthManagerTest, SigningOutNeedsABackupUnlessTheLossIsAccepted) {
    SignInWithCoins();
    DoHooksSucceed = false;
    EXPECT_EQ(Await(Manager().SignOutAsync(false)), AuthSignOutResult::BackupFailed);
    EXPECT_EQ(CurrentSave().Coin(), 777);

    EXPECT_EQ(Await(Manager().SignOutAsync(true)), AuthSignOutResult::Success);
    // There is one backup for two attempts: the second, with the loss accepted, doesn't try it.
    EXPECT_THAT(Heard, ElementsAre("backup", "SignedOut", "restart"));
    EXPECT_NE(CurrentSave().Coin(), 777);
    // The provider is still remembered after the sign-out.
    EXPECT_EQ(Manager().SignedInProvider(), AuthProviderType::Google);
}

TEST_F(AuthManagerTest, AnAccountThatStaysIsBackedUpAgain) {
    SignInWithCoins();
    LetTheSignInGrowOld();
    Choice.reset();
    EXPECT_EQ(Await(Manager().DeleteAccountAsync()), AuthDeleteResult::Cancelled);
    Choice = "bea";
    EXPECT_EQ(Await(Manager().DeleteAccountAsync()), AuthDeleteResult::ReauthenticationFailed);
    // The server's data goes before the account is asked for again. When that step fails the
    // account stays, so each attempt ends by backing the save up anew.
    EXPECT_THAT(Heard, ElementsAre("delete data", "backup", "delete data", "backup"));
    EXPECT_EQ(CurrentSave().Coin(), 777);
}

TEST_F(AuthManagerTest, DeletionSignsInAgainAndGoesOnWhenTheDataCannotBeDeleted) {
    SignInWithCoins();
    LetTheSignInGrowOld();
    DoHooksSucceed = false;
    EXPECT_EQ(Await(Manager().DeleteAccountAsync()), AuthDeleteResult::Success);
    // No backup follows the failed hook, since the account itself is going.
    EXPECT_THAT(Heard, ElementsAre("delete data", "SignedOut"));
    EXPECT_FALSE(Cloud().Players().FindByName("ann"));
    EXPECT_NE(CurrentSave().Coin(), 777);
}

TEST_F(AuthManagerTest, ADeletionWhoseAnswerWasLostIsDoneAtTheNextTry) {
    SignInWithCoins();
    CloudLink::Current().Intercept = [](const CloudCall& call) {
        // The server carries out the deletion, but the game hears only of a failure.
        return call.Target == "delete" ? CloudFault::LostReply : CloudFault::None;
    };
    EXPECT_EQ(Await(Manager().DeleteAccountAsync()), AuthDeleteResult::Failed);
    EXPECT_FALSE(Cloud().Players().FindByName("ann")) << "the server deleted it";

    CloudLink::Current().Intercept = nullptr;
    // The account is already gone, which now counts as success, and the local save is cleared as
    // well.
    EXPECT_EQ(Await(Manager().DeleteAccountAsync()), AuthDeleteResult::Success);
    EXPECT_NE(CurrentSave().Coin(), 777);
}

}  // namespace
}  // namespace qm
