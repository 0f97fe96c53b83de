#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/save/ISaveBackend.h"
#include "backend/save/LocalSaveSeams.h"
#include "core/Enum.h"
#include "core/Event.h"
#include "core/Handle.h"
#include "core/time/Clock.h"
#include "logic/account/SaveResolveLogic.h"

namespace qm {

/// Only `Manual`, something that the player did, may raise a conflict for a second time.
QM_ENUM(BackupTrigger, Manual, Critical, SessionStart, PreSignOut);
/// `NotOptedIn`: the save belongs to another account than the one signed in.
QM_ENUM(BackupResult, Success, SkippedNoChange, Conflict, Failed, NotSignedIn, NotOptedIn);
/// Who changed the server's copy.
QM_ENUM(ConflictKind, None, OtherDevice, CustomerService);
QM_ENUM(ConflictResolution, OverwriteWithLocal, Cancel);

/// Whether the server now holds all that this device does.
constexpr bool IsBackedUp(BackupResult result) {
    return result == BackupResult::Success || result == BackupResult::SkippedNoChange;
}

/// Keeps a signed-in player's save in step with its copy in the cloud, and publishes their profile, town and weekly
/// score. It knows the rest of the game only through its providers, none of which may be empty. See docs/cloud.md.
class RemoteSaveService final : public Shared {
public:
    static constexpr TimeSpan LeaderboardCacheTtl = TimeSpan::FromHours(3);
    static constexpr TimeSpan ForceRefreshThrottle = TimeSpan::FromMinutes(1);
    static constexpr TimeSpan RankUploadThrottle = TimeSpan::FromMinutes(1);
    static constexpr int LeaderboardLimit = 100;

    using FlagProvider = std::function<bool()>;
    using TextProvider = std::function<std::string()>;
    using NonFatalReporter = std::function<void(const std::exception&)>;

    /// Who is playing, and on what.
    struct Identity {
        FlagProvider IsSignedInProvider = [] { return false; };
        TextProvider UserIdProvider = [] { return ""; };
        TextProvider DeviceIdProvider = [] { return ""; };
        TextProvider DeviceNameProvider = [] { return ""; };
        /// False while the save belongs to another account.
        FlagProvider IsOwnershipEligibleProvider = [] { return true; };
    };

    Identity Player;
    std::function<DateTime()> UtcNowProvider = Clock::UtcNow;
    TextProvider LanguageProvider = [] { return ""; };
    FlagProvider IsBannedProvider = [] { return false; };
    std::function<int(const PlayerSaveData&)> FixedScoreProvider = [](const PlayerSaveData&) { return 0; };
    NonFatalReporter ReportNonFatalCallback = [](const std::exception&) {};

    /// A backup found that the server's copy is not the one this device last saw. Answer with `ResolveConflict`.
    Event<ConflictKind, const SaveMetaDto&> OnConflictDetected;
    /// The player must choose. Answer with `AcceptLocalAfterResolve` or `RestoreFromServerAsync`.
    Event<ResolveDecision, const SaveMetaDto&> OnResolveRequired;

    RemoteSaveService(std::shared_ptr<ISaveBackend> backend, std::shared_ptr<ISaveBookkeepingStore> bookkeeping,
                      std::shared_ptr<ILocalSaveAccess> localSave);

    Task<bool> InitializeAsync() { return _backend->InitializeAsync(); }
    /// Signing in is opting in.
    bool IsOptedIn() const { return Player.IsSignedInProvider(); }
    bool IsBanned() const { return IsBannedProvider(); }
    std::string CurrentUserId() const { return Player.UserIdProvider(); }

    // Backing up.

    /// One at a time, and none before the session is resolved.
    Task<BackupResult> RequestBackupAsync(BackupTrigger trigger);
    bool IsBusy() const { return _isBusy; }
    void ResolveConflict(ConflictResolution choice);
    Task<bool> DeleteAllServerDataAsync();

    // Settling which save holds. If the server cannot be asked these give `NoRemote` and leave the session unresolved.

