#include "town/scene/VisitTownSource.h"

namespace qm {

std::vector<TownTilePlacement> VisitTownSource::PlacedTiles() const {
    std::vector<TownTilePlacement> tiles;
    for (const VisitTileDto& tile : _visitData.Tiles) {
        if (tile.TileObjectId <= 0) continue;
        const PaintColorRef color(tile.PaletteId, tile.ColorRandomSeed, tile.ColorRandomChannels);
        tiles.push_back({tile.TileObjectId, Vec3Int(tile.CellX, tile.CellY, 0), tile.IsFlipped, tile.Level, color, {}});
    }
    return tiles;
}

std::vector<TownCatView> VisitTownSource::Cats() const {
    std::vector<TownCatView> cats;
    for (size_t position = 0; position < _visitData.Cats.size(); ++position) {
        const CatAppearanceDto& cat = _visitData.Cats[position];
        if (cat.CatId <= 0) continue;
        cats.push_back({fmt::format("{}{}", VisitCatInstanceIdPrefix, position), cat.CatId, cat.EquippedSkinIds,
                        cat.BodyShape, cat.TailLength});
    }
    return cats;
}

}  // namespace qm
