/*
 * Values live in three layers: defaults, fetched and active. FetchAsync fills the fetched layer
 * from Server, ActivateAsync copies it to the active one, and GetString reads active before
 * defaults, so a fetch changes nothing for readers until it is activated. Defaults are not stored
 * and must be set again each run.
 */
#include "platform/desktop/DesktopRemoteConfig.h"

#include "core/time/Clock.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"
#include "platform/localcloud/LocalCloudApp.h"

namespace qm {
namespace {

constexpr std::string_view FileName = "remote-config";

}  // namespace

QM_DESKTOP_PORT(IRemoteConfig, DesktopRemoteConfig);

DesktopRemoteConfig::DesktopRemoteConfig() : Server(LocalCloudApp::FetchRemoteValuesAsync) {
    const Json stored = DeviceFile::Load(FileName);
    _fetched = stored["fetched"].Members();
    _active = stored["active"].Members();
    _info.FetchTime = DateTime::TryParseUtc(stored["fetchTime"].StringOr()).value_or(DateTime::MinValue());
}

DesktopRemoteConfig& DesktopRemoteConfig::Current() {
    return Ports::GetAs<IRemoteConfig, DesktopRemoteConfig>();
}

Task<> DesktopRemoteConfig::SetDefaultsAsync(JsonObject defaults) {
    _defaults = std::move(defaults);
    return {};
}

Task<> DesktopRemoteConfig::FetchAsync(TimeSpan cacheExpiration) {
    const TimeSpan age = Clock::UtcNow() - _info.FetchTime;
    // A negative age means the clock was set back, so the cache is not relied on. With an
    // expiration of 12 hours, an age of 3 keeps the cache and an age of 12 fetches.
    if (age < TimeSpan::Zero() || age >= cacheExpiration) {
        // Set ahead of the work, so that being offline or an exception from Server leaves Failure
        // standing.
        _info.LastFetchStatus = FetchStatus::Failure;
        if (!Ports::Get<IDevice>().IsOnline()) co_return;
        _fetched = co_await Server();
        _info.FetchTime = Clock::UtcNow();
        Store();
    }
    _info.LastFetchStatus = FetchStatus::Success;
}

Task<bool> DesktopRemoteConfig::ActivateAsync() {
    const bool isNew = _active != _fetched;
    if (isNew) {
        _active = _fetched;
        Store();
    }
    return TaskFromResult(isNew);
}

std::string DesktopRemoteConfig::GetString(std::string_view key) const {
    const Json value = _active.GetOr(key, _defaults.GetOr(key, ""));
    // Strings are returned bare and other values as JSON text, so the number 5 gives "5". A key in
    // neither layer gives an empty string.
    return value.IsString() ? value.AsString() : value.Dump();
}

void DesktopRemoteConfig::Store() const {
    DeviceFile::Store(
        FileName, Json::Object({{"fetchTime", _info.FetchTime.ToIso()}, {"fetched", _fetched}, {"active", _active}}));
}

}  // namespace qm