    Task<ResolveDecision> ResolveAsync();
    /// After a sign-in: if the account has a backup the player chooses, whatever the stamps say.
    Task<ResolveDecision> ResolveExplicitOptInAsync();
    void AcceptLocalAfterResolve();
    /// Replaces the local save, or else leaves it as it was. It restarts nothing.
    Task<bool> RestoreFromServerAsync();
    bool HasResolvedThisSession() const { return _hasResolvedThisSession; }
    bool HasRestoredFromServerThisSession() const { return _hasRestoredFromServerThisSession; }
    /// The last restore was refused because a newer game wrote the backup.
    bool IsRestoreBlockedBySchema() const { return _isRestoreBlockedBySchema; }

    // The weekly ranking and visits. A failure gives none, or -1.

    Task<std::optional<Leaderboard>> GetLeaderboardAsync(bool forceRefresh);
    Task<std::optional<Leaderboard>> GetSeasonLeaderboardAsync(std::string seasonId);
    /// From 1; equal scores share a rank.
    Task<int> GetSeasonRankAsync(std::string seasonId);
    Task<int> GetMyRankAsync();
    Task<int> CountSeasonParticipantsAsync(std::string seasonId);
    Task<> EnterSeasonAsync();
    Task<> UploadRankScoreAsync(bool isThrottleBypassed);
    /// A town is fetched once a run.
    Task<std::optional<VisitDataDto>> GetVisitDataAsync(std::string targetUid);

private:
    // RemoteSaveService.cpp
    std::optional<BackupResult> RefuseBackup(BackupTrigger trigger) const;
    Task<BackupResult> BackUpAsync(std::string uid);
    ConflictKind FindConflict(const SaveMetaDto& serverMeta) const;
    SaveDomainFlags TakeDomainsToUpload(PlayerSaveData& save, const std::optional<SaveMetaDto>& serverMeta) const;
    Task<> PublishProfileAsync(std::string uid);
    void AdoptServerStamps(const SaveMetaDto& serverMeta);
    void FlagAllDomains();

    // RemoteSaveService.Resolve.cpp
    /// Whether the server answered.
    Task<bool> RefreshLastReadMetaAsync();
    ResolveDecision Decide() const;
    /// The server holds this very save, sent from this device by a backup whose answer never came, as when the game
    /// was killed on the way: it is the copy this device last saw, whatever the bookkeeping says.
    bool IsUnrecordedOwnUpload(const SaveMetaDto& server, const PlayerSaveData* save) const;
    /// The server holds a later state of the stored save, sent from this device by a backup whose answer was never
    /// recorded, the save's stamp having reached the disk no more than the answer: only the server's copy moved on.
    bool IsUnrecordedLaterOwnUpload(const SaveMetaDto& server, const PlayerSaveData* save) const;
    void AskPlayer();
    void CompleteResolve();
    bool VerifyRestore(const SaveDocuments& domains, const SaveDocuments& localSnapshot);
    void RollbackLocalToSnapshot(const SaveDocuments& localSnapshot);

    // RemoteSaveService.Ranking.cpp
    /// Gives the week whose score is still open, if there is one.
    static std::string StampSnapshotsAndResolveOpenSeason(PlayerSaveData& save, int fixedScore, DateTime utcNow);
    int ComputeMySeasonScore(std::string_view seasonId) const;

    std::shared_ptr<ISaveBackend> _backend;
    std::shared_ptr<ISaveBookkeepingStore> _bookkeeping;
    std::shared_ptr<ILocalSaveAccess> _localSave;

    bool _isBusy = false;
    bool _hasResolvedThisSession = false;
    bool _hasRestoredFromServerThisSession = false;
    bool _isRestoreBlockedBySchema = false;
    bool _isConflictPopupSuppressed = false;
    /// The save's flags cover every change since the last upload only if that was made from the same loaded document.
    bool _areDirtyFlagsComplete = false;
    /// The stamps of this run's uploads that heard no answer: any of them may stand on the server as this device's own.
    std::vector<std::string> _unheardUploadSavedAts;
    bool _isProfileUnpublished = false;
    std::optional<SaveMetaDto> _lastReadMeta;

    DateTime _lastForceRefreshAt;
    DateTime _lastRankUploadAt;
    std::map<std::string, VisitDataDto> _visitCacheByUid;
};

}  // namespace qm
