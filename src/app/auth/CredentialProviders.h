#pragma once

#include <optional>
#include <string>

#include "app/auth/AuthTypes.h"
#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class Fields;

/// Obtains the player's identity from one sign-in platform. A failure is a result, never an error.
class IAuthCredentialProvider : public Shared {
public:
    virtual AuthProviderType ProviderType() const = 0;
    /// May show the platform's account picker.
    virtual Task<AuthCredentialResult> GetCredentialAsync() = 0;
    virtual Task<AuthCredentialResult> GetCredentialSilentlyAsync() = 0;
    virtual void SignOut() = 0;
};

struct AuthSettings {
    static constexpr const char* ResourcePath = "AuthSettings";

    static std::optional<AuthSettings> Load();
    void Bind(Fields& fields);

    std::string GoogleWebClientId = "__ZELVANE_GOOGLE_WEB_CLIENT_ID__";
};

class GoogleCredentialProvider final : public IAuthCredentialProvider {
public:
    AuthProviderType ProviderType() const override { return AuthProviderType::Google; }
    Task<AuthCredentialResult> GetCredentialAsync() override { return RequestAsync(false); }
    Task<AuthCredentialResult> GetCredentialSilentlyAsync() override { return RequestAsync(true); }
    void SignOut() override;

private:
    static Task<AuthCredentialResult> RequestAsync(bool isSilent);
};

/// There is no such sign-in on this platform, so it refuses every request.
class AppleCredentialProvider final : public IAuthCredentialProvider {
public:
    AuthProviderType ProviderType() const override { return AuthProviderType::Apple; }
    Task<AuthCredentialResult> GetCredentialAsync() override {
        return TaskFromResult(AuthCredentialResult::Fail(AuthSignInResult::NotSupported));
    }
    Task<AuthCredentialResult> GetCredentialSilentlyAsync() override { return GetCredentialAsync(); }
    void SignOut() override {}
};

}  // namespace qm
