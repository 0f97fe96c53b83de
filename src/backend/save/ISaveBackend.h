#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/PublicRecords.h"
#include "backend/save/SaveRecords.h"
#include "core/async/Task.h"

namespace qm {

using Leaderboard = std::vector<LeaderboardEntryDto>;

/// Where backups and what is public of a player are kept. No call fails with an error: it gives false, none or -1.
class ISaveBackend {
public:
    virtual ~ISaveBackend() = default;

    virtual Task<bool> InitializeAsync() = 0;

    virtual Task<SaveMetaRead> ReadMetaAsync(std::string uid) = 0;
    /// The whole backup, or nothing at all.
    virtual Task<SaveDocuments> DownloadSaveAsync(std::string uid) = 0;
    /// The domains that are not given stay as they are.
    virtual Task<bool> UploadSaveAsync(std::string uid, SaveDocuments domains, SaveMetaDto meta) = 0;

    virtual Task<bool> UploadPublicProfileAsync(std::string uid, PublicProfileDto profile) = 0;
    virtual Task<bool> UploadSeasonScoreAsync(std::string uid, PublicSeasonEntryDto seasonEntry) = 0;
    /// The best first.
    virtual Task<std::optional<Leaderboard>> ReadLeaderboardAsync(std::string seasonId, int limit) = 0;
    virtual Task<int> CountRankAboveAsync(std::string seasonId, int myScore) = 0;
    virtual Task<std::optional<VisitDataDto>> ReadVisitDataAsync(std::string uid) = 0;

    /// Removes the backup and the public documents.
    virtual Task<bool> DeleteAllAsync(std::string uid) = 0;
};

}  // namespace qm
