/*
 * Takes the messaging token to two places: the backend, under the signed-in user's id, and the
 * topic of the current language. A token comes from the fetch at boot or from the service's event,
 * and the sign-in may come before or after it, so both trigger the upload, which returns quietly
 * until token and user are there. Remembered keys, one in the process state and one in the
 * preferences, keep finished work from being repeated.
 */
#include "app/notifications/PushNotificationManager.h"

#include "app/notifications/LocalNotificationManager.h"
#include "backend/services/BackendProviders.h"
#include "backend/services/IPushTokenBackend.h"
#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/Preferences.h"
#include "logic/account/AuthSession.h"
#include "logic/time/ServerTimeProvider.h"
#include "platform/Ports.h"
#include "platform/cloud/PushMessaging.h"
#include "ui/text/LanguageCodeUtil.h"

namespace qm::PushNotificationManager {
namespace {

constexpr const char* PlatformName = "android";

struct PushState {
    Handle<IAuthSession> Auth;
    std::string LatestToken;
    /// The user and the token of the last upload that succeeded.
    std::string UploadedIdentityKey;
};

ProcessState<PushState> state;

IPushMessaging& Messaging() {
    return Ports::Get<IPushMessaging>();
}

Task<> TryUploadTokenAsync() {
    // Copied before the first await, because the state may change during the wait. The key noted
    // at the end then describes what was really sent.
    const std::string token = state->LatestToken;
    const std::string userId = state->Auth && state->Auth->IsSignedIn() ? state->Auth->UserId() : "";
    const std::string identityKey = userId + "\n" + token;
    // User u1 with token t1 gives the two-line key u1, t1; another user or a new token gives a
    // different key and so a new upload.
    if (token.empty() || userId.empty() || identityKey == state->UploadedIdentityKey) co_return;

    IPushTokenBackend& backend = PushTokenBackendProvider::Instance();
    if (!co_await backend.InitializeAsync()) co_return;
    if (co_await backend.RegisterTokenAsync(userId, token, PlatformName, ServerTimeProvider::UtcNow())) {
        // Set only on success, so a failed upload does not block the next attempt.
        state->UploadedIdentityKey = identityKey;
    }
}

// The token is taken by value: the task is not awaited and may outlive the reference that
// HandleNewToken was given.
Task<> EnsureTopicSubscriptionAsync(std::string token) {
    const std::string topic = fmt::format("{}{}", GlobalTopicPrefix, LanguageCodeUtil::CurrentCode());
    const std::string wanted = token + "\n" + topic;
    const std::string stored = Preferences::GetString(SubscribedTopicStateKey);
    // The preferences outlast the process, so an unchanged token and language cost no call at the
    // next start.
    if (stored == wanted) co_return;

    try {
        // What another token subscribed to is not this one's to leave.
        const auto parts = Split(stored, '\n');
        // If the stored lines are t1 and one topic, and t1 now wants another, the old topic is
        // left before the new one is joined. A stored value without exactly two parts is ignored.
        if (parts.size() == 2 && parts[0] == token) co_await Messaging().UnsubscribeAsync(std::string(parts[1]));
        co_await Messaging().SubscribeAsync(topic);
        // Written after both calls, so that a throw in either keeps the old entry and the next
        // token runs the whole change again.
        Preferences::SetString(SubscribedTopicStateKey, wanted);
    } catch (const std::exception& error) {
        Log::Warning("[PushNotificationManager] 토픽 구독 실패({}): {}", topic, error.what());
    }
}

void HandleNewToken(const std::string& token) {
    if (token.empty()) return;
    // Stored before the upload starts, because TryUploadTokenAsync reads the token from the state.
    state->LatestToken = token;
    TryUploadTokenAsync().Forget();
    EnsureTopicSubscriptionAsync(token).Forget();
}

void HandleMessageReceived(const PushMessage& message) {
    Log::Info("[PushNotificationManager] 포그라운드 푸시 수신: {}", message.MessageId);
}

Task<> FetchTokenAsync() {
    try {
        HandleNewToken(co_await Messaging().GetTokenAsync());
    } catch (const std::exception& error) {
        Log::Warning("[PushNotificationManager] FCM 토큰 조회 실패: {}", error.what());
    }
}

}  // namespace

void Wire(Handle<IAuthSession> authManager) {
    if (!authManager) return Log::Warning("[PushNotificationManager] AuthManager가 없어 푸시 토큰 배선을 건너뜁니다.");
    // The former session is let go first; wiring again would otherwise leave its sign-ins, or a
    // second subscription to the same session, starting uploads.
    if (state->Auth) state->Auth->OnSignInCompleted.Unsubscribe(TryUploadTokenAsync);
    authManager->OnSignInCompleted.Subscribe(TryUploadTokenAsync);
    state->Auth = authManager;
}

void Initialize() {
    try {
        Messaging().EnableTokenRegistration();
        // Subscribed before the fetch below, so a token announced in the meantime is handled too.
        Messaging().OnTokenReceived.Subscribe(HandleNewToken);
        Messaging().OnMessageReceived.Subscribe(HandleMessageReceived);
    } catch (const std::exception& error) {
        return Log::Warning("[PushNotificationManager] FCM SDK 활성 실패 — 이번 세션은 푸시 없이 진행합니다: {}",
                            error.what());
    }
    if (LocalNotificationManager::HasInstance()) {
        LocalNotificationManager::Instance()->EnsureRemoteNotificationChannelRegistered();
    }
    // Not awaited, so the boot does not wait for the token; a failure is logged inside the task.
    FetchTokenAsync().Forget();
}

}  // namespace qm::PushNotificationManager
