/*
 * Gives the town's tests a small world with known numbers: a cat that has no will of its own, and
 * a town whose scene, region presets and object art come from the constructor. The constructor
 * just registers these as resources. A test or a derived fixture then calls LoadTown, and from
 * then on the helpers can place objects, read them back by cell and add cats.
 */
#pragma once

#include <vector>

#include "engine/render/draw/Renderer.h"
#include "support/TownTest.h"

namespace qm {

/// A cat that does as it is told, and remembers what that was.
class ObedientCat final : public TownCat {
public:
    int CurrentOwnerId() const override { return Owner; }
    bool IsTargetEnabled() const override { return true; }
    Vec3 TargetWorldPosition() const override { return Object().Position(); }
    // Succeeds while nobody holds the cat. The result is the value assigned, so an owner id of 0
    // is refused and leaves the cat free.
    bool TryReserve(int ownerId) override { return Owner == 0 && (Owner = ownerId); }
    void Release(int) override { Owner = 0; }

    CatFsmState CurrentState() const override { return State; }
    CatTargetHandle CurrentTarget() const override { return Target; }
    bool IsFeedCooldownActive() const override { return HasJustEaten; }
    bool CanReceiveExternalCommand() const override { return Listens; }
    // The assignment itself yields the true that is returned, so a move is accepted every time;
    // whether the cat may be told at all is asked through CanReceiveExternalCommand.
    bool TryMoveByExternalCommand(Vec3 destination, float) override { return (Destination = destination).has_value(); }
    // Keeps the target even when it is not valid, but reports success only for a valid one.
    bool TryForceStartTileObjectInteraction(CatTargetHandle target) override { return (Target = target).IsValid(); }
    bool TryStartImmediateAutonomousMove() override { return Wanders = true; }
    void EndInteraction() override { Target = {}; }

    // No method changes the state, so the cat stays idle until a test sets something else, even
    // after it has been given a target.
    CatFsmState State = CatFsmState::Idle;
    CatTargetHandle Target;
    std::optional<Vec3> Destination;
    int Owner = 0;
    bool Listens = true;
    bool HasJustEaten = false;
    bool Wanders = false;
};

/// The town's systems on a bare square of 30 by 30 cells, whose strip x = 20 to 29 is the locked region 1, and whose
/// cells (15, 25) to (17, 26) are kept clear. The objects have their shipped rows, but art of the tests' own.
class PlainTown : public TownTest {
protected:
    // The sizes are x by y as the object stands unflipped. A flip swaps them, so a flipped bench
    // covers 1 by 3.
    static constexpr int Cushion = 1000;  // 2 x 2
    static constexpr int Post = 1002;     // 1 x 1
    static constexpr int Bench = 1005;    // 3 x 1
    static constexpr int Stones = 1032;   // A floor of 1 x 1.
    static constexpr int Tangle = 9000;   // Nature, 2 x 2.
    static constexpr int Feeder = 4002;   // A facility of 3 x 2.
    static constexpr int Porch = 4003;    // A facility of 2 x 2.
    static constexpr auto OnTop = TileObjectLayer::Object;
    static constexpr auto OnFloor = TileObjectLayer::Floor;

    // The argument is appended as further lines of the preset table, in the order of its header;
    // the last two columns may be blank. The row that is always there stands at (40, 40), outside
    // the 30 by 30 ground.
    explicit PlainTown(std::string presets = "")
        : TownTest({{"data_region_preset_tile",
                     "RegionId,TileObjectId,GridX,GridY,PreviewGridX,PreviewGridY\n9,4010,40,40,,\n" + presets}}) {
        // Region 2 lies off the ground, at (50, 50) to (53, 53), so it can be measured without
        // taking any cell from the tests. The one tile of the object tilemap, on (0, 29), is
        // scenery, and the navigation treats it as an obstacle.
        AddResource("Scenes/Town.xml", R"(
            <Scene>
              <TownRenderContextHolder name="RenderContext"/>
              <TownRuntimeSet name="RuntimeSet"/>
              <TownTilemapSystem name="Land">
                <Grid/>
                <Tilemap name="GroundTilemap"><fill from="0 0" to="29 29" tiles="Particles/Dot"/></Tilemap>
                <Tilemap name="ObjectTilemap"><fill from="0 29" to="0 29" tiles="Particles/Dot"/></Tilemap>
                <Tilemap name="KeptClearTilemap" enabled="false"><fill from="15 25" to="17 26" tiles="Particles/Dot"/></Tilemap>
                <Object name="BlockRegionRoot">
                  <Tilemap name="BlockRegion_1"><fill from="20 0" to="29 29" tiles="Particles/Dot"/></Tilemap>
                  <Tilemap name="BlockRegion_2"><fill from="50 50" to="53 53" tiles="Particles/Dot"/></Tilemap>
                </Object>
                <NavSurface name="Navigation" ground="GroundTilemap" obstacles="ObjectTilemap" cellSize="0.1"/>
              </TownTilemapSystem>
              <Include template="Town/Systems/Placement"/>
              <Include template="Town/Systems/Regions"/>
            </Scene>)");
        // An object whose id is missing from this list gets none of this art, so a new constant
        // above belongs here too.
        for (const int id : {Cushion, Post, Bench, Stones, Tangle, Feeder, Porch}) {
            AddResource(fmt::format("Town/Objects/{}.xml", id), R"(
                <SpriteRenderer sprite="Particles/Dot" sortingOrder="3">
                  <SpriteRenderer name="Front" sprite="Particles/Dot" color="white 0.8" sortingOrder="5">
                    <TileObjectRecolorExclude/>
                  </SpriteRenderer>
                  <InteractionSlots>
                    <Seat position="-0.5 0" sortingMode="Behind" slotAnimationList="behavior@own_loop"/>
                    <Object name="Plain" position="0.5 0"/>
                  </InteractionSlots>
                </SpriteRenderer>)");
        }
    }

    static Vec3Int Cell(int x, int y) { return {x, y, 0}; }
    static bool Place(int id, int x, int y, bool isFlipped = false) {
        return Placement().TryPlaceByIndex(id, Cell(x, y), isFlipped);
    }
    static int IdAt(int x, int y, TileObjectLayer layer = OnTop) {
        // An empty cell gives 0, the id of a default PlacedTileInfo.
        return Placement().TryGetPlacedTileInfo(Cell(x, y), layer).value_or(PlacedTileInfo()).TileObjectId;
    }
    template <class T = Renderer>
    static T& ArtAt(int x, int y, TileObjectLayer layer = OnTop) {
        // There is no check here: call it only for a cell and layer where something stands.
        return *Visuals().TryGetTransform(layer, Cell(x, y))->GetComponentInChildren<T>();
    }
    static ObedientCat& AddCat(int x, int y) {
        ObedientCat& cat = *SceneObject::Create("Cat")->AddComponent<ObedientCat>();
        // Placed before it is registered, so the registry never holds the cat at a wrong spot. The
        // town must be loaded, as both Land and Registry come from it.
        cat.Object().SetPosition(Land().GetCellCenterWorld(Cell(x, y)));
        Registry().RegisterCat(cat);
        return cat;
    }
};

}  // namespace qm
