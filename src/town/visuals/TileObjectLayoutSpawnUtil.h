#pragma once

#include <string_view>

#include "data/gamedata/rows/TileObjectData.h"
#include "data/types/PaintColorRef.h"
#include "engine/scene/SceneObject.h"

namespace qm {

class Grid;
class Template;
class TileObjectAnchorController;
class TileObjectBehaviorController;
struct PaletteResolveResult;

/// Builds tile objects' visuals, also outside the live town.
namespace TileObjectLayoutSpawnUtil {

/// A preview, which is registered nowhere and is the caller's to destroy. None when its template is missing.
Handle<TileObjectAnchorController> Spawn(const TileObjectData& data, Vec3Int originCell, bool isFlipped,
                                         ObjectRef parent, Vec3 cellCenterWorld, Handle<Grid> sortingGrid,
                                         std::string_view nameSuffix, int paletteId);
/// An anchor named "<name>_<id>_<x>_<y>" with the art beneath it, not yet placed or painted.
Handle<TileObjectAnchorController> CreateAnchor(const TileObjectData& data, const Template& art, Vec3Int originCell,
                                                ObjectRef parent, std::string_view name);
/// A palette that cannot be found shows as plain grey.
void ApplyPalette(SceneObject& instanceRoot, const TileObjectData& data, PaintColorRef colorRef);
void ApplyPalette(SceneObject& instanceRoot, const PaletteResolveResult& palette);
Handle<TileObjectBehaviorController> InitializeBehaviorController(SceneObject& visualObject, const TileObjectData& data,
                                                                  Vec3Int originCell);

}  // namespace TileObjectLayoutSpawnUtil
}  // namespace qm
