/*
 * Answers the town scene's questions from the current save and keeps no state of its own, so a
 * change to the save shows at the next call. Tiles and cats are copied record by record into plain
 * views, without those whose id is zero or less.
 */
#include "town/scene/LocalSaveTownSource.h"

#include "data/savedata/PlayerSaveData.h"
#include "town/rules/cats/CatSkinLogic.h"

namespace qm {

TownProfileView LocalSaveTownSource::Profile() const {
    const ProfileSaveDomain& profile = CurrentSave().Profile();
    return {profile.Nickname(), profile.NicknameTag()};
}

std::vector<TownTilePlacement> LocalSaveTownSource::PlacedTiles() const {
    std::vector<TownTilePlacement> tiles;
    for (const auto& record : CurrentSave().PlacedTiles()) {
        // Unlike a visited town's, this list has no upper bound.
        if (record->TileObjectId <= 0) continue;
        // The save's cells are flat, so the third coordinate is 0.
        tiles.push_back({record->TileObjectId, Vec3Int(record->CellX, record->CellY, 0), record->IsFlipped,
                         record->Level, record->ColorRef(), record->InstanceId});
    }
    return tiles;
}

std::vector<int> LocalSaveTownSource::UnlockedRegions() const {
    return CurrentSave().Town().UnlockedRegionIndices();
}

std::vector<TownCatView> LocalSaveTownSource::Cats() const {
    std::vector<TownCatView> cats;
    for (const auto& cat : CurrentSave().Cats()) {
        if (cat->CatId <= 0) continue;
        cats.push_back({cat->CatInstanceId, cat->CatId, CatSkinLogic::GetAllEquippedSkinIds(*cat), cat->BodyShape,
                        cat->TailLength});
    }
    return cats;
}

}  // namespace qm
