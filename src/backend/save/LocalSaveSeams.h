#pragma once

#include <string>

// All that the save sync touches on this device.
namespace qm {

class PlayerSaveData;

/// What the sync remembers of the server's copy from one launch to the next. A text that was never set is empty.
class ISaveBookkeepingStore {
public:
    virtual ~ISaveBookkeepingStore() = default;

    virtual std::string LastSeenServerSavedAt() const = 0;
    virtual void SetLastSeenServerSavedAt(std::string value) = 0;
    virtual std::string LastSeenCsRevision() const = 0;
    virtual void SetLastSeenCsRevision(std::string value) = 0;
    /// The stamp of the save as this device last agreed with the server: as its last backup sent it, or its last
    /// restore took it. A save stamped later has changed since. Older games kept the time instead, which compares
    /// alike.
    virtual std::string LastSyncPointAt() const = 0;
    virtual void SetLastSyncPointAt(std::string value) = 0;
    virtual std::string LeaderboardCache() const = 0;
    virtual void SetLeaderboardCache(std::string value) = 0;
    /// The player has signed in and not yet chosen between the two saves.
    virtual bool OptInResolvePending() const = 0;
    virtual void SetOptInResolvePending(bool value) = 0;

    virtual void ClearAll() = 0;
};

class ILocalSaveAccess {
public:
    virtual ~ILocalSaveAccess() = default;

    /// Null before the save is loaded. A restore replaces it, so ask again after every wait.
    virtual PlayerSaveData* PlayerData() const = 0;
    /// The save's stamp as it was last read, before anything that this run changed was written over it.
    virtual std::string LoadedSavedAt() const = 0;
    virtual std::string LoadRawJson() const = 0;
    virtual void OverwriteRawJson(std::string json) = 0;
    /// Keeps a text that the game could not read whole, for support.
    virtual void KeepUnreadableRawJson(std::string json) = 0;
    /// Loads the save again from the stored text.
    virtual void ResetForRestart() = 0;
};

}  // namespace qm
