#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "core/Handle.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "town/layout/Footprint.h"
#include "town/visuals/ITownObjectVisual.h"

namespace qm {

class Button;
class Fields;
class Image;
class SceneObject;
class Tracked;

/// The object and floor tabs of a town mode that works on one layer at a time, and the ghosts that leave only what the
/// mode may act on solid. A window binds the tabs from its template ("_objectLayerButton", "_objectLayerSelectedMark",
/// "_objectLayerIcon" and the same for the floor) and says what a tab's click does.
class TownModeLayerTabs {
public:
    void Bind(Fields& fields);
    /// Gives each tab its layer's icon, and the click that switches to it. `owner` ends the subscriptions.
    void Initialize(Tracked& owner, std::string_view windowName, std::function<void(TileObjectLayer)> onClicked);
    /// The active layer's mark shows and its tab cannot be pressed again.
    void Refresh(TileObjectLayer activeLayer) const;

    /// Dims the other layer and the fixed objects of this one, and `excluded` most of all. A mode that dims by its own
    /// rule gives its kind, with which exactly `excluded` fades.
    static void ApplyGhost(TileObjectLayer activeLayer, std::span<const LayerCell> excluded,
                           TownTileGhostKind kind = TownTileGhostKind::InactiveEditLayer);
    static void ClearGhost(TileObjectLayer activeLayer);

private:
    struct Tab {
        TileObjectLayer Layer;
        Handle<qm::Button> Button;
        Handle<SceneObject> SelectedMark;
        Handle<Image> Icon;
    };

    static void ApplyIcon(const Tab& tab, std::string_view windowName);

    Tab _object{TileObjectLayer::Object};
    Tab _floor{TileObjectLayer::Floor};
};

}  // namespace qm
