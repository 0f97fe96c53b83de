/*
 * Binds the object and floor tabs, loads their icons and marks the active one. The tabs don't
 * remember which layer is active: a click hands its layer to the owner's callback, and the owner
 * calls Refresh after switching. The ghost calls go to the town's visuals and touch no tab.
 */
#include "ui/windows/townmodes/TownModeLayerTabs.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "town/visuals/ITownObjectVisual.h"

namespace qm {

// A template may leave out any of these parts, so later uses allow for an empty handle.
void TownModeLayerTabs::Bind(Fields& fields) {
    fields.Optional("_objectLayerButton", _object.Button);
    fields.Optional("_objectLayerSelectedMark", _object.SelectedMark);
    fields.Optional("_objectLayerIcon", _object.Icon);
    fields.Optional("_floorLayerButton", _floor.Button);
    fields.Optional("_floorLayerSelectedMark", _floor.SelectedMark);
    fields.Optional("_floorLayerIcon", _floor.Icon);
}

void TownModeLayerTabs::Initialize(Tracked& owner, std::string_view windowName,
                                   std::function<void(TileObjectLayer)> onClicked) {
    for (const Tab& tab : {_object, _floor}) {
        // Each tab in this loop is a copy that ends with the loop, so the subscription keeps its
        // own callback and layer instead of a reference.
        if (tab.Button) tab.Button->OnClick.Subscribe(&owner, [onClicked, layer = tab.Layer] { onClicked(layer); });
        ApplyIcon(tab, windowName);
    }
}

void TownModeLayerTabs::ApplyIcon(const Tab& tab, std::string_view windowName) {
    if (!tab.Icon) return;
    // A missing row or an empty path gives no sprite and no error; a path that fails to load is
    // logged.
    const TileObjectLayerData* row = GameDataContainer::TileObjectLayersByType().Find(tab.Layer);
    const bool hasPath = row && !row->IconPath.empty();
    const SpriteRef sprite = hasPath ? Sprite::Load(row->IconPath) : nullptr;
    if (hasPath && !sprite)
        Log::Error("[{}] Layer icon not found at path '{}'. Layer={}", windowName, row->IconPath, EnumName(tab.Layer));
    ShowSprite(tab.Icon, sprite);
}

void TownModeLayerTabs::Refresh(TileObjectLayer activeLayer) const {
    for (const Tab& tab : {_object, _floor}) {
        const bool isActive = tab.Layer == activeLayer;
        SetActive(tab.SelectedMark, isActive);
        if (tab.Button) tab.Button->SetInteractable(!isActive);
    }
}

void TownModeLayerTabs::ApplyGhost(TileObjectLayer activeLayer, std::span<const LayerCell> excluded,
                                   TownTileGhostKind kind) {
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>()) visual->SetGhost(kind, activeLayer, excluded);
}

void TownModeLayerTabs::ClearGhost(TileObjectLayer activeLayer) {
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->SetGhost(TownTileGhostKind::None, activeLayer);
}

}  // namespace qm
