/*
 * Keeps the session on the device and sends account operations to the local cloud through `Ask`.
 * After construction `SetSession` is the one way to replace the session: it saves it and announces
 * another user. Operations on an existing session remember its token before they wait and compare
 * it afterwards, so that a late answer does not touch the session of somebody who signed in
 * meanwhile.
 */
#include "platform/localcloud/LocalAuthentication.h"

#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"
#include "platform/localcloud/CloudLink.h"

namespace qm {
namespace {

constexpr std::string_view FileName = "session";
// Renews an ID token before it expires, so that one just handed out can still be used: a life of
// 60 minutes would count as 55.
constexpr TimeSpan RefreshMargin = TimeSpan::FromMinutes(5);

// Makes both failures of the link an `AuthError`, which the caller meets at its `co_await`. An
// unusable cloud file counts as unreachable; other errors of `work` pass through as they are.
template <class Work>
auto Ask(const char* operation, Work work) {
    const AuthError unreachable(AuthErrorCode::NetworkRequestFailed, "The server cannot be reached.");
    const AuthError refused(AuthErrorCode::Failure, "The service is busy; try again later.");
    return CloudLink::Current().Send({CloudCallKind::Auth, operation}, unreachable, std::move(work), refused);
}

// The ID token is left out, so the first `GetIdTokenAsync` after a restart asks the server.
Json Describe(const AuthServer::Session& session) {
    const AuthUser& user = session.User;
    return Json::Object({{"uid", user.Uid},
                         {"email", user.Email},
                         {"providers", JsonArray(user.ProviderIds.begin(), user.ProviderIds.end())},
                         {"token", session.Token}});
}

}  // namespace

QM_DESKTOP_PORT(IAuthentication, LocalAuthentication);

LocalAuthentication::LocalAuthentication() {
    const Json stored = DeviceFile::Load(FileName);
    AuthUser user{stored["uid"].StringOr(), stored["email"].StringOr()};
    for (const Json& provider : stored["providers"].Items()) user.ProviderIds.push_back(provider.StringOr());
    // `SetSession` stores an object without a uid when nobody is signed in, so an empty one means
    // no session. No event is raised for a restored user.
    if (!user.Uid.empty()) _session = {std::move(user), stored["token"].StringOr()};
}

std::string LocalAuthentication::CurrentSessionToken() {
    // The port may hold another implementation, which has no session for the local cloud.
    const auto* local = dynamic_cast<const LocalAuthentication*>(&Ports::Get<IAuthentication>());
    return local ? local->SessionToken() : "";
}

std::optional<AuthUser> LocalAuthentication::CurrentUser() const {
    return _session ? std::optional(_session->User) : std::nullopt;
}

Task<> LocalAuthentication::SignInAsync(AuthCredential credential) {
    SetSession(
        co_await Ask("signIn", [credential](LocalCloud& cloud) { return AuthServer::SignIn(cloud, credential); }));
}

Task<> LocalAuthentication::SignInAnonymouslyAsync() {
    SetSession(co_await Ask("signIn", AuthServer::SignInAnonymously));
}

void LocalAuthentication::SignOut() {
    SetSession(std::nullopt);
}

Task<> LocalAuthentication::ReauthenticateAsync(AuthCredential credential) {
    const std::string token = SessionToken();
    auto renewed = co_await Ask("reauthenticate", [token, credential](LocalCloud& cloud) {
        return AuthServer::Reauthenticate(cloud, token, credential);
    });
    // After a sign-out or another sign-in during the wait, the renewed session is dropped.
    if (token == SessionToken()) SetSession(std::move(renewed));
}

Task<> LocalAuthentication::ReloadAsync() {
    co_await GetIdTokenAsync(true);
}

Task<std::string> LocalAuthentication::GetIdTokenAsync(bool forceRefresh) {
    if (!forceRefresh && HasFreshIdToken()) co_return _session->IdToken;

    const std::string token = SessionToken();
    // Taken before the request, so the wait counts towards the token's age and it is renewed
    // rather early than late.
    const DateTime askedAt = CloudLink::Current().ServerNow();
    const std::string idToken =
        co_await Ask("idToken", [token](LocalCloud& cloud) { return AuthServer::IssueIdToken(cloud, token); });
    // Somebody else may have signed in meanwhile.
    if (token == SessionToken()) {
        _session->IdToken = idToken;
        _idTokenIssuedAt = askedAt;
    }
    // The caller gets the token of the session it asked for, even if that is no longer the current
    // one.
    co_return idToken;
}

Task<> LocalAuthentication::DeleteUserAsync() {
    const std::string token = SessionToken();
    co_await Ask("delete", [token](LocalCloud& cloud) { AuthServer::DeleteAccount(cloud, token); });
    // An account that signed in during the wait stays signed in.
    if (token == SessionToken()) SignOut();
}

bool LocalAuthentication::HasFreshIdToken() const {
    // `Abs` also covers a clock that was set back: a token that seems to be issued far in the
    // future is as stale as an old one.
    const TimeSpan age = CloudLink::Current().ServerNow() - _idTokenIssuedAt;
    return _session && !_session->IdToken.empty() && age.Abs() < AuthServer::IdTokenLife - RefreshMargin;
}

void LocalAuthentication::SetSession(std::optional<AuthServer::Session> session) {
    // Must be worked out before the move below. Renewing the session of the same uid saves the new
    // token but raises nothing.
    const bool isAnotherUser = (session ? session->User.Uid : "") != (_session ? _session->User.Uid : "");
    _session = std::move(session);
    _idTokenIssuedAt = CloudLink::Current().ServerNow();
    DeviceFile::Store(FileName, _session ? Describe(*_session) : Json::Object());
    // Comes last, so handlers find the new session both in memory and handed to the device file.
    if (isAnotherUser) OnStateChanged.Raise();
}

}  // namespace qm
