/*
 * Converts a backup's summary and a player's public records to the maps that the database stores,
 * and back where they are read again. The field names are the contract between the two directions,
 * so a name changed in a To function has to change in its reader too, and documents already stored
 * keep the old one. The profile and season maps are only written here; BuildLeaderboardEntry picks
 * its row out of fields that ToSeasonMap writes. Lists pass through two small templates that take
 * the conversion of one item as a parameter.
 */
#include "backend/documents/save/PlayerDocuments.h"

#include <functional>

#include "backend/documents/database/DocumentValues.h"

namespace qm::PlayerDocuments {
namespace {

using namespace DocumentValues;

// Starts from an array and not from a null value, so an empty vector is stored as an empty list.
template <class T, class Convert>
Json ToList(const std::vector<T>& items, Convert convert) {
    Json list = Json::Array();
    for (const T& item : items) list.Add(convert(item));
    return list;
}

/// Passes over the items that are not maps.
template <class T>
std::vector<T> ReadMaps(const Json& list, T (*read)(const Json&)) {
    std::vector<T> items;
    for (const Json& item : list.Items()) {
        // The result can be shorter than the stored list, and positions in the two need not match:
        // a list of map, 5, map gives two items, the second of which came from position 2.
        if (item.IsObject()) items.push_back(read(item));
    }
    return items;
}

Json ToTileMap(const VisitTileDto& tile) {
    return Json::Object({{"tileObjectId", tile.TileObjectId},
                         {"cellX", tile.CellX},
                         {"cellY", tile.CellY},
                         {"isFlipped", tile.IsFlipped},
                         {"level", tile.Level},
                         {"paletteId", tile.PaletteId},
                         {"colorRandomSeed", tile.ColorRandomSeed},
                         {"colorRandomChannels", tile.ColorRandomChannels}});
}

// Has to name the same eight fields as ToTileMap. colorRandomChannels alone goes through
// ReadInt64, because a value wider than an int would not survive ReadInt.
VisitTileDto ReadTile(const Json& fields) {
    return {.TileObjectId = ReadInt(fields["tileObjectId"]),
            .CellX = ReadInt(fields["cellX"]),
            .CellY = ReadInt(fields["cellY"]),
            .IsFlipped = fields["isFlipped"].BoolOr(false),
            .Level = ReadInt(fields["level"]),
            .PaletteId = ReadInt(fields["paletteId"]),
            .ColorRandomSeed = ReadInt(fields["colorRandomSeed"]),
            .ColorRandomChannels = ReadInt64(fields["colorRandomChannels"])};
}

}  // namespace

Json ToMetaMap(const SaveMetaDto& meta) {
    return Json::Object({{"savedAt", meta.SavedAt},
                         {"saveSchemaVersion", meta.SaveSchemaVersion},
                         {"csRevision", meta.CsRevision},
                         {"level", meta.Level},
                         {"catCount", meta.CatCount},
                         {"nickname", meta.Nickname},
                         {"lastBackupDeviceId", meta.LastBackupDeviceId},
                         {"lastBackupDeviceName", meta.LastBackupDeviceName},
                         {"language", meta.Language}});
}

// savedAt comes back as the text that the uploader put there. It is not a server timestamp like
// updatedAt in the profile and season maps.
SaveMetaDto FromMetaMap(const Json& fields) {
    return {.SavedAt = ReadText(fields["savedAt"]),
            .SaveSchemaVersion = ReadInt(fields["saveSchemaVersion"]),
            .CsRevision = ReadText(fields["csRevision"]),
            .Level = ReadInt(fields["level"]),
            .CatCount = ReadInt(fields["catCount"]),
            .Nickname = ReadText(fields["nickname"]),
            .LastBackupDeviceId = ReadText(fields["lastBackupDeviceId"]),
            .LastBackupDeviceName = ReadText(fields["lastBackupDeviceName"]),
            .Language = ReadText(fields["language"])};
}

// FirestoreFriendBackend searches by _nicknameKey with an exact match and sorts the hits by
// updatedAt, so a profile written without either field drops out of the nickname search.
Json ToProfileMap(const PublicProfileDto& profile) {
    return Json::Object({{"nickname", profile.Nickname},
                         {"nicknameTag", profile.NicknameTag},
                         {"_nicknameKey", profile.NicknameKey},
                         {"repCat", ToCatMap(profile.RepCat)},
                         {"fixedScore", profile.FixedScore},
                         {"townScore", profile.TownScore},
                         {"level", profile.Level},
                         {"frameId", profile.FrameId},
                         {"nicknameThemeId", profile.NicknameThemeId},
                         {"updatedAt", Timestamp::ServerTime()}});
}

// Repeats the nickname, cat, frame and level of the profile, so that a leaderboard row or a
// friend's row can be built from this document alone. The copies are as old as the entry: a new
// nickname shows in those rows once the entry is written again.
Json ToSeasonMap(const PublicSeasonEntryDto& entry) {
    return Json::Object({{"seasonId", entry.SeasonId},
                         {"weeklyScore", entry.WeeklyScore},
                         {"participation", ToInt(entry.Participation)},
                         {"score", entry.Score},
                         {"nickname", entry.Nickname},
                         {"nicknameTag", entry.NicknameTag},
                         {"repCat", ToCatMap(entry.RepCat)},
                         {"frameId", entry.FrameId},
                         {"nicknameThemeId", entry.NicknameThemeId},
                         {"level", entry.Level},
                         {"updatedAt", Timestamp::ServerTime()}});
}

// The uid is not a field of the entry but comes from its path. For a/u1/b/s1 the parent collection
// is a/u1/b, and the document above that is u1.
std::optional<LeaderboardEntryDto> BuildLeaderboardEntry(const Document& entry) {
    const DocumentPath collection = entry.Path.Parent();
    // A collection path of one name lies at the root, with no document above it that could give a
    // uid.
    if (collection.Names().size() == 1) return std::nullopt;
    return LeaderboardEntryDto{.Uid = collection.Parent().Id(),
                               .Nickname = ReadText(entry["nickname"]),
                               .NicknameTag = ReadText(entry["nicknameTag"]),
                               .RepCat = ReadCat(entry["repCat"]),
                               .Score = ReadInt(entry["score"]),
                               .FrameId = ReadInt(entry["frameId"]),
                               .NicknameThemeId = ReadInt(entry["nicknameThemeId"])};
}

Json ToVisitMap(const VisitDataDto& visit) {
    return Json::Object({{"nickname", visit.Nickname},
                         {"nicknameTag", visit.NicknameTag},
                         {"tiles", ToList(visit.Tiles, ToTileMap)},
                         {"unlockedRegions", ToList(visit.UnlockedRegions, std::identity())},
                         {"cats", ToList(visit.Cats, ToCatMap)}});
}

// Designated initialisers must follow the order in which VisitDataDto declares its members, so the
// lists come before the names here although ToVisitMap writes the names first.
VisitDataDto FromVisitMap(const Json& fields) {
    return {.Tiles = ReadMaps(fields["tiles"], ReadTile),
            .UnlockedRegions = ReadInts(fields["unlockedRegions"]),
            .Cats = ReadMaps(fields["cats"], ReadCat),
            .Nickname = ReadText(fields["nickname"]),
            .NicknameTag = ReadText(fields["nicknameTag"])};
}

}  // namespace qm::PlayerDocuments
