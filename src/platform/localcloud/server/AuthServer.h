#pragma once

#include <string>
#include <string_view>

#include "platform/cloud/Authentication.h"
#include "platform/localcloud/server/Accounts.h"

namespace qm {

class LocalCloud;

/// The local cloud's authentication service. A refusal is an `AuthError`.
namespace AuthServer {

inline constexpr TimeSpan IdTokenLife = TimeSpan::FromHours(1);

struct Session {
    AuthUser User;
    std::string Token;
    std::string IdToken;
};

/// What the account picker hands to the game for the chosen name.
std::string IssueIdentity(LocalCloud& cloud, std::string_view name);
/// A name's first sign-in makes its account.
Session SignIn(LocalCloud& cloud, const AuthCredential& credential);
Session SignInAnonymously(LocalCloud& cloud);
Session Reauthenticate(LocalCloud& cloud, std::string_view sessionToken, const AuthCredential& credential);
std::string IssueIdToken(LocalCloud& cloud, std::string_view sessionToken);
void DeleteAccount(LocalCloud& cloud, std::string_view sessionToken);

/// The uid in the token; empty unless the token holds and its account is in good standing.
std::string CallerOf(LocalCloud& cloud, TokenUse use, std::string_view token);

}  // namespace AuthServer
}  // namespace qm
