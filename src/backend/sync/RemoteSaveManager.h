#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/sync/RemoteSaveService.h"
#include "core/Event.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

/// The game's way to the save sync. The first configuration makes the one `RemoteSaveService`, which describes each
/// operation; until then they all answer as if the server could not be reached.
class RemoteSaveManager final : public MonoSingleton<RemoteSaveManager> {
public:
    Event<ConflictKind, const SaveMetaDto&> OnConflictDetected;
    Event<ResolveDecision, const SaveMetaDto&> OnResolveRequired;

    /// Told of a backup that could not be downloaded or restored.
    static void SetReportNonFatalCallback(RemoteSaveService::NonFatalReporter callback);
    static void ReportNonFatal(const std::exception& error);

    void ConfigureIdentity(RemoteSaveService::Identity identity);
    // An empty provider changes nothing.
    void ConfigureLanguageProvider(RemoteSaveService::TextProvider languageProvider);
    void ConfigureTimeProvider(std::function<DateTime()> serverUtcNowProvider);
    void ConfigureBanState(RemoteSaveService::FlagProvider isBannedProvider);
    /// A failure is tried again by the next call.
    Task<bool> InitializeAsync();

    RemoteSaveService* Service() const { return _service.get(); }
    bool IsOptedIn() const { return _service && _service->IsOptedIn(); }
    bool IsBusy() const { return _service && _service->IsBusy(); }
    bool HasResolvedThisSession() const { return _service && _service->HasResolvedThisSession(); }
    bool IsRestoreBlockedBySchema() const { return _service && _service->IsRestoreBlockedBySchema(); }

    Task<BackupResult> RequestBackupAsync(BackupTrigger trigger);
    Task<ResolveDecision> ResolveAsync();
    Task<ResolveDecision> ResolveExplicitOptInAsync();
    Task<bool> RestoreFromServerAsync();
    void AcceptLocalAfterResolve();
    void ResolveConflict(ConflictResolution choice);
    Task<bool> DeleteAllServerDataAsync();

    Task<std::optional<Leaderboard>> GetLeaderboardAsync(bool forceRefresh);
    Task<std::optional<Leaderboard>> GetSeasonLeaderboardAsync(std::string seasonId);
    Task<int> GetMyRankAsync();
    Task<int> GetSeasonRankAsync(std::string seasonId);
    Task<int> CountSeasonParticipantsAsync(std::string seasonId);
    Task<> EnterSeasonAsync();
    Task<> UploadRankScoreAsync();
    Task<std::optional<VisitDataDto>> GetVisitDataAsync(std::string targetUid);

private:
    RemoteSaveService& EnsureServiceCreated();

    std::shared_ptr<RemoteSaveService> _service;
    bool _isInitialized = false;
};

}  // namespace qm
