#include "backend/documents/save/FirestoreSaveBackend.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "backend/documents/database/DocumentValues.h"
#include "backend/documents/database/FirestoreWriteDenialNotifier.h"
#include "backend/documents/save/PlayerDocuments.h"
#include "backend/save/SaveDomainProjector.h"
#include "core/json/JsonFields.h"
#include "logic/progress/TownBounds.h"
#include "platform/cloud/CloudPaths.h"

namespace qm {
namespace {

using DocumentValues::ReadInt;
using SaveDomainProjector::ShardArrayField;

// What a domain's document holds besides the domain.
constexpr std::string_view SchemaField = "_sv";
constexpr std::string_view UpdatedField = "updatedAt";
constexpr std::string_view ShardNameField = "_shardField";
constexpr std::string_view ShardCountField = "_shardCount";

bool IsSharded(SaveDomain domain) {
    return !ShardArrayField(domain).empty();
}

DocumentPath SaveDoc(std::string_view uid, SaveDomain domain) {
    return CloudPaths::Save(uid) / ToDocumentKey(domain);
}

DocumentPath ShardCollection(const DocumentPath& saveDoc, SaveDomain domain) {
    return saveDoc / (domain == SaveDomain::Town ? "tiles" : "entries");
}

/// What each item of a paged list must have, what no two of them share, and how many of them a town can hold.
struct PagedItems {
    std::string_view IdField;
    std::string_view InstanceIdField;
    int (*Most)();
};

PagedItems ItemsOf(SaveDomain domain) {
    return domain == SaveDomain::Town ? PagedItems{"TileObjectId", "InstanceId", TownBounds::MostPlacements}
                                      : PagedItems{"CatId", "CatInstanceId", TownBounds::MostCats};
}

/// As the item will load: a number is read as its text, and an id of no other kind is given anew.
std::string InstanceIdOf(const Json& item, const PagedItems& expected) {
    const Json& id = item[expected.InstanceIdField];
    return id.IsString() || id.IsNumber() || id.IsBool() ? JsonScalar::ToText(id) : "";
}

[[noreturn]] void ThrowDamaged(const DocumentPath& pages, std::string_view why) {
    throw FormatError(fmt::format("샤드 백업 손상 — {}: {} 복원을 중단한다.", pages.Parent().Id(), why));
}

std::optional<SaveDomain> TryResolveDomain(std::string_view documentId) {
    for (const SaveDomain domain : EnumValues<SaveDomain>()) {
        if (ToDocumentKey(domain) == documentId) return domain;
    }
    return std::nullopt;
}

/// Any other page is left over from a longer list.
bool IsPageInUse(const Document& page, int pageCount) {
    return page["index"].IsInteger() && page["index"].AsInt64() < pageCount;
}

/// A page that the last upload of `pageCount` pages wrote: under the name of its index. Any other, one below the
/// first or a second of one index under another name, would spoil every download of the backup that it stays in.
bool IsPageWritten(const Document& page, int pageCount) {
    return IsPageInUse(page, pageCount) && page["index"].AsInt64() >= 0 &&
           page.Id() == std::to_string(page["index"].AsInt64());
}

int WritePages(WriteBatch& batch, const DocumentPath& collection, const JsonArray& items) {
    int index = 0;
    for (auto first = items.begin(); first != items.end(); ++index) {
        const auto last = first + std::min<std::ptrdiff_t>(FirestoreSaveBackend::ShardPageSize, items.end() - first);
        Json page = Json::Object({{"index", index}});
        page.Set("entries", JsonArray(first, last));
        batch.Set(collection / std::to_string(index), std::move(page));
        first = last;
    }
    return index;
}

/// Gives the number of its pages.
int WriteDomain(WriteBatch& batch, const DocumentPath& path, const SaveDomainDocumentDto& document) {
    Json fields = document.Json.empty() ? Json::Object() : Json::Parse(document.Json);
    fields.Set(SchemaField, document.SchemaVersion);
    fields.Set(UpdatedField, Timestamp::ServerTime());
    int pageCount = 0;
    if (IsSharded(document.Domain)) {
        const std::string_view list = ShardArrayField(document.Domain);
        pageCount = WritePages(batch, ShardCollection(path, document.Domain), fields[list].Items());
        fields.Remove(list);
        fields.Set(ShardNameField, list);
        fields.Set(ShardCountField, pageCount);
    }
    batch.Set(path, std::move(fields));
    return pageCount;
}

/// The score of each of a player's ranking entries that the server holds, by week.
using HeldScores = std::map<std::string, std::int64_t, std::less<>>;

/// Once a week's scores have closed, the server takes its entry only over one that it holds at no lower score.
bool IsTakenAfterClose(const HeldScores& held, const PublicSeasonEntryDto& entry) {
    const auto found = held.find(entry.SeasonId);
    return found != held.end() && entry.Score <= found->second;
}

DocumentQuery EntriesOf(std::string seasonId) {
    return DocumentQuery::InGroup(CloudPaths::RankGroup).WhereEqual("seasonId", std::move(seasonId));
}

}  // namespace

// Writing.

Task<bool> FirestoreSaveBackend::UploadSaveAsync(std::string uid, SaveDocuments domains, SaveMetaDto meta) {
    if (!IsReady(uid)) return TaskFromResult(false);
    return Succeeds(WriteSaveAsync(uid, std::move(domains), std::move(meta)), "세이브 upload", "save/backup");
}

Task<bool> FirestoreSaveBackend::UploadPublicProfileAsync(std::string uid, PublicProfileDto profile) {
    if (!IsReady(uid)) return TaskFromResult(false);
    return Succeeds(WriteProfileAsync(uid, std::move(profile)), "공개 프로필 upload", "publicProfiles");
}

Task<bool> FirestoreSaveBackend::UploadSeasonScoreAsync(std::string uid, PublicSeasonEntryDto seasonEntry) {
    if (!IsReady(uid) || seasonEntry.SeasonId.empty()) return TaskFromResult(false);
    return Succeeds(WriteSeasonAsync(uid, std::move(seasonEntry)), "시즌 점수 write", "townScoreRank");
}

Task<bool> FirestoreSaveBackend::DeleteAllAsync(std::string uid) {
    if (!IsReady(uid)) return TaskFromResult(false);
    return OrNeutral(DeleteDocumentsAsync(uid), "서버 데이터 전삭");
}

Task<bool> FirestoreSaveBackend::Succeeds(Task<> upload, const char* logContext, const char* deniedContext) {
    try {
        co_await upload;
        co_return true;
    } catch (const std::exception& error) {
        LogBackendFailure(logContext, error);
        FirestoreWriteDenialNotifier::NotifyIfPermissionDenied(deniedContext, error);
    }
    co_return false;
}

Task<> FirestoreSaveBackend::WriteSaveAsync(std::string uid, SaveDocuments domains, SaveMetaDto meta) {
    WriteBatch batch;
    std::vector<std::pair<DocumentPath, int>> pagedLists;
    for (const SaveDomainDocumentDto& document : domains) {
        const DocumentPath path = SaveDoc(uid, document.Domain);
        const int pageCount = WriteDomain(batch, path, document);
        if (IsSharded(document.Domain)) pagedLists.emplace_back(ShardCollection(path, document.Domain), pageCount);
        if (batch.Size() >= _maxBatchOps) co_await Db().CommitAsync(std::exchange(batch, {}));
    }
    // The summary comes with the last commit: it never speaks for domains that are not all there yet.
    batch.Set(CloudPaths::SaveSummary(uid), PlayerDocuments::ToMetaMap(meta));
    co_await Db().CommitAsync(std::move(batch));

    // The backup stands now whatever comes of this: a download passes over stale pages.
    for (const auto& [pages, pageCount] : pagedLists) {
        co_await OrNeutral(DeleteStaleShardsAsync(pages, pageCount), "샤드 정리");
    }
}

Task<> FirestoreSaveBackend::WriteProfileAsync(std::string uid, PublicProfileDto profile) {
    // A batch is refused whole: an entry of a closed week that the server would refuse is left out, so that the
    // profile, the open week and the visit still publish.
    HeldScores held;
    if (std::ranges::any_of(profile.Seasons, &PublicSeasonEntryDto::IsScoreClosed)) {
        for (const Document& entry : co_await Db().ListAsync(CloudPaths::RankEntries(uid))) {
            if (entry["score"].IsInteger()) held.emplace(entry.Id(), entry["score"].AsInt64());
        }
    }
    WriteBatch batch;
    batch.Set(CloudPaths::Profile(uid), PlayerDocuments::ToProfileMap(profile));
    for (const PublicSeasonEntryDto& entry : profile.Seasons) {
        if (entry.SeasonId.empty() || (entry.IsScoreClosed && !IsTakenAfterClose(held, entry))) continue;
        batch.Set(CloudPaths::RankEntries(uid) / entry.SeasonId, PlayerDocuments::ToSeasonMap(entry));
    }
    co_await Db().CommitAsync(std::move(batch));
    if (profile.Visit) co_await Db().SetAsync(CloudPaths::Visit(uid), PlayerDocuments::ToVisitMap(*profile.Visit));
}

Task<> FirestoreSaveBackend::WriteSeasonAsync(std::string uid, PublicSeasonEntryDto entry) {
    co_await Db().SetAsync(CloudPaths::RankEntries(uid) / entry.SeasonId, PlayerDocuments::ToSeasonMap(entry));
}

Task<bool> FirestoreSaveBackend::DeleteStaleShardsAsync(DocumentPath pages, int keepPageCount) {
    WriteBatch batch;
    for (const Document& page : co_await Db().ListAsync(pages)) {
        if (!IsPageWritten(page, keepPageCount)) batch.Delete(page.Path);
        if (batch.Size() >= _maxBatchOps) co_await Db().CommitAsync(std::exchange(batch, {}));
    }
    if (batch.Size() > 0) co_await Db().CommitAsync(std::move(batch));
    co_return true;
}

Task<bool> FirestoreSaveBackend::DeleteDocumentsAsync(std::string uid) {
    WriteBatch batch;
    batch.Delete(CloudPaths::SaveSummary(uid));
    batch.Delete(CloudPaths::Visit(uid));
    batch.Delete(CloudPaths::Profile(uid));
    const std::vector<DocumentPath> collections{
        CloudPaths::Save(uid), ShardCollection(SaveDoc(uid, SaveDomain::Town), SaveDomain::Town),
        ShardCollection(SaveDoc(uid, SaveDomain::Cats), SaveDomain::Cats), CloudPaths::RankEntries(uid)};
    for (const DocumentPath& collection : collections) {
        for (const Document& document : co_await Db().ListAsync(collection)) {
            batch.Delete(document.Path);
            if (batch.Size() >= _maxBatchOps) co_await Db().CommitAsync(std::exchange(batch, {}));
        }
    }
    co_await Db().CommitAsync(std::move(batch));
    co_return true;
}

// Reading.

Task<SaveMetaRead> FirestoreSaveBackend::ReadMetaAsync(std::string uid) {
    if (!IsReady(uid)) return TaskFromResult(SaveMetaRead());
    return OrNeutral(FetchMetaAsync(uid), "메타 read");
}

Task<SaveDocuments> FirestoreSaveBackend::DownloadSaveAsync(std::string uid) {
    if (!IsReady(uid)) co_return SaveDocuments();
    try {
        SaveDocuments domains;
        for (const Document& document : co_await Db().ListAsync(CloudPaths::Save(uid))) {
            const auto domain = TryResolveDomain(document.Id());
            if (domain) domains.push_back(co_await JoinDomainAsync(document, *domain));
        }
        co_return domains;
    } catch (const std::exception& error) {
        LogBackendFailure("세이브 download", error);
        ReportNonFatalCallback(error);
    }
    co_return SaveDocuments();
}

Task<std::optional<Leaderboard>> FirestoreSaveBackend::ReadLeaderboardAsync(std::string seasonId, int limit) {
    if (!IsReady(seasonId) || limit < 1) return TaskFromResult(std::optional<Leaderboard>());
    return OrNeutral(FetchLeaderboardAsync(seasonId, limit), "리더보드 read");
}

Task<int> FirestoreSaveBackend::CountRankAboveAsync(std::string seasonId, int myScore) {
    if (!IsReady(seasonId)) return TaskFromResult(-1);
    return OrNeutral(CountAboveAsync(seasonId, myScore), "순위 count", -1);
}

Task<std::optional<VisitDataDto>> FirestoreSaveBackend::ReadVisitDataAsync(std::string uid) {
    if (!IsReady(uid)) return TaskFromResult(std::optional<VisitDataDto>());
    return OrNeutral(FetchVisitAsync(uid), "방문 데이터 read");
}

Task<SaveMetaRead> FirestoreSaveBackend::FetchMetaAsync(std::string uid) {
    SaveMetaRead read{.IsSuccess = true};
    if (const auto summary = co_await Db().GetAsync(CloudPaths::SaveSummary(uid))) {
        read.Meta = PlayerDocuments::FromMetaMap(summary->Fields);
    }
    co_return read;
}

Task<SaveDomainDocumentDto> FirestoreSaveBackend::JoinDomainAsync(Document document, SaveDomain domain) {
    const int schemaVersion = ReadInt(document[SchemaField]);
    const int pageCount = ReadInt(document[ShardCountField]);
    for (const auto field : {SchemaField, UpdatedField, ShardCountField, ShardNameField}) document.Fields.Remove(field);
    if (IsSharded(domain)) {
        Json items = co_await ReadShardsAsync(ShardCollection(document.Path, domain), domain, pageCount);
        document.Fields.Set(ShardArrayField(domain), std::move(items));
    }
    co_return SaveDomainDocumentDto{domain, schemaVersion, document.Fields.Dump()};
}

Task<Json> FirestoreSaveBackend::ReadShardsAsync(DocumentPath pages, SaveDomain domain, int declaredShardCount) {
    const PagedItems expected = ItemsOf(domain);
    Json items = Json::Array();
    std::set<std::int64_t> indices;
    // Two of one kind are a town's own; two of one instance are one record joined twice. An item without an id is
    // given one as it loads.
    std::set<std::string, std::less<>> instances;
    int pagesRead = 0;
    for (const Document& page : co_await Db().QueryAsync(DocumentQuery::In(pages).OrderBy("index"))) {
        const Json& index = page["index"];
        // No upload writes a page below the first, or two of one index: either would join items that the town
        // never held.
        if (index.IsInteger() && index.AsInt64() < 0)
            ThrowDamaged(pages, fmt::format("페이지 {}의 index가 음수다.", page.Id()));
        if (!IsPageInUse(page, declaredShardCount)) continue;
        if (!indices.insert(index.AsInt64()).second)
            ThrowDamaged(pages, fmt::format("index {}인 페이지가 둘 이상이다.", index.AsInt64()));
        // A page in use without its list has lost its items: it is not counted as read, so the backup is damaged.
        const Json& entries = page["entries"];
        if (!entries.IsArray()) continue;
        ++pagesRead;
        for (const Json& item : entries.Items()) {
            const Json& id = item[expected.IdField];
            if (!id.IsInteger() || id.AsInt64() < 1)
                ThrowDamaged(pages, fmt::format("페이지 {}에 0보다 큰 정수 {}가 없는 항목이 있다.", page.Id(),
                                                expected.IdField));
            if (const std::string instance = InstanceIdOf(item, expected);
                !instance.empty() && !instances.insert(instance).second)
                ThrowDamaged(pages, fmt::format("{} {}인 항목이 둘 이상이다.", expected.InstanceIdField, instance));
            items.Add(item);
        }
    }
    if (pagesRead != declaredShardCount) {
        ThrowDamaged(pages,
                     fmt::format("_shardCount={}이지만 실제로 읽힌 페이지는 {}개다. 업로드가 중단된 백업으로 판단해",
                                 declaredShardCount, pagesRead));
    }
    // More than any town can hold comes from no game: the town would hardly draw.
    if (const int most = expected.Most(); std::ssize(items.Items()) > most)
        ThrowDamaged(pages,
                     fmt::format("항목 {}개는 한 마을이 가질 수 있는 {}개보다 많다.", items.Items().size(), most));
    co_return items;
}

Task<std::optional<Leaderboard>> FirestoreSaveBackend::FetchLeaderboardAsync(std::string seasonId, int limit) {
    Leaderboard rows;
    for (const Document& entry :
         co_await Db().QueryAsync(EntriesOf(seasonId).OrderByDescending("score").Limit(limit))) {
        if (auto row = PlayerDocuments::BuildLeaderboardEntry(entry)) rows.push_back(std::move(*row));
    }
    co_return rows;
}

Task<int> FirestoreSaveBackend::CountAboveAsync(std::string seasonId, int score) {
    co_return static_cast<int>(co_await Db().CountAsync(EntriesOf(seasonId).WhereGreater("score", score)));
}

Task<std::optional<VisitDataDto>> FirestoreSaveBackend::FetchVisitAsync(std::string uid) {
    const auto town = co_await Db().GetAsync(CloudPaths::Visit(uid));
    if (!town) co_return std::nullopt;
    co_return PlayerDocuments::FromVisitMap(town->Fields);
}

}  // namespace qm
