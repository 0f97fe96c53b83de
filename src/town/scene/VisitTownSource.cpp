#include "town/scene/VisitTownSource.h"

#include <algorithm>

#include "logic/progress/TownBounds.h"

namespace qm {

// Another player's client wrote the snapshot: it shows no more than a town can hold, which is all that the server
// takes, so that no document can make the visitor's town build and run more than their own could.

std::vector<TownTilePlacement> VisitTownSource::PlacedTiles() const {
    std::vector<TownTilePlacement> tiles;
    const auto most = static_cast<size_t>(TownBounds::MostPlacements());
    for (const VisitTileDto& tile : _visitData.Tiles) {
        if (tiles.size() >= most) break;
        if (tile.TileObjectId <= 0) continue;
        const PaintColorRef color(tile.PaletteId, tile.ColorRandomSeed, tile.ColorRandomChannels);
        tiles.push_back({tile.TileObjectId, Vec3Int(tile.CellX, tile.CellY, 0), tile.IsFlipped, tile.Level, color, {}});
    }
    return tiles;
}

std::vector<int> VisitTownSource::UnlockedRegions() const {
    std::vector<int> regions;
    for (const int region : _visitData.UnlockedRegions) {
        if (TownBounds::HasRegion(region) && std::ranges::find(regions, region) == regions.end())
            regions.push_back(region);
    }
    return regions;
}

std::vector<TownCatView> VisitTownSource::Cats() const {
    std::vector<TownCatView> cats;
    const auto most = static_cast<size_t>(std::max(0, TownBounds::MostCats()));
    for (size_t position = 0; position < _visitData.Cats.size() && cats.size() < most; ++position) {
        const CatAppearanceDto& cat = _visitData.Cats[position];
        if (cat.CatId <= 0) continue;
        cats.push_back({fmt::format("{}{}", VisitCatInstanceIdPrefix, position), cat.CatId, cat.EquippedSkinIds,
                        cat.BodyShape, cat.TailLength});
    }
    return cats;
}

}  // namespace qm
