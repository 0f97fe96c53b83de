/*
 * Reads the town's tables: regions, the objects preset in them, and object themes with their
 * members. Regions and themes are keyed by their own index, while preset tiles and theme members
 * are grouped under the region or theme they belong to. Row readers either drop a row whose ids
 * are unusable or repair a bad value with a fallback, so that one bad cell seldom costs the whole
 * record.
 */
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"

namespace qm::GameDataLoader {
namespace {

std::optional<RegionPresetTileData> ReadPresetTile(const TableRow& row) {
    constexpr int Unset = RegionPresetTileData::UnsetCoordinate;
    // Region 0 is accepted, so a blank cell must read as something else: -1, which drops the row.
    const int region = row.Int("RegionId", -1);
    if (region < 0) return std::nullopt;

    // The preview cells default to the lowest int rather than 0 or -1, which stay usable as real
    // coordinates.
    RegionPresetTileData preset{
        .RegionId = region,
        .TileObjectId = row.Int("TileObjectId"),
        .GridX = row.Int("GridX"),
        .GridY = row.Int("GridY"),
        .PreviewGridX = row.Int("PreviewGridX", Unset),
        .PreviewGridY = row.Int("PreviewGridY", Unset),
    };
    if ((preset.PreviewGridX == Unset) != (preset.PreviewGridY == Unset)) {
        Log::Error(
            "[DataLoader] data_region_preset_tile: RegionId={} TileObjectId={} 의 프리뷰 좌표가 한쪽만 기입됐습니다 — "
            "실좌표로 폴백합니다.",
            region, preset.TileObjectId);
    }
    // A preview cell is taken whole or not at all. With GridX 4, GridY 7, PreviewGridX 10 and a
    // blank PreviewGridY, the preview becomes 4, 7 and HasSeparatePreviewCell answers false. This
    // must follow the check above, which needs to see which side was blank.
    if (preset.PreviewGridX == Unset || preset.PreviewGridY == Unset) {
        preset.PreviewGridX = preset.GridX;
        preset.PreviewGridY = preset.GridY;
    }
    return preset;
}

float ReadPreviewSize(const TableRow& row, std::string_view context) {
    constexpr std::string_view Column = "PreviewCameraOrthoSize";
    constexpr float Fallback = 1;
    // A blank cell reads as 0 and so meets the same error as a written 0 or a negative size. A
    // size of 0.5 is kept, though it is below the fallback.
    const float size = row.Float(Column);
    if (size > 0) return size;
    Log::Error("[DataLoader] {}: {} 누락 또는 0 이하({}). {}로 클램프합니다.", context, Column, size, Fallback);
    return Fallback;
}

Color ReadBackgroundColor(const TableRow& row, std::string_view context) {
    const std::string text = row.Text("BackgroundColor");
    // Spaces around the colour are ignored when parsing, but the message below quotes the cell as
    // it was read.
    if (const auto color = Color::Parse(Trim(text))) return *color;
    Log::Error("[DataLoader] {}: BackgroundColor 파싱 실패('{}'). 흰색으로 폴백합니다. #RRGGBB 표기를 확인하세요.",
               context, text);
    return Colors::White;
}

std::optional<TileObjectThemeMemberData> ReadThemeMember(const TableRow& row) {
    const int theme = row.Int("ThemeIndex");
    const int object = row.Int("TileObjectId");
    // Both ids start at 1, so a blank one, read as 0, is refused too.
    if (theme < 1 || object < 1) {
        Log::Error(
            "[DataLoader] data_tile_object_theme_member.csv: 유효하지 않은 행(ThemeIndex={}, TileObjectId={}). 이 행을 "
            "건너뜁니다.",
            theme, object);
        return std::nullopt;
    }
    return TileObjectThemeMemberData{
        .ThemeIndex = theme,
        .Comment = row.Text("Comment"),
        .TileObjectId = object,
        .GridX = row.Int("GridX"),
        .GridY = row.Int("GridY"),
        .IsFlipped = row.Bool("IsFlipped"),
    };
}

}  // namespace

KeyedTable<RegionData> LoadRegions(const TableSource& source) {
    const TableFile file(source, "data_region");
    const auto parse = [&](const TableRow& row) {
        const auto costType =
            Cells::ParseEnumOrWarn<GameItemType>(row.Text("UnlockCostType", "Coin"), "UnlockCostType", file.FileName());
        // An unreadable cost type falls back to Coin, so the region is kept. A CatCapacity of -5
        // is raised to -1, which still means no limit, while a blank one gives 0, room for no
        // cats. A negative cost becomes 0.
        return RegionData{
            .Index = row.Int("Index"),
            .CatCapacity = row.IntAtLeast(-1, "CatCapacity"),
            .UnlockCostType = costType.value_or(GameItemType::Coin),
            .UnlockCostAmount = row.IntAtLeast(0, "UnlockCostAmount"),
            .AdjacentRegionIndices = Cells::ParseIntList(row.Text("AdjacentRegions")),
        };
    };
    return file.Keyed("regions", &RegionData::Index, parse, 0);
}

GroupedTable<RegionPresetTileData> LoadRegionPresetTiles(const TableSource& source) {
    return TableFile(source, "data_region_preset_tile")
        .Grouped("region preset tiles", &RegionPresetTileData::RegionId, "regions", ReadPresetTile);
}

KeyedTable<TileObjectThemeData> LoadTileObjectThemes(const TableSource& source) {
    const TableFile file(source, "data_tile_object_theme");
    return file.Keyed("tile object themes", &TileObjectThemeData::Index, [&](const TableRow& row) {
        const int index = row.Int("Index");
        // Shared by the two readers below, so that their messages name the same file and row.
        const std::string context = fmt::format("{} Index={}", file.FileName(), index);
        return TileObjectThemeData{
            .Index = index,
            .Comment = row.Text("Comment"),
            .IconPath = row.Text("IconPath"),
            .PrefabPath = row.Text("PrefabPath"),
            .PreviewCameraOrthoSize = ReadPreviewSize(row, context),
            .BackgroundColor = ReadBackgroundColor(row, context),
        };
    });
}

GroupedTable<TileObjectThemeMemberData> LoadTileObjectThemeMembers(const TableSource& source) {
    return TableFile(source, "data_tile_object_theme_member")
        .Grouped("theme member rows", &TileObjectThemeMemberData::ThemeIndex, "themes", ReadThemeMember);
}

}  // namespace qm::GameDataLoader
