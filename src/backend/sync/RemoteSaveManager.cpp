/*
 * Passes the game's sync requests on to one service, built on demand from a Firestore backend, the
 * stored bookkeeping and the save controller. The configuration calls and InitializeAsync create
 * that service, while the operations only look for it and give a fixed answer when there is none,
 * so configuration has to come first. Events travel the other way: the service raises them and the
 * manager raises them again as its own.
 */
#include "backend/sync/RemoteSaveManager.h"

#include "backend/documents/save/FirestoreSaveBackend.h"
#include "core/ProcessState.h"
#include "data/savedata/RemoteSaveBookkeeping.h"
#include "data/savedata/SaveDataController.h"
#include "logic/rank/TownScoreLogic.h"

namespace qm {
namespace {

namespace Stored = RemoteSaveBookkeeping;

// Holds nothing of its own: each call goes straight to the stored bookkeeping, so the service sees
// what was written last and no copy can fall behind.
class PreferenceBookkeepingStore final : public ISaveBookkeepingStore {
    std::string LastSeenServerSavedAt() const override { return Stored::LastSeenServerSavedAt(); }
    void SetLastSeenServerSavedAt(std::string value) override { Stored::SetLastSeenServerSavedAt(std::move(value)); }
    std::string LastSeenCsRevision() const override { return Stored::LastSeenCsRevision(); }
    void SetLastSeenCsRevision(std::string value) override { Stored::SetLastSeenCsRevision(std::move(value)); }
    // Separate from the last seen server stamp. Accepting the server's stamps moves that one
    // alone, while this one is set by a finished backup or restore and tells whether the local
    // save has changed since.
    std::string LastSyncPointAt() const override { return Stored::LastSyncPointAt(); }
    void SetLastSyncPointAt(std::string value) override { Stored::SetLastSyncPointAt(std::move(value)); }
    std::string LeaderboardCache() const override { return Stored::LeaderboardCache(); }
    void SetLeaderboardCache(std::string value) override { Stored::SetLeaderboardCache(std::move(value)); }
    bool OptInResolvePending() const override { return Stored::OptInResolvePending(); }
    void SetOptInResolvePending(bool value) override { Stored::SetOptInResolvePending(value); }
    void ClearAll() override { Stored::ClearAll(); }
};

// Looks up the save or the controller at each call and keeps no pointer, so a save that is
// replaced later is found without wiring this again.
class SaveDataControllerAccess final : public ILocalSaveAccess {
    PlayerSaveData* PlayerData() const override { return FindCurrentSave(); }
    std::string LoadedSavedAt() const override {
        const SaveDataController* controller = SaveDataController::Find();
        return controller ? controller->LoadedSavedAt() : "";
    }
    // The raw JSON calls use static functions and so need no live controller, unlike the loaded
    // stamp above and the reset below.
    std::string LoadRawJson() const override { return SaveDataController::LoadRawJsonFromDisk(); }
    void OverwriteRawJson(std::string json) override { SaveDataController::OverwriteRawJsonOnDisk(std::move(json)); }
    void KeepUnreadableRawJson(std::string json) override { SaveDataController::KeepUnreadableRawJson(json); }
    void ResetForRestart() override {
        if (SaveDataController* controller = SaveDataController::Find()) controller->ResetForRestart();
    }
};

ProcessState<RemoteSaveService::NonFatalReporter> reportNonFatal;

}  // namespace

QM_COMPONENT(RemoteSaveManager);

void RemoteSaveManager::SetReportNonFatalCallback(RemoteSaveService::NonFatalReporter callback) {
    *reportNonFatal = std::move(callback);
}

void RemoteSaveManager::ReportNonFatal(const std::exception& error) {
    if (*reportNonFatal) (*reportNonFatal)(error);
}

void RemoteSaveManager::ConfigureIdentity(RemoteSaveService::Identity identity) {
    EnsureServiceCreated().Player = std::move(identity);
}

// The service calls this provider without testing it, so an empty one must not replace what it
// has. An empty one does not create the service either.
void RemoteSaveManager::ConfigureLanguageProvider(RemoteSaveService::TextProvider languageProvider) {
    if (languageProvider) EnsureServiceCreated().LanguageProvider = std::move(languageProvider);
}

void RemoteSaveManager::ConfigureTimeProvider(std::function<DateTime()> serverUtcNowProvider) {
    if (serverUtcNowProvider) EnsureServiceCreated().UtcNowProvider = std::move(serverUtcNowProvider);
}

void RemoteSaveManager::ConfigureBanState(RemoteSaveService::FlagProvider isBannedProvider) {
    if (isBannedProvider) EnsureServiceCreated().IsBannedProvider = std::move(isBannedProvider);
}

// Works without earlier configuration, since it creates the service itself. After one success the
// service is not asked again.
Task<bool> RemoteSaveManager::InitializeAsync() {
    if (!_isInitialized) _isInitialized = co_await EnsureServiceCreated().InitializeAsync();
    co_return _isInitialized;
}

Task<BackupResult> RemoteSaveManager::RequestBackupAsync(BackupTrigger trigger) {
    return _service ? _service->RequestBackupAsync(trigger) : TaskFromResult(BackupResult::Failed);
}

Task<ResolveDecision> RemoteSaveManager::ResolveAsync() {
    return _service ? _service->ResolveAsync() : TaskFromResult(ResolveDecision::NoRemote);
}

Task<ResolveDecision> RemoteSaveManager::ResolveExplicitOptInAsync() {
    return _service ? _service->ResolveExplicitOptInAsync() : TaskFromResult(ResolveDecision::NoRemote);
}

Task<bool> RemoteSaveManager::RestoreFromServerAsync() {
    return _service ? _service->RestoreFromServerAsync() : TaskFromResult(false);
}

void RemoteSaveManager::AcceptLocalAfterResolve() {
    if (_service) _service->AcceptLocalAfterResolve();
}

void RemoteSaveManager::ResolveConflict(ConflictResolution choice) {
    if (_service) _service->ResolveConflict(choice);
}

Task<bool> RemoteSaveManager::DeleteAllServerDataAsync() {
    return _service ? _service->DeleteAllServerDataAsync() : TaskFromResult(false);
}

Task<std::optional<Leaderboard>> RemoteSaveManager::GetLeaderboardAsync(bool forceRefresh) {
    return _service ? _service->GetLeaderboardAsync(forceRefresh) : TaskFromResult(std::optional<Leaderboard>());
}

Task<std::optional<Leaderboard>> RemoteSaveManager::GetSeasonLeaderboardAsync(std::string seasonId) {
    return _service ? _service->GetSeasonLeaderboardAsync(std::move(seasonId))
                    : TaskFromResult(std::optional(Leaderboard()));
}

// -1 cannot be mistaken for a rank, since the service counts ranks from 1.
Task<int> RemoteSaveManager::GetMyRankAsync() {
    return _service ? _service->GetMyRankAsync() : TaskFromResult(-1);
}

Task<int> RemoteSaveManager::GetSeasonRankAsync(std::string seasonId) {
    return _service ? _service->GetSeasonRankAsync(std::move(seasonId)) : TaskFromResult(-1);
}

// Here 0 is a real answer, a season without participants, so a missing service has to answer -1.
Task<int> RemoteSaveManager::CountSeasonParticipantsAsync(std::string seasonId) {
    return _service ? _service->CountSeasonParticipantsAsync(std::move(seasonId)) : TaskFromResult(-1);
}

Task<> RemoteSaveManager::EnterSeasonAsync() {
    return _service ? _service->EnterSeasonAsync() : Task<>();
}

Task<> RemoteSaveManager::UploadRankScoreAsync() {
    return _service ? _service->UploadRankScoreAsync(false) : Task<>();
}

Task<std::optional<VisitDataDto>> RemoteSaveManager::GetVisitDataAsync(std::string targetUid) {
    return _service ? _service->GetVisitDataAsync(std::move(targetUid)) : TaskFromResult(std::optional<VisitDataDto>());
}

RemoteSaveService& RemoteSaveManager::EnsureServiceCreated() {
    if (_service) return *_service;
    auto backend = std::make_shared<FirestoreSaveBackend>();
    // The function is handed over, not the callback of the moment, so a callback set after the
    // service was created is still used.
    backend->ReportNonFatalCallback = ReportNonFatal;
    _service = std::make_shared<RemoteSaveService>(std::move(backend), std::make_shared<PreferenceBookkeepingStore>(),
                                                   std::make_shared<SaveDataControllerAccess>());
    // The service calls this without a test for ranks, score uploads and the public profile, so it
    // has to be set before the service is handed out.
    _service->FixedScoreProvider = TownScoreLogic::ComputeFixedScore;
    _service->ReportNonFatalCallback = ReportNonFatal;
    // Listeners subscribe to the manager's events, which exist before the service does, so they
    // need not wait for a configuration.
    _service->OnConflictDetected.Subscribe(
        this, [this](ConflictKind kind, const SaveMetaDto& meta) { OnConflictDetected.Raise(kind, meta); });
    _service->OnResolveRequired.Subscribe(
        this, [this](ResolveDecision decision, const SaveMetaDto& meta) { OnResolveRequired.Raise(decision, meta); });
    return *_service;
}

}  // namespace qm
