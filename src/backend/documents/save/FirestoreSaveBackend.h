#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "backend/documents/database/FirestoreBackend.h"
#include "backend/save/ISaveBackend.h"

namespace qm {

/// Keeps a backup as one document for each domain, with the town's objects and the cats in pages below theirs.
class FirestoreSaveBackend final : public FirestoreBackend, public ISaveBackend {
public:
    static constexpr int ShardPageSize = 400;
    /// A batch is committed once it holds this many writes, but never in the middle of a domain.
    static constexpr int MaxBatchOps = 450;

    /// Told of a backup that could not be downloaded. The save sync hands it the crash reporter's.
    std::function<void(const std::exception&)> ReportNonFatalCallback = [](const std::exception&) {};

    /// `maxBatchOps` is for tests, which want a backup of several commits without a giant town.
    explicit FirestoreSaveBackend(std::string databaseId = "", int maxBatchOps = MaxBatchOps)
        : FirestoreBackend("FirestoreSaveBackend", std::move(databaseId)), _maxBatchOps(maxBatchOps) {}

    Task<bool> InitializeAsync() override { return TaskFromResult(TryInitialize()); }
    Task<SaveMetaRead> ReadMetaAsync(std::string uid) override;
    Task<SaveDocuments> DownloadSaveAsync(std::string uid) override;
    Task<bool> UploadSaveAsync(std::string uid, SaveDocuments domains, SaveMetaDto meta) override;
    Task<bool> UploadPublicProfileAsync(std::string uid, PublicProfileDto profile) override;
    Task<bool> UploadSeasonScoreAsync(std::string uid, PublicSeasonEntryDto seasonEntry) override;
    Task<std::optional<Leaderboard>> ReadLeaderboardAsync(std::string seasonId, int limit) override;
    Task<int> CountRankAboveAsync(std::string seasonId, int myScore) override;
    Task<std::optional<VisitDataDto>> ReadVisitDataAsync(std::string uid) override;
    Task<bool> DeleteAllAsync(std::string uid) override;

private:
    /// Whether `upload` went through. A refusal is announced as one of `deniedContext`.
    Task<bool> Succeeds(Task<> upload, const char* logContext, const char* deniedContext);

    Task<> WriteSaveAsync(std::string uid, SaveDocuments domains, SaveMetaDto meta);
    Task<> WriteProfileAsync(std::string uid, PublicProfileDto profile);
    Task<> WriteSeasonAsync(std::string uid, PublicSeasonEntryDto entry);
    Task<bool> DeleteStaleShardsAsync(DocumentPath pages, int keepPageCount);
    Task<bool> DeleteDocumentsAsync(std::string uid);

    Task<SaveMetaRead> FetchMetaAsync(std::string uid);
    Task<SaveDomainDocumentDto> JoinDomainAsync(Document document, SaveDomain domain);
    /// The items of all pages. Throws when the pages are not those of one whole upload of a town's list.
    Task<Json> ReadShardsAsync(DocumentPath pages, SaveDomain domain, int declaredShardCount);
    Task<std::optional<Leaderboard>> FetchLeaderboardAsync(std::string seasonId, int limit);
    Task<int> CountAboveAsync(std::string seasonId, int score);
    Task<std::optional<VisitDataDto>> FetchVisitAsync(std::string uid);

    int _maxBatchOps;
};

}  // namespace qm
