#include <fmt/format.h>

#include "backend/save/SaveDomainProjector.h"
#include "backend/sync/RemoteSaveService.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/json/Json.h"
#include "core/time/DateTime.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/rank/TownScoreLogic.h"

namespace qm {
namespace {

/// Why a restored save cannot be trusted, and what follows from that.
struct RestoreFault {
    std::string Report;
    std::string LogLine;
};

size_t CountJsonArrayEntries(std::string_view json, std::string_view arrayField) {
    const auto parsed = Json::TryParse(json);
    return parsed ? (*parsed)[arrayField].Items().size() : 0;
}

/// A long list that was downloaded and yet is empty in the loaded save.
std::optional<RestoreFault> TryDetectShardedDomainLoss(const SaveDocuments& domains, const PlayerSaveData& reloaded) {
    for (const SaveDomainDocumentDto& document : domains) {
        const bool isEmpty = (document.Domain == SaveDomain::Town && reloaded.PlacedTiles().empty()) ||
                             (document.Domain == SaveDomain::Cats && reloaded.Cats().empty());
        const std::string_view field = SaveDomainProjector::ShardArrayField(document.Domain);
        const size_t downloaded = isEmpty ? CountJsonArrayEntries(document.Json, field) : 0;
        if (downloaded == 0) continue;
        const std::string diagnostic = fmt::format(
            "복원 검증 실패 — {} 페이로드엔 {} {}건이 있는데 재로드 결과가 0건입니다(샤드 도메인 역직렬화 손상 의심).",
            EnumName(document.Domain), field, downloaded);
        return RestoreFault{diagnostic,
                            fmt::format("[RemoteSave] {} 로컬을 유지하고 복원 실패로 처리합니다.", diagnostic)};
    }
    return std::nullopt;
}

/// The download as the check reads it. The document of a domain kept in pages that holds nothing but its bookkeeping
/// comes down as its list alone, of no pages: no more of the domain than a document of nothing, and read as one.
std::string WithBarePageListsAsNothing(const std::string& downloaded) {
    Json root = Json::Parse(downloaded);
    for (const SaveDomain domain : EnumValues<SaveDomain>()) {
        const std::string_view list = SaveDomainProjector::ShardArrayField(domain);
        Json* stored = list.empty() ? nullptr : root.Find(SaveDomainRootKeys::ForDomain(domain));
        if (stored && stored->IsObject() && stored->Members().size() == 1 && (*stored)[list].IsArray() &&
            (*stored)[list].Items().empty()) {
            *stored = Json::Object();
        }
    }
    return root.Dump();
}

/// A download that the game could not read whole would replace a town that it can, and lose what it could not read.
std::optional<RestoreFault> FindUnreadableDomains(const std::string& downloaded) {
    std::vector<PlayerSaveData::UnreadableDomain> unreadable;
    PlayerSaveData::DeserializeByDomain(WithBarePageListsAsNothing(downloaded), unreadable);
    if (unreadable.empty()) return std::nullopt;
    std::string domains;
    for (const auto& domain : unreadable) domains += fmt::format(" {}({})", EnumName(domain.Domain), domain.Reason);
    const std::string message =
        fmt::format("[RemoteSave] 복원 검증 실패 — 내려받은 도메인을 읽을 수 없습니다:{}", domains);
    return RestoreFault{message, message + " 로컬을 유지하고 복원 실패로 처리합니다."};
}

/// A save that came out blank where the summary promised progress. Lesser differences only earn a warning.
std::optional<RestoreFault> CompareWithSummary(const PlayerSaveData* reloaded, const SaveMetaDto& meta) {
    const int level = reloaded ? reloaded->Level() : 0;
    const int cats = reloaded ? TownScoreLogic::CountOwnedCats(*reloaded) : 0;
    if (level == meta.Level && cats == meta.CatCount) return std::nullopt;

    const std::string figures = fmt::format("reloadedLevel={}, metaLevel={}, reloadedCats={}, metaCats={}.", level,
                                            meta.Level, cats, meta.CatCount);
    const bool isBlank = cats < 1 && (meta.CatCount > 0 || (level < 2 && meta.Level >= 2));
    if (!isBlank) {
        Log::Warning(
            "[RemoteSave] 복원 요약 불일치(비치명) — 메타 summary가 도메인과 어긋남(차등 백업/수동 편집 가능). {} "
            "도메인 데이터를 진실로 보고 복원을 계속합니다(다음 백업에서 메타 재계산).",
            figures);
        return std::nullopt;
    }
    const char* reason =
        meta.CatCount > 0 ? "서버 메타엔 고양이가 있는데 재로드 결과가 0마리(샤드 도메인 유실 의심). "
                          : "재로드 결과가 빈/초기값인데 서버엔 진행 데이터가 있음(도메인 문서 역직렬화 손상 의심). ";
    const std::string message = fmt::format("[RemoteSave] 복원 검증 실패 — {}{}", reason, figures);
    return RestoreFault{message,
                        message + " 로컬을 유지하고 복원 실패로 처리합니다(서버는 이 세션에서 덮어쓰지 않음)."};
}

}  // namespace

Task<ResolveDecision> RemoteSaveService::ResolveAsync() {
    if (!IsOptedIn() || _bookkeeping->OptInResolvePending()) co_return co_await ResolveExplicitOptInAsync();
    if (!co_await RefreshLastReadMetaAsync()) co_return ResolveDecision::NoRemote;

    const ResolveDecision decision = Decide();
    switch (decision) {
        case ResolveDecision::NoRemote:
        case ResolveDecision::LocalOnly: CompleteResolve(); break;
        case ResolveDecision::Branch: AskPlayer(); break;
        case ResolveDecision::FastForward:
        case ResolveDecision::CsForced:
            if (!co_await RestoreFromServerAsync()) {
                // The stamps stay as they were, so the next backup meets a conflict and overwrites nothing.
                Log::Warning("[RemoteSave] 자동 복원 실패({}) — 로컬 유지.", EnumName(decision));
                _hasResolvedThisSession = true;
            }
            break;
    }
    co_return decision;
}

Task<ResolveDecision> RemoteSaveService::ResolveExplicitOptInAsync() {
    if (!IsOptedIn()) {
        _hasResolvedThisSession = true;
        co_return ResolveDecision::NoRemote;
    }
    // What was settled before the sign-in says nothing about this account's backup.
    _hasResolvedThisSession = false;
    // Stored first, so that the question outlasts a server that does not answer as well as a player who does not.
    _bookkeeping->SetOptInResolvePending(true);
    if (!co_await RefreshLastReadMetaAsync()) co_return ResolveDecision::NoRemote;
    if (!_lastReadMeta) {
        CompleteResolve();
        co_return ResolveDecision::NoRemote;
    }
    AskPlayer();
    co_return ResolveDecision::Branch;
}

void RemoteSaveService::AcceptLocalAfterResolve() {
    FlagAllDomains();
    CompleteResolve();
}

Task<bool> RemoteSaveService::RestoreFromServerAsync() {
    if (!IsOptedIn()) co_return false;
    _isRestoreBlockedBySchema = false;
    // Before anything is replaced: without the summary the restore could not be checked.
    if (!_lastReadMeta && !co_await RefreshLastReadMetaAsync()) co_return false;
    const SaveDocuments domains = co_await _backend->DownloadSaveAsync(CurrentUserId());
    if (domains.empty()) co_return false;

    _hasRestoredFromServerThisSession = true;
    _isRestoreBlockedBySchema = !SaveDomainProjector::CanRestore(domains);
    if (_isRestoreBlockedBySchema) co_return false;

    // Refused before anything is written, so that the local save stays as it is, and is not told of as damaged.
    const std::string downloaded = SaveDomainProjector::ToStoredSave(domains);
    if (const auto fault = FindUnreadableDomains(downloaded)) {
        _localSave->KeepUnreadableRawJson(downloaded);
        Log::Error("{}", fault->LogLine);
        ReportNonFatalCallback(Error(fault->Report));
        co_return false;
    }

    const PlayerSaveData* local = _localSave->PlayerData();
    const SaveDocuments snapshot = local ? SaveDomainProjector::Project(*local, SaveDomainFlags::All) : SaveDocuments();
    _areDirtyFlagsComplete = false;
    if (!SaveDomainProjector::TryRestore(*_localSave, domains) || !VerifyRestore(domains, snapshot)) co_return false;
    _isConflictPopupSuppressed = false;
    if (_lastReadMeta) _bookkeeping->SetLastSyncPointAt(_lastReadMeta->SavedAt);
    CompleteResolve();
    co_return true;
}

Task<bool> RemoteSaveService::RefreshLastReadMetaAsync() {
    SaveMetaRead read = co_await _backend->ReadMetaAsync(CurrentUserId());
    _lastReadMeta = std::move(read.Meta);
    co_return read.IsSuccess;
}

bool RemoteSaveService::IsUnrecordedOwnUpload(const SaveMetaDto& server, const PlayerSaveData* save) const {
    // The save as it was read: the start may have written it again before it asks the server.
    const auto isThisSave = [&](const std::string& savedAt) { return !savedAt.empty() && server.SavedAt == savedAt; };
    return save && (isThisSave(save->SavedAt()) || isThisSave(_localSave->LoadedSavedAt())) &&
           server.LastBackupDeviceId == Player.DeviceIdProvider() &&
           server.CsRevision == _bookkeeping->LastSeenCsRevision();
}

bool RemoteSaveService::IsUnrecordedLaterOwnUpload(const SaveMetaDto& server, const PlayerSaveData* save) const {
    // A backup sends the save as it stands in memory, which the disk gets only with its next flush. Nothing that this
    // run wrote since may be stamped later than what was sent.
    const auto sent = DateTime::TryParseUtc(server.SavedAt);
    const auto stored = DateTime::TryParseUtc(_localSave->LoadedSavedAt());
    const auto current = save ? DateTime::TryParseUtc(save->SavedAt()) : std::nullopt;
    return sent && stored && current && *stored < *sent && *current <= *sent &&
           server.LastBackupDeviceId == Player.DeviceIdProvider() &&
           server.CsRevision == _bookkeeping->LastSeenCsRevision();
}

ResolveDecision RemoteSaveService::Decide() const {
    const PlayerSaveData* save = _localSave->PlayerData();
    const SaveMetaDto server = _lastReadMeta.value_or(SaveMetaDto());
    const std::string lastSeenSavedAt =
        _lastReadMeta && IsUnrecordedOwnUpload(server, save) ? server.SavedAt : _bookkeeping->LastSeenServerSavedAt();
    // What the stored save holds, the server's copy holds too.
    const bool isLocalHeldByServer = _lastReadMeta && IsUnrecordedLaterOwnUpload(server, save);
    return SaveResolveLogic::Decide({
        .HasRemote = _lastReadMeta.has_value(),
        .RemoteSavedAt = server.SavedAt,
        .RemoteCsRevision = server.CsRevision,
        .LastSeenServerSavedAt = lastSeenSavedAt,
        .LastSeenCsRevision = _bookkeeping->LastSeenCsRevision(),
        .LocalDirtySinceSyncPoint =
            save && !isLocalHeldByServer &&
            SaveResolveLogic::IsLocalDirtySinceSyncPoint(save->SavedAt(), _bookkeeping->LastSyncPointAt()),
        .LocalIsEmptyOrRegressed = SaveResolveLogic::EvaluateLocalEmptyOrRegressed(save, server.Level, server.CatCount),
    });
}

void RemoteSaveService::AskPlayer() {
    OnResolveRequired.Raise(ResolveDecision::Branch, SaveMetaDto(*_lastReadMeta));
}

void RemoteSaveService::CompleteResolve() {
    if (_lastReadMeta) AdoptServerStamps(*_lastReadMeta);
    _bookkeeping->SetOptInResolvePending(false);
    _hasResolvedThisSession = true;
}

bool RemoteSaveService::VerifyRestore(const SaveDocuments& domains, const SaveDocuments& localSnapshot) {
    const PlayerSaveData* reloaded = _localSave->PlayerData();
    auto fault = reloaded ? TryDetectShardedDomainLoss(domains, *reloaded) : std::nullopt;
    if (!fault && _lastReadMeta) fault = CompareWithSummary(reloaded, *_lastReadMeta);
    if (!fault) return true;

    RollbackLocalToSnapshot(localSnapshot);
    Log::Error("{}", fault->LogLine);
    ReportNonFatalCallback(Error(fault->Report));
    return false;
}

void RemoteSaveService::RollbackLocalToSnapshot(const SaveDocuments& localSnapshot) {
    if (localSnapshot.empty() || SaveDomainProjector::TryRestore(*_localSave, localSnapshot)) return;
    Log::Error("[RemoteSave] 로컬 롤백 실패 — 복원 전 스냅샷을 되돌리지 못했습니다(로컬이 서버 데이터로 남습니다).");
}

}  // namespace qm
