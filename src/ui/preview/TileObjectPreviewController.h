#pragma once

#include <span>
#include <vector>

#include "core/Color.h"
#include "ui/preview/PreviewStage.h"

namespace qm {

class TileObjectBehaviorController;
struct TileObjectData;

/// Previews a tile object, with the player's cats on its seats.
class TileObjectPreviewController final : public PreviewStage {
public:
    void Setup(int tileObjectIndex, bool includeCats, int paletteId);
    /// An object that cannot be painted stays as it is.
    void SetPalette(std::span<const Color32> palette, int slotCount);
    void Cleanup() override;

private:
    void Bind(Fields& fields) override;
    void Start() override;

    void SpawnTileObject(const TileObjectData& data, int paletteId);
    void SpawnSlotCats();
    void Seat(WorldCatSpine& cat, int catId, int slot) const;

    /// For trying an object out: the scene shows it as soon as it starts.
    int _testTileObjectIndex = 0;

    Handle<SceneObject> _instance;
    Handle<TileObjectBehaviorController> _behavior;
    std::vector<Handle<WorldCatSpine>> _cats;
};

}  // namespace qm
