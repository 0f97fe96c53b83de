#include "platform/localcloud/server/AccessRules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/cloud/CloudPaths.h"

namespace qm::AccessRules {
namespace {

constinit GameTables Deployed;

/// In a pattern, stands for any one name. No name can be this.
constexpr std::string_view Any = "/";

bool Matches(const DocumentPath& path, std::initializer_list<std::string_view> pattern) {
    return std::ranges::equal(path.Names(), pattern, [](std::string_view name, std::string_view wanted) {
        return wanted == Any || name == wanted;
    });
}

bool IsOpenTo(std::string_view caller, const DocumentPath& path) {
    const auto& names = path.Names();
    if (names[0] == "users") return names.size() > 1 && names[1] == caller;
    return names[0] == "publicProfiles" || names[0] == "appConfigs" || (names[0] == "globalMail" && !caller.empty());
}

bool SelectsEdgesOf(std::string_view caller, const DocumentQuery::Filter& filter) {
    if (caller.empty() || filter.Value != Json(caller)) return false;
    if (filter.Is == DocumentQuery::Test::Contains) return filter.Field == "users";
    return filter.Is == DocumentQuery::Test::Equal && (filter.Field == "requesterUid" || filter.Field == "receiverUid");
}

bool IsPrivateDocumentOf(std::string_view uid, const DocumentPath& path) {
    return Matches(path, {"users", uid, "save", Any}) || Matches(path, {"users", uid, "save", Any, "tiles", Any}) ||
           Matches(path, {"users", uid, "save", Any, "entries", Any}) || path == CloudPaths::SaveSummary(uid) ||
           path == CloudPaths::PushState(uid);
}

bool IsPublicDocumentOf(std::string_view uid, const DocumentPath& path) {
    return path == CloudPaths::Profile(uid) || path == CloudPaths::Visit(uid) ||
           Matches(path, {"publicProfiles", uid, CloudPaths::RankGroup, Any});
}

bool IsVisit(const DocumentPath& path) {
    return Matches(path, {"publicProfiles", Any, "visit", "town"});
}

bool IsText(const Json& value) {
    return value.IsString();
}

bool IsInt(const Json& value) {
    return value.IsInteger() && std::in_range<int>(value.AsInt64());
}

bool IsInt64(const Json& value) {
    return value.IsInteger();
}

bool IsBool(const Json& value) {
    return value.IsBool();
}

bool IsServerTime(const Json& value) {
    return value == Timestamp::ServerTime();
}

/// Each of the named fields is missing or passes the test.
bool Holds(const Json& fields, std::initializer_list<std::string_view> names, bool (*test)(const Json&)) {
    return std::ranges::all_of(names, [&](auto name) { return !fields.Contains(name) || test(fields[name]); });
}

bool IsCat(const Json& cat) {
    return Holds(cat, {"catId", "bodyShape", "tailLength"}, IsInt) &&
           std::ranges::all_of(cat["equippedSkinIds"].Items(), IsInt);
}

/// A piece as the game writes it. A rolled colour's channels take three bits for each of fifteen groups, more than 32.
bool IsTile(const Json& tile) {
    return Holds(tile, {"tileObjectId", "cellX", "cellY", "level", "paletteId", "colorRandomSeed"}, IsInt) &&
           Holds(tile, {"isFlipped"}, IsBool) && Holds(tile, {"colorRandomChannels"}, IsInt64);
}

/// Whether an entry would take a higher place in its week than the one that the server holds.
bool RaisesScore(const Json& fields, const Json& stored) {
    if (!fields.Contains("score")) return false;
    const Json& held = stored["score"];
    return !held.IsInteger() || !fields["score"].IsInteger() || fields["score"].AsInt64() > held.AsInt64();
}

/// A week that the ranking has, that has begun and whose ranks the entry may still move: a rank counts the higher
/// scores of the week. Once its scores have closed, nobody can join the week or rise in it, which would push down those
/// who entered it, but an entry that the server holds may still be written again as it stands or lower: the game
/// rewrites each week it entered with the current nickname and level.
bool IsOfRankedWeek(const Json& fields, const std::optional<Document>& stored, DateTime now) {
    const Json& seasonId = fields["seasonId"];
    if (!seasonId.IsString() || !Deployed.Week) return false;
    const std::optional<RankWeek> week = Deployed.Week(seasonId.AsString());
    if (!week || now < week->Start) return false;
    return now < week->ScoreClose || (stored && !RaisesScore(fields, stored->Fields));
}

/// A tag tells apart the players of one nickname, and is made from the uid, so nobody can wear another's.
bool IsOwnTag(std::string_view caller, const Json& fields) {
    if (!fields.Contains("nicknameTag")) return true;
    const Json& tag = fields["nicknameTag"];
    return IsText(tag) &&
           (tag.AsString().empty() || (Deployed.DisplayTag && tag.AsString() == Deployed.DisplayTag(caller)));
}

/// The search finds a player by the key, which must be the one of the nickname that it shows.
bool IsKeyOfOwnNickname(const Json& fields) {
    if (!fields.Contains("_nicknameKey")) return true;
    if (!Deployed.NicknameKey || !IsText(fields["_nicknameKey"]) || !Holds(fields, {"nickname"}, IsText)) return false;
    const std::string nickname = fields.Contains("nickname") ? fields["nickname"].AsString() : "";
    return fields["_nicknameKey"].AsString() == Deployed.NicknameKey(nickname);
}

bool IsListOfAtMost(const Json& fields, std::string_view name, int (*most)()) {
    if (!fields.Contains(name)) return true;
    const Json& list = fields[name];
    return list.IsArray() && most && std::ssize(list.Items()) <= most();
}

/// Each region once, and one that the town can have.
bool AreTownRegions(const Json& regions) {
    if (!regions.IsArray()) return false;
    std::vector<int> seen;
    for (const Json& region : regions.Items()) {
        if (!IsInt(region) || !Deployed.HasRegion || !Deployed.HasRegion(static_cast<int>(region.AsInt64()))) {
            return false;
        }
        seen.push_back(static_cast<int>(region.AsInt64()));
    }
    std::ranges::sort(seen);
    return std::ranges::adjacent_find(seen) == seen.end();
}

/// A visitor's game passes over what is no map in the list, but reads a map whole or not at all.
bool AreMapsOf(const Json& fields, std::string_view name, bool (*test)(const Json&)) {
    return std::ranges::all_of(fields[name].Items(),
                               [test](const Json& item) { return !item.IsObject() || test(item); });
}

/// No more of a town than a town can hold, which a visitor's game builds and runs, and each piece and cat of the
/// kinds that it reads: one field of another kind would keep the town shut to every visitor.
bool IsTownThatCouldBe(const Json& fields) {
    return IsListOfAtMost(fields, "cats", Deployed.MostCats) &&
           IsListOfAtMost(fields, "tiles", Deployed.MostPlacements) &&
           (!fields.Contains("unlockedRegions") || AreTownRegions(fields["unlockedRegions"])) &&
           AreMapsOf(fields, "tiles", IsTile) && AreMapsOf(fields, "cats", IsCat);
}

/// Profiles and ranking entries are read in lists, which one malformed document would spoil for everybody.
bool IsFitToPublish(std::string_view caller, const DocumentPath& path, const Json& fields, const DocumentStore& store) {
    // An entry lies under its week's id, or one player could fill the ranking.
    if (Matches(path, {"publicProfiles", Any, CloudPaths::RankGroup, Any}) &&
        (fields["seasonId"] != Json(path.Id()) || !IsOfRankedWeek(fields, store.Get(path), store.Now()))) {
        return false;
    }
    if (IsVisit(path) && !IsTownThatCouldBe(fields)) return false;
    return Holds(fields, {"nickname"}, IsText) && IsOwnTag(caller, fields) &&
           Holds(fields, {"updatedAt"}, IsServerTime) &&
           Holds(fields, {"score", "fixedScore", "townScore", "level", "frameId", "nicknameThemeId"}, IsInt) &&
           IsCat(fields["repCat"]) && IsKeyOfOwnNickname(fields);
}

/// Whether the value holds no more than `depth` arrays and maps one in another.
bool NestsWithin(const Json& value, int depth) {
    if (!value.IsArray() && !value.IsObject()) return true;
    if (depth == 0) return false;
    const auto within = [depth](const Json& inner) { return NestsWithin(inner, depth - 1); };
    return std::ranges::all_of(value.Items(), within) &&
           std::ranges::all_of(value.Members(), [&](const auto& member) { return within(member.second); });
}

/// What a visit shows of a town grows with it up to what a town can hold, and only the limit of the whole document
/// bounds the bytes of that.
bool IsBoundedByDocument(const DocumentPath& path, std::string_view field) {
    return IsVisit(path) && (field == "tiles" || field == "unlockedRegions" || field == "cats");
}

bool FitsLimits(const DocumentPath& path, const Json& fields, bool isPublic, const WriteLimits& limits) {
    if (!NestsWithin(fields, Json::MaxDepth) || std::ssize(fields.Dump()) > limits.MaxDocumentBytes) return false;
    return !isPublic || std::ranges::all_of(fields.Members(), [&](const auto& member) {
        return IsBoundedByDocument(path, member.first) ||
               std::ssize(member.second.Dump()) <= limits.MaxPublicFieldBytes;
    });
}

}  // namespace

void Deploy(const GameTables& tables) {
    Deployed = tables;
}

bool MayRead(std::string_view caller, const DocumentPath& path, const Json& fields) {
    if (IsOpenTo(caller, path)) return true;
    return Matches(path, {"friendEdges", Any}) && std::ranges::count(fields["users"].Items(), Json(caller)) > 0;
}

bool MayQuery(std::string_view caller, const DocumentQuery& query) {
    if (query.IsGroup) return Matches(query.Collection, {CloudPaths::RankGroup});
    if (query.Collection != CloudPaths::FriendEdges()) return IsOpenTo(caller, query.Collection);
    return std::ranges::any_of(query.Filters, [&](const auto& filter) { return SelectsEdgesOf(caller, filter); });
}

bool MayWrite(std::string_view caller, const WriteBatch::Write& write, const DocumentStore& store, bool isBanned,
              const WriteLimits& limits) {
    if (caller.empty()) return false;
    const bool isPublic = IsPublicDocumentOf(caller, write.Path);
    if (!isPublic && !IsPrivateDocumentOf(caller, write.Path)) return false;
    if (!write.Fields) return true;
    if (!FitsLimits(write.Path, *write.Fields, isPublic, limits)) return false;
    // A banned player publishes nothing, but may still take down what is there by deleting the account.
    return !isPublic || (!isBanned && IsFitToPublish(caller, write.Path, *write.Fields, store));
}

bool IsBanned(const DocumentStore& store, std::string_view uid) {
    const Json ban = store.FieldsOf(CloudPaths::Ban(uid));
    return ban["active"].BoolOr(false) &&
           store.Now() < Timestamp::Read(ban["expiresAt"]).value_or(DateTime::MaxValue());
}

}  // namespace qm::AccessRules
