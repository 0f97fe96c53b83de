/*
 * Splits a save into one document for each requested domain, stamped with this build's schema
 * version, and joins such documents into one JSON root again. A restore checks the versions first,
 * then builds the whole text, and only then overwrites the local save and resets it.
 */
#include "backend/save/SaveDomainProjector.h"

#include <algorithm>

#include "backend/save/LocalSaveSeams.h"
#include "core/Log.h"
#include "core/json/Json.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/rank/TownScoreLogic.h"

namespace qm {
namespace {

constexpr int CurrentSchema = PlayerSaveData::SaveSchemaVersion;

}  // namespace

SaveDocuments SaveDomainProjector::Project(const PlayerSaveData& save, SaveDomainFlags domains) {
    SaveDocuments documents;
    // Walking the enum instead of the flags fixes the order of the documents, however the flags
    // were combined.
    for (const SaveDomain domain : EnumValues<SaveDomain>()) {
        if (HasDomain(domains, domain)) documents.push_back({domain, CurrentSchema, save.SerializeDomain(domain)});
    }
    return documents;
}

SaveMetaDto SaveDomainProjector::CreateMeta(const PlayerSaveData& save, std::string csRevision, std::string deviceId,
                                            std::string deviceName, std::string language) {
    // The stamp comes from the save, not from the clock, so two summaries of an unchanged save
    // carry the same one.
    return {.SavedAt = save.SavedAt(),
            .SaveSchemaVersion = CurrentSchema,
            .CsRevision = std::move(csRevision),
            .Level = save.Level(),
            .CatCount = TownScoreLogic::CountOwnedCats(save),
            .Nickname = save.Nickname(),
            .LastBackupDeviceId = std::move(deviceId),
            .LastBackupDeviceName = std::move(deviceName),
            .Language = std::move(language)};
}

bool SaveDomainProjector::CanRestore(const SaveDocuments& domains) {
    // `all_of` is true for an empty list, hence the separate test: without it, no documents would
    // restore as an empty root. If this build were at schema 7, documents of 5 and 7 would pass,
    // while a single one of 8 would refuse them all.
    return !domains.empty() &&
           std::ranges::all_of(domains, [](const auto& document) { return document.SchemaVersion <= CurrentSchema; });
}

bool SaveDomainProjector::TryRestore(ILocalSaveAccess& localSave, const SaveDocuments& domains) {
    if (!CanRestore(domains)) {
        Log::Warning(
            "[SaveDomainProjector] 복원 거부 — 서버 도메인 스키마 버전이 클라({})보다 높습니다. 앱 업데이트 필요.",
            CurrentSchema);
        return false;
    }
    // The argument is built in full before the overwrite begins, so a parse error leaves here with
    // the old save in place. The reset has to come after the new text is stored.
    localSave.OverwriteRawJson(ToStoredSave(domains));
    localSave.ResetForRestart();
    return true;
}

std::string SaveDomainProjector::ToStoredSave(const SaveDocuments& domains) {
    Json root = Json::Object();
    for (const SaveDomainDocumentDto& document : domains) {
        // A domain without a root key is left out and logged, and the remaining ones are still
        // restored.
        if (const auto key = SaveDomainRootKeys::TryForDomain(document.Domain)) {
            root.Set(*key, document.Json.empty() ? Json::Object() : Json::Parse(document.Json));
        } else {
            Log::Error(
                "[SaveDomainProjector] 루트 키 매핑이 없는 도메인({})을 건너뜁니다 — "
                "이 도메인은 기본값으로 복원됩니다. 클라 버전이 서버보다 낮거나 매핑이 누락됐습니다.",
                ToInt(document.Domain));
        }
    }
    return root.Dump();
}

std::string_view SaveDomainProjector::ShardArrayField(SaveDomain domain) {
    if (domain == SaveDomain::Town) return "_placedTiles";
    return domain == SaveDomain::Cats ? "_cats" : "";
}

}  // namespace qm
