#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/save/LocalSaveSeams.h"
#include "data/savedata/PlayerSaveData.h"

// A device's side of the save sync without the preferences, so that a test can have several devices.
namespace qm {

class InMemoryBookkeepingStore final : public ISaveBookkeepingStore {
public:
    std::string LastSeenServerSavedAt() const override { return _lastSeenServerSavedAt; }
    void SetLastSeenServerSavedAt(std::string value) override { _lastSeenServerSavedAt = std::move(value); }
    std::string LastSeenCsRevision() const override { return _lastSeenCsRevision; }
    void SetLastSeenCsRevision(std::string value) override { _lastSeenCsRevision = std::move(value); }
    std::string LastSyncPointAt() const override { return _lastSyncPointAt; }
    void SetLastSyncPointAt(std::string value) override { _lastSyncPointAt = std::move(value); }
    std::string LeaderboardCache() const override { return _leaderboardCache; }
    void SetLeaderboardCache(std::string value) override { _leaderboardCache = std::move(value); }
    bool OptInResolvePending() const override { return _optInResolvePending; }
    void SetOptInResolvePending(bool value) override { _optInResolvePending = value; }
    void ClearAll() override { *this = {}; }

private:
    std::string _lastSeenServerSavedAt;
    std::string _lastSeenCsRevision;
    std::string _lastSyncPointAt;
    std::string _leaderboardCache;
    bool _optInResolvePending = false;
};

/// Starts with a new save.
class InMemoryLocalSaveAccess final : public ILocalSaveAccess {
public:
    int ResetForRestartCallCount = 0;
    std::vector<std::string> KeptUnreadable;

    PlayerSaveData* PlayerData() const override { return _playerData.get(); }
    std::string LoadedSavedAt() const override { return _loadedSavedAt; }
    std::string LoadRawJson() const override { return _rawJson; }
    void OverwriteRawJson(std::string json) override { _rawJson = std::move(json); }
    void KeepUnreadableRawJson(std::string json) override { KeptUnreadable.push_back(std::move(json)); }
    /// Throws for a text that is no save, and then keeps the one it has.
    void ResetForRestart() override;

private:
    std::string _rawJson;
    std::string _loadedSavedAt;
    std::unique_ptr<PlayerSaveData> _playerData = std::make_unique<PlayerSaveData>();
};

namespace SaveJsonFieldShuffle {

/// The same document with each "$type" last in its object, as a database that orders members its own way may give it.
std::string MoveTypeMetadataLast(std::string_view json);

}  // namespace SaveJsonFieldShuffle
}  // namespace qm
