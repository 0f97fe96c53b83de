#include "data/savedata/SaveDataController.h"

#include <fmt/format.h>

#include "core/Error.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "data/savedata/RemoteSaveBookkeeping.h"
#include "data/savedata/SaveMigrations.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Time.h"

namespace qm {
namespace {

constexpr int CurrentSchema = PlayerSaveData::SaveSchemaVersion;

/// Outlives the controller's object, so that what others change as they are destroyed is still saved.
ProcessState<std::shared_ptr<SaveDataController>> LiveController;
ProcessState<std::function<void(const std::exception&)>> ReportNonFatal;

std::unique_ptr<PlayerSaveData> FreshSave() {
    auto save = std::make_unique<PlayerSaveData>();
    save->Meta().SetSchemaVersion(CurrentSchema);
    return save;
}

std::unique_ptr<PlayerSaveData> ReadAndMigrate(std::string_view json,
                                               std::vector<PlayerSaveData::UnreadableDomain>& unreadable) {
    auto save = PlayerSaveData::DeserializeByDomain(json, unreadable);
    if (!save) save = FreshSave();
    if (save->SchemaVersion() > CurrentSchema) {
        Log::Warning(
            "[SaveData] 저장 스키마({})가 클라({})보다 최신입니다 — 앱 다운그레이드 가능성. 그대로 로드합니다.",
            save->SchemaVersion(), CurrentSchema);
    }
    MigrateSave(*save, save->SchemaVersion(), CurrentSchema);
    save->Meta().SetSchemaVersion(CurrentSchema);
    save->InitializeRuntimeState();
    return save;
}

/// The next write replaces the stored text, which may be the only copy of the player's town. A few are kept, so that a
/// build that writes what it cannot read does not fill the store: the first ones, which hold the most of what the
/// player had, and the latest in the last place.
void KeepUnreadable(const std::string& json) {
    constexpr int KeptTexts = 3;
    std::string key(SaveDataController::UnreadableSaveKey);
    for (int number = 2; number <= KeptTexts && Preferences::GetString(key, json) != json; ++number) {
        key = fmt::format("{}_{}", SaveDataController::UnreadableSaveKey, number);
    }
    Preferences::SetString(key, json);
    Preferences::Flush();
}

/// Without what says which build wrote it, which a new build changes.
Json Comparable(Json root) {
    if (Json* meta = root.Find(SaveDomainRootKeys::ForDomain(SaveDomain::Meta))) {
        meta->Remove("_schemaVersion");
        meta->Remove("_version");
    }
    return root;
}

/// When loading filled in, renamed, migrated or repaired anything, the text as it was read is kept, one generation
/// back, before the first write replaces it.
void KeepIfChanged(const std::string& json, const PlayerSaveData& save) {
    // What this build wrote comes back as it was, and needs no parsing to tell.
    const std::string written = save.Serialize();
    if (written == json) return;
    // A text that was read only in part, past damage, does not parse as it stands.
    if (const auto read = Json::TryParse(json); read && Comparable(*read) == Comparable(Json::Parse(written))) return;
    Log::Info("[SaveData] 로드 중 보정된 값이 있어 읽은 세이브를 한 세대 보관합니다.");
    Preferences::SetString(SaveDataController::PreviousSaveKey, json);
}

void Report(const Error& error) {
    if (*ReportNonFatal) (*ReportNonFatal)(error);
}

/// What the player had may be whole in the cloud: they choose between the two before anything is uploaded.
void KeepLossFromTheCloud(const std::string& json) {
    KeepUnreadable(json);
    RemoteSaveBookkeeping::SetOptInResolvePending(true);
}

struct LoadedModel {
    std::unique_ptr<PlayerSaveData> Save;
    SaveLoadLoss Loss = SaveLoadLoss::None;
    std::vector<SaveDomain> LostDomains;
};

LoadedModel LoadModel() {
    const std::string json = SaveDataController::LoadRawJsonFromDisk();
    if (json.empty()) return {FreshSave()};
    std::vector<PlayerSaveData::UnreadableDomain> unreadable;
    try {
        auto save = ReadAndMigrate(json, unreadable);
        // Written with the next change, as every repair of a load is: a write now would stamp the save as changed since
        // the last sync, and the start would ask which town to keep where it takes the cloud's without asking.
        save->MendRepeatedInstanceIds();
        KeepIfChanged(json, *save);
        save->Meta().SetVersion(Application::Version);
        if (unreadable.empty()) return {std::move(save)};

        std::string domains;
        for (const auto& domain : unreadable) domains += fmt::format(" {}({})", EnumName(domain.Domain), domain.Reason);
        Log::Error("[SaveData] 세이브 일부 파싱 실패 — 읽지 못한 도메인만 기본값으로 로드합니다.{}", domains);
        Report(Error(fmt::format("[SaveData] 세이브 일부 파싱 실패:{}", domains)));
        KeepLossFromTheCloud(json);
        std::vector<SaveDomain> lost;
        for (const auto& domain : unreadable) lost.push_back(domain.Domain);
        return {std::move(save), SaveLoadLoss::SomeDomains, std::move(lost)};
    } catch (const std::exception& error) {
        Log::Error("[SaveData] 세이브 파싱 실패 — 기본값으로 로드합니다(데이터 손실 가능). {}", Describe(error));
        Report(Error(fmt::format("[SaveData] 세이브 파싱 실패: {}", error.what()), std::current_exception()));
        KeepLossFromTheCloud(json);
        return {FreshSave(), SaveLoadLoss::Everything};
    }
}

void SaveLiveAtEndOfFrame() {
    if (*LiveController) (*LiveController)->SaveAtEndOfFrame();
}

void SaveLiveAtShutdown() {
    if (*LiveController) (*LiveController)->SaveBeforeLeaving();
}

}  // namespace

QM_COMPONENT(SaveDataController);
QM_FRAME_SYSTEM(EndOfFrame, SaveLiveAtEndOfFrame);
QM_FRAME_SYSTEM(Shutdown, SaveLiveAtShutdown);

PlayerSaveData* FindCurrentSave() {
    return *LiveController ? &(*LiveController)->PlayerData() : nullptr;
}

PlayerSaveData& CurrentSave() {
    return *LiveController ? (*LiveController)->PlayerData() : SaveDataController::Instance()->PlayerData();
}

SaveDataController* SaveDataController::Find() {
    return LiveController->get();
}

SaveDataNotifier* SaveDataController::Notifier() {
    return Find() ? &Find()->GetNotifier() : nullptr;
}

void SaveDataController::SetReportNonFatalExceptionCallback(std::function<void(const std::exception&)> callback) {
    *ReportNonFatal = std::move(callback);
}

std::string SaveDataController::LoadRawJsonFromDisk() {
    return Preferences::GetString(SaveKey);
}

Json SaveDataController::ReadFlushedSave() {
    const std::optional<std::string> text = Preferences::ReadFlushedString(SaveKey);
    return text ? Json::Parse(*text) : Json();
}

void SaveDataController::OverwriteRawJsonOnDisk(std::string json) {
    if (json.empty()) return;
    Preferences::SetString(SaveKey, std::move(json));
    Preferences::Flush();
}

void SaveDataController::KeepUnreadableRawJson(const std::string& json) {
    KeepUnreadable(json);
}

void SaveDataController::SaveNow() {
    SaveModel();
    FlushDurable();
}

void SaveDataController::RequestDurableSave() {
    _isDurableSavePending = true;
    if (!HasUnwrittenChanges()) FlushDurable();
}

void SaveDataController::Flush() {
    if (!_isFlushPending) return;
    _isFlushPending = !Preferences::Flush();
    _whyCannotSave = _isFlushPending ? Preferences::LastFlushFailure() : FlushFailure::None;
    if (_isFlushPending) _nextRetryAt = Time::UnscaledNow() + RetrySeconds;
    if (_canSave == _isFlushPending) {
        _canSave = !_isFlushPending;
        OnCanSaveChanged.Raise(_canSave);
    }
}

void SaveDataController::FlushDurable() {
    _isDurableSavePending = false;
    Flush();
}

void SaveDataController::ResetData() {
    Rebind(FreshSave());
    Preferences::DeleteKey(SaveKey);
    RemoteSaveBookkeeping::ClearAll();
    Preferences::Flush();
    SaveModel();
}

void SaveDataController::ResetForRestart() {
    Load();
    OnReloaded.Raise();
}

void SaveDataController::SaveAtEndOfFrame() {
    if (HasUnwrittenChanges()) SaveModel();
    if (_isDurableSavePending || (!_canSave && Time::UnscaledNow() >= _nextRetryAt)) FlushDurable();
}

void SaveDataController::SaveBeforeLeaving() {
    if (HasUnwrittenChanges()) SaveModel();
    FlushDurable();
}

void SaveDataController::OnAwake() {
    Load();
    *LiveController = SharedFrom(this);
    // The events come after the components' own callbacks, so what those change on the way out is included.
    Application::OnPause().Subscribe(this, [this](bool isPaused) {
        if (isPaused) SaveBeforeLeaving();
    });
    Application::OnFocus().Subscribe(this, [this](bool isFocused) {
        if (!isFocused) SaveBeforeLeaving();
    });
}

void SaveDataController::Load() {
    LoadedModel loaded = LoadModel();
    _loadLoss = loaded.Loss;
    _lostDomains = std::move(loaded.LostDomains);
    // The next start reads the progress that started over as whole, so the loss is kept until the first level is
    // passed.
    if (HasLostOnLoad(SaveDomain::Progress)) {
        Preferences::SetBool(ProgressStartedOverKey, true);
        Preferences::Flush();
    } else if (loaded.Save->Level() > 1 && Preferences::HasKey(ProgressStartedOverKey)) {
        Preferences::DeleteKey(ProgressStartedOverKey);
    }
    Rebind(std::move(loaded.Save));
}

bool SaveDataController::HasProgressStartedOver() const {
    return HasLostOnLoad(SaveDomain::Progress) || Preferences::GetBool(ProgressStartedOverKey);
}

void SaveDataController::Rebind(std::unique_ptr<PlayerSaveData> save) {
    save->InitializeRuntimeState();
    if (_playerData) {
        _playerData->OnChanged.Clear();
        constexpr std::size_t KeptDocuments = 4;
        if (_retired.size() == 2 * KeptDocuments) _retired.erase(_retired.begin(), _retired.begin() + 2);
        _retired.push_back(std::move(_playerData));
        _retired.push_back(std::move(_notifier));
    }
    _playerData = std::move(save);
    _loadedSavedAt = _playerData->SavedAt();
    _notifier = std::make_shared<SaveDataNotifier>(*_playerData);
    _writtenRevision = _playerData->Revision();
}

void SaveDataController::SaveModel() {
    _writtenRevision = _playerData->Revision();
    _playerData->Meta().Restamp(Clock::UtcNow());
    Preferences::SetString(SaveKey, _playerData->Serialize());
    _isFlushPending = true;
}

}  // namespace qm
