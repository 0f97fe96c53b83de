#pragma once

#include "backend/documents/database/FirestoreBackend.h"
#include "backend/services/IPushTokenBackend.h"

namespace qm {

/// Keeps a player's tokens in one document. Of two devices that register at the same moment, the later write wins.
class FirestorePushTokenBackend final : public IPushTokenBackend, public FirestoreBackend {
public:
    explicit FirestorePushTokenBackend(std::string databaseId = "")
        : FirestoreBackend("FirestorePushTokenBackend", std::move(databaseId)) {}

    Task<bool> InitializeAsync() override { return TaskFromResult(TryInitialize()); }
    Task<bool> RegisterTokenAsync(std::string uid, std::string token, std::string platform, DateTime utcNow) override;
};

}  // namespace qm
