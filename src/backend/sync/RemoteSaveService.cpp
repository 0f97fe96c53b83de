/*
 * Backs up the local save and settles conflicts with what the server holds. A request is first
 * checked against the sign-in, ownership and session state, then the server's summary is compared
 * with the stored stamps, and only then are the domains uploaded, the stamps recorded and the
 * public profile published. The session has to be resolved before a backup is let through. A
 * conflict stops automatic backups until the player's choice or a restore clears it.
 */
#include "backend/sync/RemoteSaveService.h"

#include <algorithm>

#include "backend/save/PublicProfileProjector.h"
#include "backend/save/SaveDomainProjector.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"

namespace qm {

RemoteSaveService::RemoteSaveService(std::shared_ptr<ISaveBackend> backend,
                                     std::shared_ptr<ISaveBookkeepingStore> bookkeeping,
                                     std::shared_ptr<ILocalSaveAccess> localSave)
    : _backend(std::move(backend)), _bookkeeping(std::move(bookkeeping)), _localSave(std::move(localSave)) {
    if (!_backend) throw ArgumentError("backend");
    if (!_bookkeeping) throw ArgumentError("bookkeeping");
    if (!_localSave) throw ArgumentError("localSave");
}

Task<BackupResult> RemoteSaveService::RequestBackupAsync(BackupTrigger trigger) {
    if (const auto refusal = RefuseBackup(trigger)) co_return *refusal;
    _isBusy = true;
    // Clears the flag on the way out, an exception included; left set, it would refuse all later
    // backups.
    const ScopeGuard idle([this] { _isBusy = false; });
    co_return co_await BackUpAsync(CurrentUserId());
}

void RemoteSaveService::ResolveConflict(ConflictResolution choice) {
    if (choice == ConflictResolution::Cancel) return;
    // With the server's stamps adopted, the next comparison finds no conflict unless the server
    // changed again, so the local save replaces the backup. Cancel leaves both the stamps and the
    // suppression in place.
    if (_lastReadMeta) AdoptServerStamps(*_lastReadMeta);
    _isConflictPopupSuppressed = false;
    FlagAllDomains();
    RequestBackupAsync(BackupTrigger::Manual).Forget();
}

Task<bool> RemoteSaveService::DeleteAllServerDataAsync() {
    if (!IsOptedIn() || !co_await _backend->DeleteAllAsync(CurrentUserId())) co_return false;
    // Only after the server has deleted its copy: after a failure the stamps must still match the
    // backup that remains.
    _bookkeeping->ClearAll();
    co_return true;
}

std::optional<BackupResult> RemoteSaveService::RefuseBackup(BackupTrigger trigger) const {
    if (!IsOptedIn()) return BackupResult::NotSignedIn;
    if (!Player.IsOwnershipEligibleProvider()) {
        Log::Warning("[RemoteSave] 소유권 Mismatch — 백업 거부(§5.4).");
        return BackupResult::NotOptedIn;
    }
    if (!_hasResolvedThisSession) {
        Log::Warning("[RemoteSave] 리졸브 미완 세션 — 백업 금지(§6.4 플로우 2).");
        return BackupResult::Failed;
    }
    // A manual request goes on to compare with the server again and may raise the conflict anew.
    if (_isConflictPopupSuppressed && trigger != BackupTrigger::Manual) return BackupResult::Conflict;
    if (_isBusy) return BackupResult::Failed;
    return std::nullopt;
}

Task<BackupResult> RemoteSaveService::BackUpAsync(std::string uid) {
    const SaveMetaRead server = co_await _backend->ReadMetaAsync(uid);
    if (!server.IsSuccess) co_return BackupResult::Failed;
    if (const auto conflict = server.Meta ? FindConflict(*server.Meta) : ConflictKind::None;
        conflict != ConflictKind::None) {
        _lastReadMeta = server.Meta;
        _isConflictPopupSuppressed = true;
        OnConflictDetected.Raise(conflict, *server.Meta);
        co_return BackupResult::Conflict;
    }

    PlayerSaveData* save = _localSave->PlayerData();
    if (!save) co_return BackupResult::Failed;
    // What is published carries this account's own tag, whatever a restored backup or another account left.
    NicknameFilterLogic::EnsureDisplayTag(*save, uid);
    // This clears the save's dirty flags before the upload is known to have worked, so the failure
    // branch below has to set them again.
    SaveDocuments domains = SaveDomainProjector::Project(*save, TakeDomainsToUpload(*save, server.Meta));
    if (domains.empty()) {
        // The save stands, but what others see of it may not: a publication that failed goes again.
        if (_isProfileUnpublished) co_await PublishProfileAsync(uid);
        co_return BackupResult::SkippedNoChange;
    }

    const SaveMetaDto meta =
        SaveDomainProjector::CreateMeta(*save, _bookkeeping->LastSeenCsRevision(), Player.DeviceIdProvider(),
                                        Player.DeviceNameProvider(), LanguageProvider());
    if (!co_await _backend->UploadSaveAsync(uid, std::move(domains), meta)) {
        FlagAllDomains();
        // The upload may have landed although no answer came. FindConflict uses this stamp to know
        // it as this device's own.
        _unheardUploadSavedAts.push_back(meta.SavedAt);
        co_return BackupResult::Failed;
    }
    _unheardUploadSavedAts.clear();
    // From here the flags name what the server lacks, so later backups can send the flagged
    // domains alone.
    _areDirtyFlagsComplete = true;
    // The server holds the save as it was stamped when it was sent: a change saved while it was on the way is later.
    _bookkeeping->SetLastSeenServerSavedAt(meta.SavedAt);
    _bookkeeping->SetLastSyncPointAt(meta.SavedAt);
    co_await PublishProfileAsync(uid);
    co_return BackupResult::Success;
}

ConflictKind RemoteSaveService::FindConflict(const SaveMetaDto& serverMeta) const {
    // Tested first, so a changed revision is reported as such even if the time differs too. Stamps
    // are compared for equality, so their order in time does not matter.
    if (serverMeta.CsRevision != _bookkeeping->LastSeenCsRevision()) return ConflictKind::CustomerService;
    if (serverMeta.SavedAt == _bookkeeping->LastSeenServerSavedAt()) return ConflictKind::None;
    // An upload of this run whose answer was lost, landed after all: this device's own, not another's.
    const bool isUnheardOwnUpload =
        serverMeta.LastBackupDeviceId == Player.DeviceIdProvider() &&
        std::ranges::find(_unheardUploadSavedAts, serverMeta.SavedAt) != _unheardUploadSavedAts.end();
    return isUnheardOwnUpload ? ConflictKind::None : ConflictKind::OtherDevice;
}

SaveDomainFlags RemoteSaveService::TakeDomainsToUpload(PlayerSaveData& save,
                                                       const std::optional<SaveMetaDto>& serverMeta) const {
    // Returns before the flags are consumed, so they are kept. An empty stamp does not count as a
    // match.
    if (serverMeta && !save.SavedAt().empty() && save.SavedAt() == serverMeta->SavedAt) return SaveDomainFlags::None;
    const SaveDomainFlags flagged = save.ConsumeDirtyDomains();
    if (!serverMeta) return SaveDomainFlags::All;
    // After a restore, no flags means nothing to send. Without one it is no proof that the server
    // is up to date, so everything goes.
    if (flagged == SaveDomainFlags::None) return _hasRestoredFromServerThisSession ? flagged : SaveDomainFlags::All;
    const bool isSameSchema = serverMeta->SaveSchemaVersion == PlayerSaveData::SaveSchemaVersion;
    // With one domain flagged, that one goes alone if the server's copy has the same schema
    // version and the flags are complete. After a restore they are not, and all domains go.
    return isSameSchema && _areDirtyFlagsComplete ? flagged : SaveDomainFlags::All;
}

Task<> RemoteSaveService::PublishProfileAsync(std::string uid) {
    if (IsBanned()) {
        Log::Warning("[RemoteSave] 제재 계정 — 공개 프로필 업로드를 건너뜁니다(ACCOUNT_BAN L3).");
        co_return;
    }
    PlayerSaveData& save = *_localSave->PlayerData();
    const int fixedScore = FixedScoreProvider(save);
    const DateTime now = UtcNowProvider();
    const std::string openSeasonId = StampSnapshotsAndResolveOpenSeason(save, fixedScore, now);
    PublicProfileDto profile =
        PublicProfileProjector::ProjectProfile(save, fixedScore, openSeasonId, TownRankSeasonLogic::GetSeasonId(now));
    _isProfileUnpublished = !co_await _backend->UploadPublicProfileAsync(uid, std::move(profile));
    if (_isProfileUnpublished)
        Log::Warning("[RemoteSave] 공개 프로필 write 실패 — 백업 본체는 성공(다음 트리거에 재시도).");
}

void RemoteSaveService::AdoptServerStamps(const SaveMetaDto& serverMeta) {
    // The sync point is not moved: the server's version has been seen, but the local save need not
    // hold it.
    _bookkeeping->SetLastSeenServerSavedAt(serverMeta.SavedAt);
    _bookkeeping->SetLastSeenCsRevision(serverMeta.CsRevision);
}

void RemoteSaveService::FlagAllDomains() {
    if (PlayerSaveData* save = _localSave->PlayerData()) save->MarkDirty();
}

}  // namespace qm
