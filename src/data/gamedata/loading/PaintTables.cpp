/*
 * Loads the colours of paintable tile objects: one set of colour slots for each object, and any
 * number of palettes for each object. Both row readers check their ids and ranges first and then
 * share ReadColors, which accepts a row only if all its colours parse. The palette reader also
 * looks up tile objects in GameDataContainer, so that table has to be obtainable before palettes
 * are loaded. A missing file gives a warning and an empty result.
 */
#include <array>
#include <set>
#include <utility>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/TileObjectColorData.h"
#include "data/gamedata/rows/TileObjectData.h"

namespace qm::GameDataLoader {
namespace {

constexpr int MaxSlotCount = TileObjectColorSlotData::MaxSlotCount;

/// All sixteen columns must hold a colour, however few slots the object uses.
std::optional<std::array<Color32, MaxSlotCount>> ReadColors(const TableRow& row, std::string_view context) {
    std::array<Color32, MaxSlotCount> colors;
    // The columns are named Color0 to Color15. The first one that does not parse ends the row, so
    // a row with several bad colours has only the first reported.
    for (int slot = 0; slot < MaxSlotCount; ++slot) {
        const std::string text = row.Text("Color" + std::to_string(slot));
        const auto color = Cells::TryParseHexColor(text);
        if (!color) {
            Log::Error("[DataLoader] {}: Color{} '{}' 는 #RRGGBB 형식이 아닙니다. 행을 드롭합니다.", context, slot,
                       text);
            return std::nullopt;
        }
        colors[slot] = *color;
    }
    return colors;
}

std::optional<TileObjectColorSlotData> ReadColorSlots(const TableRow& row) {
    constexpr std::string_view File = "data_tile_object_color_slot.csv";
    const int object = row.Int("TileObjectId");
    // Rows without an object id are skipped without a message; the checks further down report what
    // they drop.
    if (object < 1) return std::nullopt;
    const int slotCount = row.Int("SlotCount");
    // Both ends are allowed: 1 and 16 pass, 0 and 17 drop the row.
    if (slotCount < 1 || slotCount > MaxSlotCount) {
        Log::Error("[DataLoader] {}: TileObjectId {} SlotCount {}가 1~{} 범위 밖입니다. 행을 드롭합니다.", File, object,
                   slotCount, MaxSlotCount);
        return std::nullopt;
    }
    const auto colors = ReadColors(row, fmt::format("{} TileObjectId {}", File, object));
    if (!colors) return std::nullopt;

    return TileObjectColorSlotData{
        .TileObjectId = object,
        .SlotCount = slotCount,
        .Colors = *colors,
        .RandomHueGroups = row.Text("RandomHueGroups"),
        .RandomChannelsByGroup = row.Text("RandomChannelsByGroup"),
    };
}

std::optional<TileObjectPaletteData> ReadPalette(const TableRow& row) {
    constexpr std::string_view File = "data_tile_object_palette.csv";
    const int object = row.Int("TileObjectId");
    if (object < 1) return std::nullopt;
    // A palette for an unknown object is dropped, so the palettes that are kept refer to known
    // tile objects.
    if (!GameDataContainer::TileObjectsByIndex().Contains(object)) {
        Log::Error(
            "[DataLoader] {}: TileObjectId {}가 data_tile_object.csv에 존재하지 않습니다(FK 위반). 행을 드롭합니다.",
            File, object);
        return std::nullopt;
    }
    // Palette 0 is valid, so the default has to be outside the range. With -1 a missing cell fails
    // the next test instead of passing as palette 0.
    const int palette = row.Int("PaletteIndex", -1);
    if (palette < 0) {
        Log::Error("[DataLoader] {}: TileObjectId {} PaletteIndex {}가 음수입니다. 행을 드롭합니다.", File, object,
                   palette);
        return std::nullopt;
    }
    const auto colors = ReadColors(row, fmt::format("{} ({}, {})", File, object, palette));
    if (!colors) return std::nullopt;

    // Unlike the checks above, this one repairs the row: a slot of 16 is reported and becomes 0,
    // and the palette is kept.
    int representative = row.Int("RepresentativeSlot");
    if (representative < 0 || representative >= MaxSlotCount) {
        Log::Error("[DataLoader] {}: ({}, {}) RepresentativeSlot {}가 0~{} 범위 밖입니다. 0으로 대체합니다.", File,
                   object, palette, representative, MaxSlotCount - 1);
        representative = 0;
    }
    return TileObjectPaletteData{
        .TileObjectId = object,
        .PaletteIndex = palette,
        .Comment = row.Text("Comment"),
        .RepresentativeSlot = representative,
        .Colors = *colors,
    };
}

}  // namespace

KeyedTable<TileObjectColorSlotData> LoadTileObjectColorSlots(const TableSource& source) {
    const TableFile file(source, "data_tile_object_color_slot");
    KeyedTable<TileObjectColorSlotData> table;
    if (!file.Exists()) {
        Log::Warning("[DataLoader] {} not found in Resources/ — 염색 대상 오브젝트를 그릴 팔레트가 없습니다.",
                     file.FileName());
        return table;
    }
    for (const TableRow& row : file.Rows()) {
        const auto slots = ReadColorSlots(row);
        // The first row of an object wins. A row that ReadColorSlots has refused stops at the
        // first operand, so it is not reported again as a duplicate.
        if (slots && !table.TryAdd(slots->TileObjectId, *slots)) {
            Log::Error("[DataLoader] {}: TileObjectId {} 중복. 행을 드롭합니다.", file.FileName(), slots->TileObjectId);
        }
    }
    Log::Info("[DataLoader] Loaded {} tile object color slots", table.size());
    return table;
}

GroupedTable<TileObjectPaletteData> LoadTileObjectPalettes(const TableSource& source) {
    const TableFile file(source, "data_tile_object_palette");
    if (!file.Exists()) {
        Log::Warning("[DataLoader] {} not found in Resources/ — 염색 팔레트가 없습니다.", file.FileName());
        return {};
    }
    // Holds the (object, palette) pairs accepted in this load. An object may have many palettes,
    // so the object id alone cannot show a duplicate.
    std::set<std::pair<int, int>> seen;
    const auto parse = [&](const TableRow& row) -> std::optional<TileObjectPaletteData> {
        auto palette = ReadPalette(row);
        // Only a row that was read successfully enters its pair. If the first row for (5, 2) has a
        // bad colour, a later good row for (5, 2) is still accepted; a third one would be dropped.
        if (!palette || seen.emplace(palette->TileObjectId, palette->PaletteIndex).second) return palette;
        Log::Error("[DataLoader] {}: PK ({}, {}) 중복. 행을 드롭합니다.", file.FileName(), palette->TileObjectId,
                   palette->PaletteIndex);
        return std::nullopt;
    };
    // Palettes are ordered by PaletteIndex within each object, but gaps are not filled. Indices 0
    // and 2 end up at positions 0 and 1, so a position must not be taken for a PaletteIndex.
    return SortedBy(
        &TileObjectPaletteData::PaletteIndex,
        file.Grouped("tile object color palettes", &TileObjectPaletteData::TileObjectId, "tile objects", parse));
}

}  // namespace qm::GameDataLoader
