/*
 * Signs players in to the local cloud and vouches for them afterwards through three kinds of
 * signed token. An identity token, made for a chosen name, is traded at sign-in for a session
 * token and a short-lived ID token. The session token then serves to renew the ID token, to
 * reauthenticate or to delete the account. Accounts are looked up afresh when a token is used, so
 * a deleted or disabled account stops working even while its tokens still verify.
 */
#include "platform/localcloud/server/AuthServer.h"

#include "platform/localcloud/server/AccessRules.h"
#include "platform/localcloud/server/LocalCloud.h"
#include "platform/localcloud/server/ServerRecords.h"

namespace qm::AuthServer {
namespace {

// Measured from the "iat" of the session token. An age of exactly 300 seconds still passes and 301
// does not.
constexpr TimeSpan RecentSignIn = TimeSpan::FromMinutes(5);

void RequireEnabled(const Account& account) {
    if (account.IsDisabled) throw AuthError(AuthErrorCode::UserDisabled, "The account has been disabled.");
}

// Session tokens carry no "exp", so this lookup is what ends a session: once the account is
// deleted or disabled, the next call with its token throws.
Account AccountOf(LocalCloud& cloud, std::string_view sessionToken) {
    const Json claims = cloud.Tokens().Verify(TokenUse::Session, sessionToken, cloud.Now());
    if (claims.IsNull()) throw AuthError(AuthErrorCode::InvalidUserToken, "The session is not valid.");
    const auto account = cloud.Players().FindByUid(claims["sub"].AsString());
    if (!account) throw AuthError(AuthErrorCode::UserNotFound, "The account has been deleted.");
    RequireEnabled(*account);
    return *account;
}

std::string NameIn(LocalCloud& cloud, const AuthCredential& credential) {
    const Json claims = cloud.Tokens().Verify(TokenUse::Identity, credential.IdToken, cloud.Now());
    if (claims.IsNull() || credential.ProviderId != AuthProviderIds::Google) {
        throw AuthError(AuthErrorCode::InvalidCredential, "The credential is not valid.");
    }
    return claims["sub"].AsString();
}

Json ShortLivedClaims(std::string_view subject, DateTime now) {
    return Json::Object({{"sub", subject}, {"iat", now.ToUnixSeconds()}, {"exp", (now + IdTokenLife).ToUnixSeconds()}});
}

// The extra claims are fixed at signing. A ban or bypass that changes later shows only in the next
// ID token, and a claim that does not apply is left out rather than set to false.
std::string SignIdToken(LocalCloud& cloud, const Account& account) {
    Json claims = ShortLivedClaims(account.Uid, cloud.Now());
    if (AccessRules::IsBanned(cloud.Documents(), account.Uid)) claims.Set("banned", true);
    if (account.BypassesMaintenance) claims.Set("maintenanceBypass", true);
    return cloud.Tokens().Sign(TokenUse::Id, std::move(claims));
}

// Signing in does not pass through AccountOf, so the disabled check is made here too. The new
// session token has a fresh "iat", which is how reauthenticating opens the way to DeleteAccount.
Session OpenSession(LocalCloud& cloud, const Account& account) {
    RequireEnabled(account);
    AuthUser user{account.Uid, Accounts::EmailOf(account.Name)};
    if (!account.Name.empty()) user.ProviderIds.emplace_back(AuthProviderIds::Google);
    const Json claims = Json::Object({{"sub", account.Uid}, {"iat", cloud.Now().ToUnixSeconds()}});
    return {std::move(user), cloud.Tokens().Sign(TokenUse::Session, claims), SignIdToken(cloud, account)};
}

}  // namespace

std::string IssueIdentity(LocalCloud& cloud, std::string_view name) {
    return cloud.Tokens().Sign(TokenUse::Identity, ShortLivedClaims(name, cloud.Now()));
}

Session SignIn(LocalCloud& cloud, const AuthCredential& credential) {
    Account account;
    // Finding and creating share one transaction, so two processes signing in with the same new
    // name cannot both miss it and create it. A bad credential throws before anything is written.
    cloud.Transact([&] { account = cloud.Players().FindOrCreate(NameIn(cloud, credential)); });
    return OpenSession(cloud, account);
}

Session SignInAnonymously(LocalCloud& cloud) {
    Account account;
    // Anonymous accounts share the empty name, so there is nothing to find one by; a new account
    // is made instead.
    cloud.Transact([&] { account = cloud.Players().Create(""); });
    return OpenSession(cloud, account);
}

Session Reauthenticate(LocalCloud& cloud, std::string_view sessionToken, const AuthCredential& credential) {
    const Account account = AccountOf(cloud, sessionToken);
    if (NameIn(cloud, credential) != account.Name) {
        throw AuthError(AuthErrorCode::UserMismatch, "The credential is another account's.");
    }
    return OpenSession(cloud, account);
}

std::string IssueIdToken(LocalCloud& cloud, std::string_view sessionToken) {
    return SignIdToken(cloud, AccountOf(cloud, sessionToken));
}

void DeleteAccount(LocalCloud& cloud, std::string_view sessionToken) {
    const Account account = AccountOf(cloud, sessionToken);
    // AccountOf gives back only the account, so the token is read again for its "iat".
    const Json claims = cloud.Tokens().Verify(TokenUse::Session, sessionToken, cloud.Now());
    if (cloud.Now() - DateTime::FromUnixSeconds(claims["iat"].AsInt64()) > RecentSignIn) {
        throw AuthError(AuthErrorCode::RequiresRecentLogin, "Deleting an account needs a recent sign-in.");
    }
    cloud.Players().Delete(account.Uid);
    DocumentStore documents = cloud.Documents();
    ServerRecords::PruneDeletedAccount(documents, account.Uid);
}

// Reports a refusal as empty text instead of throwing. A token that fails has no "sub", which
// reads as an empty uid, and the lookup then finds no account.
std::string CallerOf(LocalCloud& cloud, TokenUse use, std::string_view token) {
    const auto account = cloud.Players().FindByUid(cloud.Tokens().Verify(use, token, cloud.Now())["sub"].StringOr());
    return account && !account->IsDisabled ? account->Uid : "";
}

}  // namespace qm::AuthServer
