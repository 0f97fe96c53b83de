/*
 * Plays the save server for any number of players, with three maps by uid for meta, domain
 * documents and public profiles. The async methods answer as a client would see it, including
 * forced failures. SetServerState, GetServerMeta and HasAnyDataFor reach the same maps past
 * ForceFailure, so a test can prepare and inspect them while calls fail.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "backend/fake/FakeBackend.h"
#include "backend/save/ISaveBackend.h"

namespace qm {

/// Backups and public profiles in memory.
class FakeSaveBackend final : public FakeBackend, public ISaveBackend {
public:
    // Failed calls count too.
    int UploadSaveCallCount = 0;
    int ReadLeaderboardCallCount = 0;

    /// As if another device had uploaded it.
    void SetServerState(const std::string& uid, std::optional<SaveMetaDto> meta, const SaveDocuments& domains);
    std::optional<SaveMetaDto> GetServerMeta(const std::string& uid) const;
    // A public profile alone is enough for true.
    bool HasAnyDataFor(const std::string& uid) const;

    Task<bool> InitializeAsync() override { return TaskFromResult(!ForceFailure); }
    Task<SaveMetaRead> ReadMetaAsync(std::string uid) override;
    Task<SaveDocuments> DownloadSaveAsync(std::string uid) override;
    Task<bool> UploadSaveAsync(std::string uid, SaveDocuments domains, SaveMetaDto meta) override;
    Task<bool> UploadPublicProfileAsync(std::string uid, PublicProfileDto profile) override;
    Task<bool> UploadSeasonScoreAsync(std::string uid, PublicSeasonEntryDto seasonEntry) override;
    /// A limit below 1 is none.
    Task<std::optional<Leaderboard>> ReadLeaderboardAsync(std::string seasonId, int limit) override;
    Task<int> CountRankAboveAsync(std::string seasonId, int myScore) override;
    Task<std::optional<VisitDataDto>> ReadVisitDataAsync(std::string uid) override;
    Task<bool> DeleteAllAsync(std::string uid) override;

private:
    // Guards the meta read, the uploads and the deletion. The other reads test ForceFailure
    // themselves.
    bool Refuses(const std::string& uid) const { return ForceFailure || uid.empty(); }
    // Unsorted rows of the players with an entry for the season, built anew on each call.
    Leaderboard RowsOf(const std::string& seasonId) const;

    std::map<std::string, SaveMetaDto> _metaByUid;
    // By uid, then by domain, so a domain has at most one document and downloads come in enum
    // order.
    std::map<std::string, std::map<SaveDomain, SaveDomainDocumentDto>> _domainsByUid;
    // Filled by its own uploads, so a player can have a profile without a backup and the reverse.
    std::map<std::string, PublicProfileDto> _profileByUid;
};

}  // namespace qm
