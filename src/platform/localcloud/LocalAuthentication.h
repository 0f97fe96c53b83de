#pragma once

#include <functional>

#include "platform/cloud/Authentication.h"
#include "platform/localcloud/server/AuthServer.h"

namespace qm {

/// Signs in to the local cloud, and keeps the session in a file of the device.
class LocalAuthentication final : public IAuthentication, public Shared {
public:
    LocalAuthentication();

    /// What proves to the document database who is signed in; empty when nobody is.
    static std::string CurrentSessionToken();

    std::optional<AuthUser> CurrentUser() const override;
    Task<> SignInAsync(AuthCredential credential) override;
    Task<> SignInAnonymouslyAsync() override;
    void SignOut() override;
    Task<> ReauthenticateAsync(AuthCredential credential) override;
    Task<> ReloadAsync() override;
    Task<std::string> GetIdTokenAsync(bool forceRefresh) override;
    Task<> DeleteUserAsync() override;

private:
    std::string SessionToken() const { return _session ? _session->Token : ""; }
    bool HasFreshIdToken() const;
    void SetSession(std::optional<AuthServer::Session> session);

    std::optional<AuthServer::Session> _session;
    DateTime _idTokenIssuedAt;
};

}  // namespace qm
