/*
 * Keeps one push token for the device, in a file here and as a document in the cloud that lists
 * its topics. Subscribing goes through GetTokenAsync, which registers the token first if need be.
 */
#include "platform/localcloud/LocalPushMessaging.h"

#include "core/Encoding.h"
#include "core/Random.h"
#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"
#include "platform/localcloud/CloudLink.h"

namespace qm {
namespace {

constexpr std::string_view FileName = "push";
constexpr int TokenBytes = 24;

// Set writes the whole document, so it is read, edited and written in one Transact to keep the
// other topics. An edit that does nothing still creates the document.
Task<> EditDeviceAsync(const char* operation, const std::string& token, std::function<void(Json& topics)> edit) {
    const auto work = [path = LocalPushMessaging::DevicePath(token), edit = std::move(edit)](LocalCloud& cloud) {
        cloud.Transact([&] {
            Json topics = cloud.Documents().FieldsOf(path).Members();
            edit(topics);
            cloud.Documents().Set(path, std::move(topics));
        });
    };
    return CloudLink::Current().Send({CloudCallKind::Push, operation}, IoError("The server cannot be reached."), work);
}

}  // namespace

QM_DESKTOP_PORT(IPushMessaging, LocalPushMessaging);

LocalPushMessaging::LocalPushMessaging() : _token(DeviceFile::Load(FileName)["token"].StringOr()) {
    // The file is written only after the cloud has taken the token, so a usable token in it counts
    // as registered. Otherwise a new one of 48 hex digits is made.
    _isRegistered = DocumentPath::IsValidName(_token);
    if (!_isRegistered) _token = ToHex(SecureRandomBytes(TokenBytes));
}

void LocalPushMessaging::EnableTokenRegistration() {
    RegisterQuietlyAsync().Forget();
}

Task<std::string> LocalPushMessaging::GetTokenAsync() {
    if (!_isRegistered) co_await EditDeviceAsync("register", _token, [](Json&) {});
    // Calls that overlap may each register the same token; the first to get here stores and
    // announces it.
    if (!std::exchange(_isRegistered, true)) {
        DeviceFile::Store(FileName, Json::Object({{"token", _token}}));
        OnTokenReceived.Raise(_token);
    }
    co_return _token;
}

Task<> LocalPushMessaging::RegisterQuietlyAsync() {
    try {
        co_await GetTokenAsync();
    } catch (const IoError&) {
        // Whoever next asks for the token tries again.
    }
}

Task<> LocalPushMessaging::SetSubscribedAsync(std::string topic, bool isSubscribed) {
    co_await EditDeviceAsync("topic", co_await GetTokenAsync(), [topic, isSubscribed](Json& topics) {
        topics.Remove(topic);
        if (isSubscribed) topics.Set(topic, true);
    });
}

}  // namespace qm
