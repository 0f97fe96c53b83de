#pragma once

#include <vector>

#include "backend/fake/FakeBackend.h"
#include "backend/services/IPushTokenBackend.h"
#include "core/OrderedMap.h"

namespace qm {

/// Push tokens in memory. As on the server, players register only their own.
class FakePushTokenBackend final : public IPushTokenBackend, public FakeBackend {
public:
    int RegisterTokenCallCount = 0;

    std::vector<PushTokenEntryDto> GetTokens(const std::string& uid) const { return _tokensByUid.GetOr(uid, {}); }

    Task<bool> InitializeAsync() override { return TaskFromResult(!ForceFailure); }
    Task<bool> RegisterTokenAsync(std::string uid, std::string token, std::string platform, DateTime utcNow) override;

private:
    OrderedMap<std::string, std::vector<PushTokenEntryDto>> _tokensByUid;
};

}  // namespace qm
