/*
 * Wraps the Firebase authentication client so that its failures reach callers as result values or
 * empty optionals. `InitializeAsync` has to succeed first: it sets `_auth`, and until then the
 * service acts as signed out and refuses sign-ins with `Failed`. The sign-in and reauthentication
 * calls share `OutcomeOf`, while session checks and deletion read the error codes themselves, as
 * one code can mean different things to them.
 */
#include "app/auth/FirebaseAuthService.h"

#include "core/Log.h"
#include "engine/tasks/Timeout.h"
#include "logic/time/JwtReaders.h"
#include "platform/Ports.h"

namespace qm {
namespace {

constexpr Seconds ReloadTimeout{10};

// Apple needs the nonce and authorization code beside the token; Google needs the token alone. Any
// other provider gives an empty optional, which the callers turn into `Failed`.
std::optional<AuthCredential> ConvertToFirebaseCredential(const ProviderCredential& credential) {
    switch (credential.Provider) {
        case AuthProviderType::Apple:
            return AuthCredential{std::string(AuthProviderIds::Apple), credential.IdToken, credential.RawNonce,
                                  credential.AuthorizationCode};
        case AuthProviderType::Google:
            return AuthCredential{std::string(AuthProviderIds::Google), credential.IdToken, "", ""};
        default:
            Log::Error("[FirebaseAuthService] 지원하지 않는 프로바이더: {}", credential.Provider);
            return std::nullopt;
    }
}

// Empty when the exception did not come from the authentication client. An empty optional equals
// no code, so callers may compare the result without testing it first.
std::optional<AuthErrorCode> ExtractAuthError(const std::exception& error) {
    const auto* refusal = dynamic_cast<const AuthError*>(&error);
    return refusal ? std::optional(refusal->Code()) : std::nullopt;
}

bool IsCancellation(const std::exception& error) {
    const auto code = ExtractAuthError(error);
    return code == AuthErrorCode::WebContextCancelled || code == AuthErrorCode::Cancelled;
}

AuthSignInResult ClassifySignInException(const std::exception& error) {
    if (IsCancellation(error)) return AuthSignInResult::Cancelled;
    Log::Warning("[FirebaseAuthService] credential 로그인 실패: {}", error.what());
    return AuthSignInResult::Failed;
}

// Takes the task by value, so the coroutine owns it while suspended.
Task<AuthSignInResult> OutcomeOf(Task<> signIn) {
    try {
        co_await signIn;
        co_return AuthSignInResult::Success;
    } catch (const std::exception& error) {
        co_return ClassifySignInException(error);
    }
}

// Decides whether an error proves that the session is over. A network failure, a cancellation or
// an exception from elsewhere proves nothing and gives `Indeterminate`. `Unknown` is for
// authentication codes that fit no case: `RequiresRecentLogin`, for one, falls to the default, is
// no cancellation, and so ends as `Unknown`.
AuthSessionInvalidationReason MapInvalidationReason(const std::exception& error) {
    using enum AuthSessionInvalidationReason;
    const auto code = ExtractAuthError(error);
    if (!code) {
        Log::Warning("[FirebaseAuthService] 세션 검증 중 비Firebase 예외: {}", error.what());
        return Indeterminate;
    }
    switch (*code) {
        case AuthErrorCode::UserDisabled: return AccountDisabled;
        case AuthErrorCode::UserNotFound: return AccountDeleted;
        case AuthErrorCode::InvalidUserToken:
        case AuthErrorCode::UserTokenExpired: return TokenInvalid;
        case AuthErrorCode::NetworkRequestFailed: return Indeterminate;
        default: return IsCancellation(error) ? Indeterminate : Unknown;
    }
}

}  // namespace

// The first Google or Apple entry decides and other entries are passed over: a list of some other
// ID, Apple, Google gives Apple.
AuthProviderType FirebaseAuthService::SignedInProvider() const {
    for (const std::string& id : User().ProviderIds) {
        if (id == AuthProviderIds::Google) return AuthProviderType::Google;
        if (id == AuthProviderIds::Apple) return AuthProviderType::Apple;
    }
    return AuthProviderType::None;
}

Task<bool> FirebaseAuthService::InitializeAsync() {
    try {
        _auth = &Ports::Get<IAuthentication>();
    } catch (const std::exception& error) {
        Log::Warning("[FirebaseAuthService] FirebaseAuth 초기화 실패: {}", error.what());
        // `_auth` is still null here, so later calls take their signed-out paths.
        co_return false;
    }
    _auth->OnStateChanged.Subscribe(this, &FirebaseAuthService::HandleStateChanged);
    co_return true;
}

Task<AuthSignInResult> FirebaseAuthService::SignInAsync(ProviderCredential credential) {
    // A missing client and an unsupported provider both end as an empty optional, so the one test
    // below covers both and never reaches a null `_auth`.
    const auto converted = _auth ? ConvertToFirebaseCredential(credential) : std::nullopt;
    return converted ? OutcomeOf(_auth->SignInAsync(*converted)) : TaskFromResult(AuthSignInResult::Failed);
}

Task<AuthSignInResult> FirebaseAuthService::SignInAnonymouslyAsync() {
    return _auth ? OutcomeOf(_auth->SignInAnonymouslyAsync()) : TaskFromResult(AuthSignInResult::Failed);
}

Task<AuthSignInResult> FirebaseAuthService::ReauthenticateAsync(ProviderCredential credential) {
    // Unlike a sign-in, this needs a current user; without one the result is `Failed`.
    const auto converted = IsSignedIn() ? ConvertToFirebaseCredential(credential) : std::nullopt;
    return converted ? OutcomeOf(_auth->ReauthenticateAsync(*converted)) : TaskFromResult(AuthSignInResult::Failed);
}

Task<AuthSessionInvalidationReason> FirebaseAuthService::ValidateSessionAsync() {
    try {
        // When signed out there is no session to check, so the result is `None` without a request.
        if (IsSignedIn()) co_await WithTimeout(_auth->ReloadAsync(), ReloadTimeout);
        co_return AuthSessionInvalidationReason::None;
    } catch (const TimeoutError&) {
        // A slow answer says nothing about the session, so it must not be reported as an ended
        // one.
        co_return AuthSessionInvalidationReason::Indeterminate;
    } catch (const std::exception& error) {
        co_return MapInvalidationReason(error);
    }
}

Task<std::optional<DateTime>> FirebaseAuthService::GetServerTimeUtcAsync(bool forceRefresh) {
    if (!IsSignedIn()) co_return std::nullopt;
    try {
        // The time is the token's issue time, not the present. Without a forced refresh the client
        // may hand back a cached token, and the result then lies as far in the past as that token
        // is old.
        const auto issuedAt = JwtIssuedAtReader::TryReadIssuedAtUtc(co_await _auth->GetIdTokenAsync(forceRefresh));
        if (!issuedAt) Log::Warning("[FirebaseAuthService] ID 토큰에서 iat를 읽지 못했습니다 — 서버시각 앵커 실패.");
        co_return issuedAt;
    } catch (const std::exception& error) {
        Log::Warning("[FirebaseAuthService] 서버시각 토큰 취득 실패: {}", error.what());
        co_return std::nullopt;
    }
}

Task<std::optional<std::string>> FirebaseAuthService::GetIdTokenAsync(bool forceRefresh) {
    if (!IsSignedIn()) co_return std::nullopt;
    try {
        co_return co_await _auth->GetIdTokenAsync(forceRefresh);
    } catch (const std::exception& error) {
        Log::Warning("[FirebaseAuthService] ID 토큰 취득 실패: {}", error.what());
        co_return std::nullopt;
    }
}

Task<AuthDeleteResult> FirebaseAuthService::DeleteAccountAsync() {
    if (!IsSignedIn()) co_return AuthDeleteResult::NotSignedIn;
    try {
        co_await _auth->DeleteUserAsync();
        co_return AuthDeleteResult::Success;
    } catch (const std::exception& error) {
        const auto code = ExtractAuthError(error);
        // Kept apart from `Failed`, because signing in afresh and deleting again can cure it.
        if (code == AuthErrorCode::RequiresRecentLogin) co_return AuthDeleteResult::RequiresRecentLogin;
        // Gone already, as when the answer to an earlier deletion was lost: what the player asked for is done.
        if (code == AuthErrorCode::UserNotFound) co_return AuthDeleteResult::Success;
        if (IsCancellation(error)) co_return AuthDeleteResult::Cancelled;
        Log::Warning("[FirebaseAuthService] 계정 삭제 실패: {}", error.what());
        co_return AuthDeleteResult::Failed;
    }
}

void FirebaseAuthService::SignOut() {
    if (_auth) _auth->SignOut();
}

}  // namespace qm
