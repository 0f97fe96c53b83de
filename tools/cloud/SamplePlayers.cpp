#include "cloud/SamplePlayers.h"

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
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/account/AuthAccountLogic.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "platform/cloud/CloudPaths.h"

namespace qm {
namespace {

constexpr std::array FirstNames{"Cosy",  "Sunny", "Minty", "Fuzzy", "Dozy",  "Merry", "Misty",
                                "Plump", "Silky", "Tiny",  "Lucky", "Honey", "Maple", "Peach",
                                "Cloud", "Daisy", "Cocoa", "Berry", "Dandy", "Snowy"};
constexpr std::array LastNames{"Paws",   "Purr",   "Tabby",  "Socks",   "Yarn",   "Quilt", "Bean",
                               "Mitten", "Button", "Tail",   "Patch",   "Bobbin", "Nap",   "Loaf",
                               "Whisk",  "Fluff",  "Pompom", "Thimble", "Mew",    "Stitch"};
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
constexpr Plot GatePath{{-25, -9}, {3, 5}};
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
        const auto cat = save.Cats().emplace_back(std::make_shared<CatSaveRecord>(random.Pick(kinds)));
        cat->BodyShape = random.Pick(bodyShapes);
        cat->TailLength = random.Pick(tailLengths);
    }
}

PublicProfileDto MakeProfile(int number, const std::string& seasonId) {
    Random random(number);
    PlayerSaveData save;
    const size_t first = number % FirstNames.size();
    save.Profile().SetNickname(
        fmt::format("{}{}", FirstNames[first], LastNames[(first + number / FirstNames.size()) % LastNames.size()]));
    save.Profile().SetNicknameTag(NicknameFilterLogic::GenerateTag(random));

    const int regions = 1 + number % std::ssize(Gardens);
    save.SetLevel(regions * LevelsPerRegion - random.Next(LevelsPerRegion / 2));
    for (int region = 0; region < regions; ++region) OpenRegion(save, region);
    for (int region = 0; region < regions; ++region) Furnish(save, Gardens[region], random);
    AdoptCats(save, regions * 3 + random.Next(3), random);

    const int fixedScore = TownScoreLogic::ComputeFixedScore(save);
    if (!seasonId.empty()) {
        const auto season = save.TownRank().GetOrCreateTownRankSeason(seasonId);
        season->Participation = RankParticipationState::Entered;
        season->WeeklyScore = random.Next(fixedScore / 2);
    }
    return PublicProfileProjector::ProjectProfile(save, fixedScore, seasonId, seasonId);
}

}  // namespace

void SamplePlayers::Add(LocalCloud& cloud, int count) {
    ScopeGuard borrowedTables;
    if (!GameDataContainer::IsInitialized()) {
        GameDataContainer::Initialize();
        borrowedTables = ScopeGuard(GameDataContainer::Reset);
    }
    DocumentStore store = cloud.Documents();
    for (int number = 0; number < count; ++number) {
        const PublicProfileDto profile = MakeProfile(number, TownRankSeasonLogic::GetSeasonId(cloud.Now()));
        const std::string uid = cloud.Players().FindOrCreate(profile.Nickname).Uid;
        store.Set(CloudPaths::Profile(uid), PlayerDocuments::ToProfileMap(profile));
        store.Set(CloudPaths::Visit(uid), PlayerDocuments::ToVisitMap(*profile.Visit));
        for (const PublicSeasonEntryDto& entry : profile.Seasons) {
            store.Set(CloudPaths::RankEntries(uid) / entry.SeasonId, PlayerDocuments::ToSeasonMap(entry));
        }
        std::cout << AuthAccountLogic::ComposeDisplayName(profile.Nickname, profile.NicknameTag) << '\n';
    }
}

}  // namespace qm
