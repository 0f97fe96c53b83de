/*
 * Asks Google's sign-in client for an ID token and turns what comes back, exceptions included,
 * into an `AuthCredentialResult`. Interactive and silent requests share `RequestAsync`, which
 * makes sure that the client is configured, awaits it, and hands the user to `BuildResult` or the
 * exception to `ClassifyException`. The configuration is kept in the client itself, so once it is
 * set the settings are not loaded again.
 */
#include "app/auth/CredentialProviders.h"

#include "core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"
#include "platform/Ports.h"
#include "platform/cloud/GoogleSignIn.h"

namespace qm {
namespace {

using enum AuthSignInResult;

constexpr std::string_view PlaceholderPrefix = "__ZELVANE_";

bool TryEnsureConfiguration() {
    auto& configuration = Ports::Get<IGoogleSignIn>().Configuration;
    if (configuration) return true;

    const auto settings = AuthSettings::Load();
    if (!settings || settings->GoogleWebClientId.empty()) {
        Log::Error(
            "[GoogleCredentialProvider] AuthSettings(Resources/AuthSettings.asset) 또는 GoogleWebClientId가 없습니다. "
            "Google 로그인을 사용할 수 없습니다.");
        // The client stays unconfigured, so the next request loads the settings again.
        return false;
    }
    // Only a warning: the placeholder is still stored as the client ID and the sign-in goes ahead
    // with it.
    if (settings->GoogleWebClientId.starts_with(PlaceholderPrefix)) {
        Log::Warning(
            "[GoogleCredentialProvider] GoogleWebClientId가 placeholder 상태입니다. 빌드 시크릿 주입이 누락되면 "
            "로그인이 실패합니다.");
    }
    configuration = {.WebClientId = settings->GoogleWebClientId, .RequestEmail = true, .RequestIdToken = true};
    return true;
}

AuthCredentialResult BuildResult(const SignInUser& user) {
    // The session is opened with the ID token, so a user without one counts as a lasting failure.
    if (!user.IdToken.empty()) return AuthCredentialResult::Success({AuthProviderType::Google, user.IdToken});
    Log::Warning("[GoogleCredentialProvider] IdToken 부재 — 실패 처리.");
    return AuthCredentialResult::Fail(Failed);
}

AuthCredentialResult ClassifyException(const std::exception& error, bool isSilent) {
    const auto* refusal = dynamic_cast<const SignInError*>(&error);
    if (!refusal) {
        // Unseen by the player, an error that we do not understand should not cost them their session.
        Log::Warning("[GoogleCredentialProvider] 로그인 중 예외: {}", error.what());
        // The same error is transient in a silent request and final in an interactive one.
        return AuthCredentialResult::Fail(Failed, isSilent);
    }
    switch (refusal->Status()) {
        // These say nothing about the player's account, so they are transient in either mode.
        case SignInStatus::NetworkError:
        case SignInStatus::InternalError:
        case SignInStatus::Timeout: return AuthCredentialResult::Fail(Failed, true);
        case SignInStatus::Canceled: return AuthCredentialResult::Fail(Cancelled);
        default:
            Log::Warning("[GoogleCredentialProvider] 로그인 실패: {}", refusal->Status());
            return AuthCredentialResult::Fail(Failed);
    }
}

}  // namespace

std::optional<AuthSettings> AuthSettings::Load() {
    const auto settings = LoadSettings<AuthSettings>(ResourcePath);
    return settings ? std::optional(*settings) : std::nullopt;
}

void AuthSettings::Bind(Fields& fields) {
    fields.Value("_googleWebClientId", GoogleWebClientId);
}

Task<AuthCredentialResult> GoogleCredentialProvider::RequestAsync(bool isSilent) {
    if (!TryEnsureConfiguration()) co_return AuthCredentialResult::Fail(Failed);
    try {
        IGoogleSignIn& client = Ports::Get<IGoogleSignIn>();
        const Task<SignInUser> request = isSilent ? client.SignInSilentlyAsync() : client.SignInAsync();
        // Awaiting inside the `try` is what brings a failed request to the handler below.
        co_return BuildResult(co_await request);
    } catch (const std::exception& error) {
        co_return ClassifyException(error, isSilent);
    }
}

void GoogleCredentialProvider::SignOut() {
    if (!TryEnsureConfiguration()) return;
    try {
        Ports::Get<IGoogleSignIn>().SignOut();
    } catch (const std::exception& error) {
        // Swallowed, so that the caller's own sign-out can carry on.
        Log::Warning("[GoogleCredentialProvider] SignOut 실패(무시): {}", error.what());
    }
}

}  // namespace qm
