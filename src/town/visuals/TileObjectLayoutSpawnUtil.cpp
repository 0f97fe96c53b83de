/*
 * Assembles a tile object's visual from its data row: an anchor object, the art instantiated
 * beneath it, a palette and a behaviour controller. Spawn runs the whole chain and places the
 * result last, while the other functions are its single steps and can be called on their own. The
 * palette goes on the anchor's object, from where the recolouring reaches the art below, but the
 * behaviour controller belongs to the art itself.
 */
#include "town/visuals/TileObjectLayoutSpawnUtil.h"

#include <utility>

#include "core/Log.h"
#include "engine/render/draw/Renderer.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "town/visuals/TileObjectAnchorController.h"
#include "town/visuals/TileObjectRecolorView.h"

namespace qm::TileObjectLayoutSpawnUtil {

Handle<TileObjectAnchorController> Spawn(const TileObjectData& data, Vec3Int originCell, bool isFlipped,
                                         ObjectRef parent, Vec3 cellCenterWorld, Handle<Grid> sortingGrid,
                                         std::string_view nameSuffix, int paletteId) {
    // A row without a path yields nothing silently; only a path that fails to load is logged.
    if (data.PrefabPath.empty()) return nullptr;
    const TemplateRef art = Template::Load(data.PrefabPath);
    if (!art) {
        Log::Error("[TileObjectLayoutSpawnUtil] 프리팹을 찾지 못했습니다. Id={}, Path={}", data.Index, data.PrefabPath);
        return nullptr;
    }
    const auto anchor = CreateAnchor(data, *art, originCell, parent, nameSuffix);
    ApplyPalette(anchor->Object(), data, paletteId);
    // Given before Place, whose closing refresh then sorts with this grid. On a floor it has no
    // effect, as there is no sorter.
    if (sortingGrid) anchor->SetSortingGrid(std::move(sortingGrid));
    InitializeBehaviorController(*anchor->VisualRoot(), data, originCell);
    anchor->Place(data, originCell, cellCenterWorld, isFlipped);
    return anchor;
}

Handle<TileObjectAnchorController> CreateAnchor(const TileObjectData& data, const Template& art, Vec3Int originCell,
                                                ObjectRef parent, std::string_view name) {
    const auto root =
        SceneObject::Create(fmt::format("{}_{}_{}_{}", name, data.Index, originCell.x, originCell.y), parent);
    const auto visualRoot = art.Instantiate(root);
    const bool isFloor = data.Layer == TileObjectLayer::Floor;
    if (isFloor) {
        // Inactive renderers are included, so that parts switched on later are on the floor's
        // layer too.
        for (const auto& renderer : root->GetComponentsInChildren<Renderer>(Inactive::Include)) {
            renderer->SetSortingLayer(SortingLayer::Floor);
        }
    }
    const auto anchor = root->AddComponent<TileObjectAnchorController>();
    // Needs the instantiated art, whose scale it records as the one to return to.
    anchor->Initialize(visualRoot, !isFloor);
    return anchor;
}

void ApplyPalette(SceneObject& instanceRoot, const TileObjectData& data, PaintColorRef colorRef) {
    // Objects that cannot be painted get no recolour view at all and keep the colours of their
    // art.
    if (!data.IsPaintable) return;
    ApplyPalette(instanceRoot, GameLogic::PaintWorkshop().ResolvePalette(data.Index, colorRef));
}

void ApplyPalette(SceneObject& instanceRoot, const PaletteResolveResult& palette) {
    const auto view = instanceRoot.GetOrAddComponent<TileObjectRecolorView>();
    if (palette.IsResolved()) {
        view->Apply(palette.Colors, palette.SlotCount);
    } else {
        // Passes the full slot count, so that no slot the art may use is left out.
        view->Apply(PaintWorkshopLogic::BuildMissingPalette(), Palette::MaxSlots);
    }
}

Handle<TileObjectBehaviorController> InitializeBehaviorController(SceneObject& visualObject, const TileObjectData& data,
                                                                  Vec3Int originCell) {
    // Looks through the art's inactive children as well before adding a controller, so that one
    // already in the template is used instead of a second.
    auto controller = visualObject.GetComponentInChildren<TileObjectBehaviorController>(Inactive::Include);
    if (!controller) controller = visualObject.AddComponent<TileObjectBehaviorController>();
    controller->Initialize(data.Index, originCell);
    return controller;
}

}  // namespace qm::TileObjectLayoutSpawnUtil
