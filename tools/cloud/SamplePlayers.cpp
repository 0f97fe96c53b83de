/*
 * Fills a local cloud with invented players for the ranking and can give one player friends,
 * requests and referrals from among them. Add builds a whole save per number, with regions,
 * furniture, cats and weekly scores, projects it to a public profile and stores the documents made
 * from that. A sample's number is its random seed and also decides its nickname and account name,
 * so Befriend finds the same accounts again without a list. Add therefore has to come first;
 * Befriend then acts through the server's functions.
 */
#include "cloud/SamplePlayers.h"

#include "cloud/Operator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <vector>

#include "backend/documents/save/PlayerDocuments.h"
#include "backend/save/PublicProfileProjector.h"
#include "core/Random.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/ProfileCosmeticData.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/account/AuthAccountLogic.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "platform/cloud/CloudPaths.h"
#include "platform/cloud/Document.h"

namespace qm {
namespace {

// Order matters in both lists: names are computed from a sample's number and Befriend looks
// accounts up by them, so a change here cuts off samples already added.
constexpr std::array FirstNames{"Cosy",  "Sunny", "Minty", "Fuzzy", "Dozy",  "Merry", "Misty",
                                "Plump", "Silky", "Tiny",  "Lucky", "Honey", "Maple", "Peach",
                                "Cloud", "Daisy", "Cocoa", "Berry", "Dandy", "Snowy"};
constexpr std::array LastNames{"Paws",   "Purr",   "Tabby",  "Socks",   "Yarn",   "Quilt", "Bean",
                               "Mitten", "Button", "Tail",   "Patch",   "Bobbin", "Nap",   "Loaf",
                               "Whisk",  "Fluff",  "Pompom", "Thimble", "Mew",    "Stitch"};
// NicknameOf pairs the words differently for each regular number below 20 * 20 = 400. Past that,
// names would repeat and two samples would share an account.
static_assert(FirstNames.size() * LastNames.size() == SamplePlayers::MaxCount);

struct Plot {
    Vec2Int Origin;
    Vec2Int Size;
};

/// Ground well inside each of the first regions, in the order of their indices.
constexpr std::array<Plot, 6> Gardens{{{{-29, -8}, {11, 10}},
                                       {{-38, -8}, {8, 10}},
                                       {{-17, -8}, {9, 10}},
                                       {{-29, 3}, {11, 9}},
                                       {{-38, 3}, {8, 9}},
                                       {{-17, 3}, {9, 9}}}};
// Reaches into the first garden, which starts at (-29, -8) and measures 11 by 10, so HasRoom has
// to keep it free.
constexpr Plot GatePath{{-25, -9}, {3, 5}};
// Tries, not objects: one that finds no room is dropped, so the loop ends even in a full garden,
// and a region can get fewer than 40 wares.
constexpr int PlacementTriesPerRegion = 40;
constexpr int LevelsPerRegion = 15;

template <class Row, class Test>
std::vector<int> IndicesWhere(const KeyedTable<Row>& table, Test test) {
    std::vector<int> indices;
    for (const auto& [index, row] : table) {
        if (test(row)) indices.push_back(index);
    }
    return indices;
}

Vec2Int FootprintOf(int tileObjectId) {
    return TileObjectFootprintUtils::GetFootprintSize(GameDataContainer::TileObjectsByIndex().Find(tileObjectId),
                                                      false);
}

/// With a cell to spare on each side, so that the cats can get everywhere.
bool HasRoom(const PlayerSaveData& save, Vec2Int cell, Vec2Int size) {
    using TileObjectFootprintUtils::Overlaps;
    // The path is tested against the bare footprint, other tiles against one grown by a cell on
    // every side: 2 by 1 at (5, 5) becomes 4 by 3 at (4, 4).
    return !Overlaps(cell, size, GatePath.Origin, GatePath.Size) &&
           std::ranges::none_of(save.PlacedTiles(), [&](const auto& tile) {
               return Overlaps(cell - 1, size + 2, {tile->CellX, tile->CellY}, FootprintOf(tile->TileObjectId));
           });
}

void Place(PlayerSaveData& save, int tileObjectId, Vec2Int cell) {
    const auto tile = std::make_shared<TownTilePlacementSaveRecord>(tileObjectId, cell.x, cell.y, false);
    tile->Level = 1;
    tile->PaletteId = PaintPaletteIds::Original;
    save.PlacedTiles().push_back(tile);
}

// Preset tiles are placed without asking HasRoom; once there, they count as obstacles for the
// furniture.
void OpenRegion(PlayerSaveData& save, int region) {
    save.Town().TryUnlockRegion(region);
    if (const auto* presets = GameDataContainer::RegionPresetTilesByRegionId().Find(region)) {
        for (const RegionPresetTileData& preset : *presets)
            Place(save, preset.TileObjectId, {preset.GridX, preset.GridY});
    }
}

void Furnish(PlayerSaveData& save, const Plot& garden, Random& random) {
    const auto wares = IndicesWhere(GameDataContainer::TileObjectsByIndex(),
                                    [](const TileObjectData& row) { return row.Type == TileObjectType::Purchase; });
    for (int i = 0; i < PlacementTriesPerRegion; ++i) {
        const int id = random.Pick(wares);
        const Vec2Int size = FootprintOf(id);
        // How far the ware can move within the garden. The + 1 below lets it also stand against
        // the far edge: a 2 by 3 ware in an 11 by 10 garden has a slack of 9 by 7, so its x offset
        // runs from 0 to 9.
        const Vec2Int slack = garden.Size - size;
        const Vec2Int cell = garden.Origin + Vec2Int{random.Next(slack.x + 1), random.Next(slack.y + 1)};
        if (HasRoom(save, cell, size)) Place(save, id, cell);
    }
}

void AdoptCats(PlayerSaveData& save, int count, Random& random) {
    const auto kinds =
        IndicesWhere(GameDataContainer::CatsByIndex(), [](const CatData& row) { return row.IsStageCat(); });
    const auto bodyShapes = EnumValues<CatBodyShape>();
    const auto tailLengths = EnumValues<CatTailLength>();
    for (int i = 0; i < count; ++i) {
        // The returned pointer shares its record with the save, so the shapes set below end up
        // there.
        const auto cat = save.Cats().emplace_back(std::make_shared<CatSaveRecord>(random.Pick(kinds)));
        cat->BodyShape = random.Pick(bodyShapes);
        cat->TailLength = random.Pick(tailLengths);
    }
}

// FirstNamesake itself is left out: it keeps a regular name and account, and the numbers after it
// borrow that name.
bool IsNamesake(int number) {
    return number > SamplePlayers::FirstNamesake &&
           number < SamplePlayers::FirstNamesake + SamplePlayers::NamesakeCount;
}

bool IsMarkup(int number) {
    return number == SamplePlayers::FirstNamesake + SamplePlayers::NamesakeCount;
}

std::string NicknameOf(int number) {
    if (IsNamesake(number)) return NicknameOf(SamplePlayers::FirstNamesake);
    if (IsMarkup(number)) return SamplePlayers::MarkupNickname;
    const size_t first = number % FirstNames.size();
    // The last name moves on by one each time the first names start over, which keeps the pairs
    // distinct. For regular numbers, 1 gives SunnyPurr and 21 gives SunnyTabby.
    return fmt::format("{}{}", FirstNames[first], LastNames[(first + number / FirstNames.size()) % LastNames.size()]);
}

/// The account behind a sample: namesakes need accounts of their own.
std::string AccountNameOf(int number, const std::string& nickname) {
    // Samples that share a nickname would otherwise all land on one account. A special number 7
    // would become sample007.
    return IsNamesake(number) || IsMarkup(number) ? fmt::format("sample{:03}", number) : nickname;
}

int PickCosmetic(const KeyedTable<ProfileCosmeticData>& table, Random& random) {
    std::vector<int> indices;
    for (const auto& [index, row] : table) indices.push_back(index);
    return indices.empty() ? 0 : random.Pick(indices);
}

/// Minutes, hours or days ago.
TimeSpan UpdatedAgo(int number, Random& random) {
    switch (number % 3) {
        case 0: return TimeSpan::FromMinutes(1 + random.Next(59));
        case 1: return TimeSpan::FromHours(1 + random.Next(23));
        default: return TimeSpan::FromDays(1 + random.Next(20));
    }
}

/// `seasonIds` holds this week's first, then the past weeks', newest first.
PublicProfileDto MakeProfile(int number, const std::vector<std::string>& seasonIds, Random& random) {
    PlayerSaveData save;
    save.Profile().SetNickname(NicknameOf(number));
    save.Profile().SetNicknameTag(NicknameFilterLogic::GenerateTag(random));
    save.Profile().SetFrameId(PickCosmetic(GameDataContainer::ProfileFramesByIndex(), random));
    save.Profile().SetNicknameThemeId(PickCosmetic(GameDataContainer::ProfileNicknameThemesByIndex(), random));

    // Town sizes repeat with the number: 0 has one region, 5 has six, and 6 starts again with one.
    // Level, furniture and cats follow from it.
    const int regions = 1 + number % std::ssize(Gardens);
    save.SetLevel(regions * LevelsPerRegion - random.Next(LevelsPerRegion / 2));
    // All regions are opened before the first is furnished, so that HasRoom already sees the
    // preset tiles of neighbouring regions.
    for (int region = 0; region < regions; ++region) OpenRegion(save, region);
    for (int region = 0; region < regions; ++region) Furnish(save, Gardens[region], random);
    AdoptCats(save, regions * 3 + random.Next(3), random);

    // Taken once the town is complete, as the scores below are derived from it.
    const int fixedScore = TownScoreLogic::ComputeFixedScore(save);
    for (size_t week = 0; week < seasonIds.size(); ++week) {
        const auto season = save.TownRank().GetOrCreateTownRankSeason(seasonIds[week]);
        season->Participation = RankParticipationState::Entered;
        season->WeeklyScore = random.Next(fixedScore / 2);
        // A past week's score closed with the town as it was then, a little smaller than now.
        if (week > 0) season->FixedScoreSnapshot = fixedScore - random.Next(fixedScore / 10 + 1);
    }
    const std::string current = seasonIds.empty() ? std::string() : seasonIds.front();
    return PublicProfileProjector::ProjectProfile(save, fixedScore, current, current);
}

/// This week's first. Weeks outside the ranking's calendar are left out.
std::vector<std::string> SeasonIdsOf(DateTime now, int weeks) {
    std::vector<std::string> ids;
    for (int week = 0; week < weeks; ++week) {
        std::string id = TownRankSeasonLogic::GetSeasonId(now - TimeSpan::FromDays(7.0 * week));
        // An empty id marks a week outside the calendar. Steps that fall into the same season are
        // kept once, so the list can be shorter than the weeks asked for.
        if (!id.empty() && std::ranges::find(ids, id) == ids.end()) ids.push_back(std::move(id));
    }
    return ids;
}

}  // namespace

void SamplePlayers::Add(LocalCloud& cloud, int count, int weeks) {
    // Resets the tables on the way out, also after a throw, but only if they were loaded here;
    // tables that were already in use stay.
    ScopeGuard borrowedTables;
    if (!GameDataContainer::IsInitialized()) {
        GameDataContainer::Initialize();
        borrowedTables = ScopeGuard(GameDataContainer::Reset);
    }
    const std::vector<std::string> seasonIds = SeasonIdsOf(cloud.Now(), weeks);
    DocumentStore store = cloud.Documents();
    for (int number = 0; number < count; ++number) {
        // With the same weeks and tables, adding again repeats the same draws. Their order
        // matters: one more draw inside MakeProfile shifts those that follow, UpdatedAgo's
        // included.
        Random random(number);
        const PublicProfileDto profile = MakeProfile(number, seasonIds, random);
        // Finds the account of an earlier run, so a repeated run rewrites the sample rather than
        // adding another.
        const std::string uid = cloud.Players().FindOrCreate(AccountNameOf(number, profile.Nickname)).Uid;
        const Json updatedAt = Timestamp::Of(cloud.Now() - UpdatedAgo(number, random));
        store.Set(CloudPaths::Profile(uid), PlayerDocuments::ToProfileMap(profile));
        // Set after the map, so that this later write decides what updatedAt holds.
        store.SetField(CloudPaths::Profile(uid), "updatedAt", updatedAt);
        store.Set(CloudPaths::Visit(uid), PlayerDocuments::ToVisitMap(*profile.Visit));
        for (const PublicSeasonEntryDto& entry : profile.Seasons) {
            const DocumentPath path = CloudPaths::RankEntries(uid) / entry.SeasonId;
            store.Set(path, PlayerDocuments::ToSeasonMap(entry));
            store.SetField(path, "updatedAt", updatedAt);
        }
        std::cout << AuthAccountLogic::ComposeDisplayName(profile.Nickname, profile.NicknameTag) << '\n';
    }
}

void SamplePlayers::Befriend(LocalCloud& cloud, const Account& player, const Relations& relations) {
    // Friends and requests use different samples, while referrals start again from the first. With
    // 3 friends, 2 requests and 4 referrals, 5 samples are needed: 0 to 2 become friends, 3 and 4
    // only ask, and 0 to 3 name the player as inviter.
    const int needed = std::max(relations.Friends + relations.Requests, relations.Referrals);
    std::vector<std::string> samples;
    for (int number = 0; std::ssize(samples) < needed && number < SamplePlayers::MaxCount; ++number) {
        const auto account = cloud.Players().FindByName(AccountNameOf(number, NicknameOf(number)));
        // The player may be one of the samples and must not befriend herself. Numbers without an
        // account are passed over.
        if (account && account->Uid != player.Uid) samples.push_back(account->Name);
    }
    // Checked before the first call, so that too few samples leave nothing half done.
    if (std::ssize(samples) < needed) {
        throw ArgumentError(fmt::format("there are only {} samples to act; add more first", samples.size()));
    }
    // CallAs throws when the server refuses a call, but a function can also answer normally with a
    // word that means no, and that has to end the run too. Calls already made stay, as no
    // transaction spans them.
    const auto act = [&](const std::string& actor, const char* function, const std::string& other) {
        const std::string answer = Operator::CallAs(cloud, actor, function, "@" + other)["result"].AsString();
        if (answer != "OK" && answer != "ACCEPTED_IMMEDIATELY") {
            throw ArgumentError(
                fmt::format("{} {} {}: {}; has the player published a profile?", actor, function, other, answer));
        }
    };
    for (int i = 0; i < relations.Friends + relations.Requests; ++i) {
        act(samples[i], "sendFriendRequest", player.Uid);
        // The request has to be there before the player can accept it, so the two calls go in
        // pairs.
        if (i < relations.Friends) act(player.Uid, "acceptFriendRequest", samples[i]);
    }
    for (int i = 0; i < relations.Referrals; ++i) act(samples[i], "createReferral", player.Uid);
}

}  // namespace qm
