/*
 * Places pieces and cats in a loaded plain town, drives them through Visuals(), and reads back
 * what the renderers hold: colour, palette, highlight, sorting order, position and scale. The
 * fixture loads the town before a test body runs, and Tick or RunFor then moves time on wherever
 * an effect needs frames to show. Several effects act on the same renderer, so the tests layer
 * them, take them off again and compare the result with the art's own values. Expected palettes
 * are read from the game data, while alphas, orders and pulse limits are written out as numbers.
 */
#include <algorithm>

#include "data/gamedata/rows/TileObjectColorData.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "town/feed/FeedSpawnSlot.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/scene/TownSimulationGate.h"
#include "town/visuals/TileObjectAnchorController.h"
#include "town/visuals/TileObjectLayoutSpawnUtil.h"
#include "town/visuals/TileObjectRecolorView.h"
#include "town/visuals/WorldYSorter.h"
#include "town/world/PlainTown.h"

namespace qm {
namespace {

class VisualsTest : public PlainTown {
protected:
    // The town is already built when a test body starts, so a test that changes the saved tiles
    // first, as the palette test does, has to call LoadTown() again to see them.
    VisualsTest() { LoadTown(); }

    static Color ColorAt(int x, int y, TileObjectLayer layer = OnTop) {
        return ArtAt<SpriteRenderer>(x, y, layer).Color();
    }
    // Reads the first palette slot from the renderer. value() throws when the art has no palette,
    // so an unpainted piece fails the test instead of yielding some default colour.
    static Color32 FabricAt(int x, int y) { return ArtAt(x, y).Properties().Palette.value()[0]; }
    static Color32 FabricOf(int id, int palette) {
        return GameDataContainer::GetTileObjectPalette(id, palette)->Colors[0];
    }
};

TEST_F(VisualsTest, ArtIsCentredOnItsFootprintWhicheverWayItFaces) {
    // The expected centre comes from the cell passed in, but the art is looked up at (5, 5)
    // throughout: a previewed move shifts the picture while the object stays registered at its old
    // cell. The exact scale of 1 or -1 also demands that growing and punching are over, and that a
    // flip is a mirrored x scale.
    const auto isCentred = [](int x, int y, bool isFlipped) {
        const Vec3 center = *Placement().TryGetFootprintCenterWorld(Bench, isFlipped, Cell(x, y));
        const SceneObject& art = ArtAt(5, 5).Object();
        return glm::distance(art.Position(), center) < 1e-4f && art.WorldScale().x == (isFlipped ? -1 : 1);
    };
    ASSERT_TRUE(Placement().TryPlace({Bench, Cell(5, 5), false, {}, {}}, {.Animate = true}));
    Tick(3);
    // Guards the premise of the next step: three frames in, the piece must still be growing, or
    // the flip below would not interrupt anything.
    EXPECT_LT(ArtAt(5, 5).Object().WorldScale().x, 0.9f);

    ASSERT_TRUE(Visuals().TryPreviewMove(OnTop, Cell(5, 5), Cell(9, 2), true));
    RunFor(1);
    EXPECT_TRUE(isCentred(9, 2, true)) << "flipped while it was still growing";
    EXPECT_TRUE(ObjectAt(5, 5));

    Visuals().TryPreviewMove(OnTop, Cell(5, 5), Cell(5, 5), false);
    // Taps come two frames apart, so punches overlap. The art must be off its rest pose just
    // afterwards and exactly back a second later, which fails if a punch takes an already punched
    // pose as its rest.
    for (int tap = 0; tap < 3; ++tap, Tick(2)) Visuals().TryPlayTapPunch(OnTop, Cell(5, 5));
    EXPECT_FALSE(isCentred(5, 5, false));
    RunFor(1);
    EXPECT_TRUE(isCentred(5, 5, false));

    // Unlike the preview above, this moves the object itself, so the lookup by cell changes with
    // it.
    ASSERT_TRUE(Visuals().TryMove(OnTop, Cell(5, 5), Cell(9, 2), false));
    EXPECT_TRUE(ObjectAt(9, 2) && !ObjectAt(5, 5));
}

TEST_F(VisualsTest, NearerObjectsArePaintedLaterEvenBesideALongOne) {
    Place(Bench, 5, 5);
    Place(Post, 7, 4);
    Place(Post, 5, 6);
    Place(Stones, 5, 5);
    Tick();
    // The post at y 4 stands nearer than the bench at y 5, and the one at y 6 farther away. Each
    // must sort on its own side of the bench, although the nearer post is two cells along in x.
    EXPECT_GT(ArtAt(7, 4).SortingOrder(), ArtAt(5, 5).SortingOrder());
    EXPECT_GT(ArtAt(5, 5).SortingOrder(), ArtAt(5, 6).SortingOrder());
    EXPECT_EQ(ArtAt(5, 5).Object().Find("Front")->GetComponent<Renderer>()->SortingOrder(),
              ArtAt(5, 5).SortingOrder() + 2);
    EXPECT_EQ(ArtAt(5, 5, OnFloor).SortingLayer(), SortingLayer::Floor);
}

// The expected orders follow -100 * (x + y): cell (2, 3) gives -500 and cell (4, 4) gives -800.
TEST_F(VisualsTest, AWalkerIsSortedByTheCellOfItsFeetWhileTheTownRuns) {
    const auto walker = Make(R"(
        <WorldYSorter><SpriteRenderer sortingOrder="7"/><WorldYSorterAnchor name="Feet" position="0 -1"/></WorldYSorter>)");
    const auto stepOn = [&](int x, int y) {
        // The anchor hangs one unit below the walker, so the walker is raised by one to put its
        // feet on the cell's centre.
        walker->SetPosition(Land().GetCellCenterWorld(Cell(x, y)) + Vec3(0, 1, 0));
        Tick();
        return walker->GetComponent<Renderer>()->SortingOrder();
    };
    EXPECT_EQ(stepOn(2, 3), -500);
    TownSimulationGate::SetSuspended(true);
    // With the simulation suspended the walker has moved but keeps the order of its former cell;
    // -800 appears only once the gate is open again.
    EXPECT_EQ(stepOn(4, 4), -500);
    TownSimulationGate::SetSuspended(false);

    const auto hat = Make(R"(<SpriteRenderer sortingOrder="9"/>)", walker);
    EXPECT_EQ(stepOn(4, 4), -800);
    // The hat was authored at 9 and the walker at 7. That difference of 2 is kept on top of the
    // walker's -800, so the hat stays in front, even though it was added after the first sorting.
    EXPECT_EQ(hat->GetComponent<Renderer>()->SortingOrder(), -798);
}

TEST_F(VisualsTest, PaintIsPreviewedRestoredAndFallsBackToWashed) {
    PlaceTile(Cushion, 5, 5)->PaletteId = 3;
    LoadTown();
    EXPECT_EQ(FabricAt(5, 5), FabricOf(Cushion, 3));
    // The front part is a renderer of its own and carries no palette here, so painting must not
    // spill over to it.
    EXPECT_FALSE(ArtAt(5, 5).Object().Find("Front")->GetComponent<Renderer>()->Properties().Palette);

    Visuals().SetPalette(OnTop, Cell(5, 5), 99);
    EXPECT_TRUE(TestLog::TakeError("PaletteIndex=99"));
    // Palette 99 does not exist: an error is logged and palette 0 is shown. The saved choice of 3
    // survives this, which is why the restore below brings it back.
    EXPECT_EQ(FabricAt(5, 5), FabricOf(Cushion, 0));
    Visuals().RestorePalette(OnTop, Cell(5, 5));
    EXPECT_EQ(FabricAt(5, 5), FabricOf(Cushion, 3));

    // Saving 4 and then previewing 5 tells the two apart: the restore must return to the newly
    // saved 4, neither to the preview nor to the 3 that was loaded.
    Visuals().UpdateSavedPalette(OnTop, Cell(5, 5), 4);
    Visuals().SetPalette(OnTop, Cell(5, 5), 5);
    Visuals().RestorePalette(OnTop, Cell(5, 5));
    EXPECT_EQ(FabricAt(5, 5), FabricOf(Cushion, 4));
}

TEST_F(VisualsTest, ParticlesTakeTheSlotsTheyAreBoundToOrNone) {
    const Color32 colors[] = {{10}, {20}, {30}};
    const auto recolor = [&](std::string_view slots) {
        const auto object = Make(fmt::format(
            R"(<TileObjectRecolorView><ParticleSystem/><TileObjectParticleRecolorBinding objectSlots="{}"/>
               </TileObjectRecolorView>)",
            slots));
        object->GetComponent<TileObjectRecolorView>()->Apply(colors, 3);
        return object->GetComponent<Renderer>()->Properties().Palette;
    };
    // The position in the list is the particle slot and the number is the object slot, so "2|0"
    // yields the third colour followed by the first.
    EXPECT_EQ(recolor("2|0"), Palette(std::vector{colors[2], colors[0]}, 2));
    // Three colours give object slots 0 to 2. One entry out of range leaves the particles with no
    // palette at all, even though the first entry is valid.
    EXPECT_FALSE(recolor("0|3"));
    EXPECT_TRUE(TestLog::TakeError("파티클슬롯=1, 오브젝트슬롯=3"));
    // Each entry names a valid slot, so it is the count of seventeen that gets this binding
    // refused.
    EXPECT_FALSE(recolor("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"));
    EXPECT_TRUE(TestLog::TakeError("입력이 잘못됐습니다"));
}

TEST_F(VisualsTest, GhostsFollowTheModeAndNeverCompound) {
    Place(Cushion, 5, 5);
    Place(Stones, 5, 5);
    Place(Tangle, 10, 10);
    // Order of the values: cushion, stones on the floor, tangle.
    const auto alphas = [] { return std::vector{ColorAt(5, 5).A, ColorAt(5, 5, OnFloor).A, ColorAt(10, 10).A}; };

    Visuals().SetGhost(TownTileGhostKind::InactiveEditLayer, OnTop);
    // The tangle is found through OnTop, the layer in hand, yet it is ghosted along with the
    // floor.
    EXPECT_EQ(alphas(), (std::vector{1.f, 0.35f, 0.35f}));
    Visuals().SetSelectionFocus(true, OnTop, Cell(5, 5));
    EXPECT_EQ(alphas(), (std::vector{0.5f, 0.35f, 0.35f}));
    Visuals().BeginGhost(OnTop, Cell(5, 5));
    Visuals().SetGhost(TownTileGhostKind::Unpaintable, OnTop, std::vector{LayerCell{OnFloor, Cell(5, 5)}});
    RunFor(0.5f);
    // The cushion is both in focus (0.5) and ghosted (0.15), and shows 0.15 rather than the
    // product 0.075. The stones are ghosted because the list names them; the tangle is not listed
    // and turns solid.
    EXPECT_EQ(alphas(), (std::vector{0.15f, 0.15f, 1.f}));

    Visuals().SetGhost(TownTileGhostKind::RegionPreset, OnTop);
    Place(Porch, 1, 1);
    EXPECT_EQ(ColorAt(1, 1).A, 0.15f) << "a newcomer";

    Visuals().EndGhost();
    Visuals().SetSelectionFocus(false);
    EXPECT_EQ(alphas(), (std::vector{1.f, 1.f, 1.f}));
    // This part's own alpha is 0.8, so lifting the fades must return it to that and not to 1.
    EXPECT_EQ(ArtAt(5, 5).Object().Find("Front")->GetComponent<SpriteRenderer>()->Color().A, 0.8f);
}

TEST_F(VisualsTest, ACatOnAFadedPieceFadesWithItAndComesBackWhenItGetsUp) {
    Place(Cushion, 5, 5);
    Place(Post, 10, 10);
    // Seats a cat by claiming a slot as well as setting its target. The fur starts at 0.9 so that
    // a fade which overwrites alpha, instead of scaling it, would show.
    const auto seated = [&](int x, int y) -> ObedientCat& {
        ObedientCat& cat = AddCat(x, y);
        SpriteRenderer& fur = *cat.Object().AddComponent<SpriteRenderer>();
        fur.SetColor({1, 1, 1, 0.9f});
        cat.Target = TownRuntimeSet::HandleOf(*ObjectAt(x, y));
        EXPECT_TRUE(ObjectAt(x, y)->TryClaimSlot(cat.TargetId()));
        return cat;
    };
    ObedientCat& onCushion = seated(5, 5);
    ObedientCat& onPost = seated(10, 10);
    ObedientCat& passing = AddCat(5, 6);
    passing.Object().AddComponent<SpriteRenderer>();
    // Shares the cushion as its target but claims no slot, so the target alone must not make a cat
    // fade.
    passing.Target = onCushion.Target;
    const auto alphas = [&] {
        std::vector<float> all;
        for (const ObedientCat* cat : {&onCushion, &onPost, &passing}) {
            // Rounded to hundredths so that the products can be compared exactly: 0.9 * 0.5 is
            // 0.45, and 0.9 * 0.15 = 0.135 reads as 0.14.
            all.push_back(std::round(100 * cat->Object().GetComponent<SpriteRenderer>()->Color().A) / 100);
        }
        return all;
    };

    Visuals().SetGhost(TownTileGhostKind::InactiveEditLayer, OnTop);
    Visuals().SetSelectionFocus(true, OnTop, Cell(5, 5));
    Visuals().BeginGhost(OnTop, Cell(10, 10));
    EXPECT_EQ(alphas(), (std::vector{0.45f, 0.14f, 1.f})) << "with its piece; one that holds no seat stays";
    // The post remains ghosted; giving up the slot is enough to bring its cat back to 0.9.
    ObjectAt(10, 10)->Release(onPost.TargetId());
    RunFor(0.5f);
    EXPECT_EQ(alphas(), (std::vector{0.45f, 0.9f, 1.f})) << "up and off its seat";

    Visuals().EndGhost();
    Visuals().SetSelectionFocus(false);
    Visuals().SetGhost(TownTileGhostKind::None, OnTop);
    EXPECT_EQ(alphas(), (std::vector{0.9f, 0.9f, 1.f}));
}

TEST_F(VisualsTest, TheFarmsCropsAreGhostsWhereverAModeSetsApartWhatItCannotActOn) {
    Place(Cushion, 5, 5);
    Make(
        R"(<FeedSpawnSystem><Include template="Town/Farm/Spot" slotId="pumpkin_1" feedIndex="1002"/></FeedSpawnSystem>)");
    const auto crop = Scenes::FindComponents<FeedSpawnSlot>().front();
    crop->SetSpawned(true, nullptr);
    const auto cropAlphas = [&] {
        std::vector<float> alphas;
        // Inactive children are included, so the count of two covers hidden art too.
        for (const auto& art : crop->Object().GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) {
            alphas.push_back(art->Color().A);
        }
        return alphas;
    };
    const std::vector<float> solid{1, 1};
    ASSERT_EQ(cropAlphas(), solid) << "the crop and its soil";

    for (const auto& [kind, alpha] :
         {std::pair{TownTileGhostKind::Unpaintable, 0.15f}, std::pair{TownTileGhostKind::RegionPreset, 0.15f},
          std::pair{TownTileGhostKind::InactiveEditLayer, 0.35f}}) {
        Visuals().SetGhost(kind, OnTop);
        EXPECT_EQ(cropAlphas(), std::vector(2, alpha)) << EnumName(kind);
        EXPECT_EQ(ColorAt(5, 5).A, 1) << EnumName(kind);
    }
    // Switching the focus on and off must leave the ghost at 0.35; applying it a second time would
    // give 0.35 * 0.35, about 0.12.
    Visuals().SetSelectionFocus(true, OnTop, Cell(5, 5));
    Visuals().SetSelectionFocus(false);
    EXPECT_EQ(cropAlphas(), std::vector(2, 0.35f)) << "never compounded";
    Visuals().SetGhost(TownTileGhostKind::None, OnTop);
    EXPECT_EQ(cropAlphas(), solid);
}

TEST_F(VisualsTest, WhereGhostsSetApartWhatATapCannotActOnWhatItCanIsMarked) {
    Place(Cushion, 5, 5);
    Place(Post, 10, 4);
    Place(Stones, 12, 12);
    // Whether a badge bobs over the piece at that cell.
    const auto marked = [](int x, int y, TileObjectLayer layer = OnTop) {
        // A badge is recognised by its object's name and by hanging within 0.3 to either side of
        // the piece and less than 3 units above it.
        const Vec2 piece = Visuals().TryGetTransform(layer, Cell(x, y))->Position();
        return std::ranges::any_of(Scenes::FindComponents<SpriteRenderer>(), [&](const auto& art) {
            const Vec2 badge = art->Object().Position();
            return art->Object().Name() == "Bob" && std::abs(badge.x - piece.x) < 0.3f && badge.y > piece.y &&
                   badge.y < piece.y + 3;
        });
    };
    const auto marks = [&] { return std::vector{marked(5, 5), marked(10, 4), marked(12, 12, OnFloor)}; };
    EXPECT_EQ(marks(), (std::vector{false, false, false}));

    // The dye works: the post cannot be painted; the floor is not the layer in hand.
    Visuals().SetGhost(TownTileGhostKind::Unpaintable, OnTop, std::vector{LayerCell{OnTop, Cell(10, 4)}});
    EXPECT_EQ(marks(), (std::vector{true, false, false}));
    // A piece that the window does not ghost, as the preview of a region still locked, is marked only if it can be
    // painted: a porch cannot.
    Place(Porch, 20, 20);
    // The list still names just the post, so the porch's missing badge cannot be put down to its
    // being ghosted.
    Visuals().SetGhost(TownTileGhostKind::Unpaintable, OnTop, std::vector{LayerCell{OnTop, Cell(10, 4)}});
    EXPECT_FALSE(marked(20, 20));
    EXPECT_TRUE(marked(5, 5));
    // The chosen piece pulses instead.
    Visuals().SetSelectionHighlight(true, OnTop, Cell(5, 5));
    Tick();
    EXPECT_EQ(marks(), (std::vector{false, false, false}));
    Visuals().SetSelectionHighlight(false, OnTop, Cell(5, 5));
    // With the floor in hand the marks change layers: the stones gain one and the pieces on top
    // have none.
    Visuals().SetGhost(TownTileGhostKind::Unpaintable, OnFloor);
    Tick();
    EXPECT_EQ(marks(), (std::vector{false, false, true}));

    // The workshop: both can be upgraded.
    Visuals().SetGhost(TownTileGhostKind::RegionPreset, OnTop);
    Tick();
    EXPECT_EQ(marks(), (std::vector{true, true, false}));

    // Edit mode ghosts the other layer and marks nothing; leaving a mode takes its marks away.
    Visuals().SetGhost(TownTileGhostKind::InactiveEditLayer, OnTop);
    Tick();
    EXPECT_EQ(marks(), (std::vector{false, false, false}));
    Visuals().SetGhost(TownTileGhostKind::RegionPreset, OnTop);
    // The mode is left before a frame has passed, so marks that were only just asked for must go
    // as well.
    Visuals().SetGhost(TownTileGhostKind::None, OnTop);
    Tick();
    EXPECT_EQ(marks(), (std::vector{false, false, false}));
}

TEST_F(VisualsTest, TheHighlightPulsesAndComesOffAgain) {
    Place(Cushion, 5, 5);
    // A coral cushion: the pulse lights it up in green and never darkens the colour that multiplies its art.
    const Color coral{1, 0.5f, 0.4f};
    ArtAt<SpriteRenderer>(5, 5).SetColor(coral);
    Visuals().SetSelectionHighlight(true, OnTop, Cell(5, 5));
    float weakest = 1, strongest = 0;
    // The 72 frames have to span the pulse's whole range, since both its lowest and highest
    // strength are checked afterwards. The pulse lives in the Highlight property, so the
    // renderer's colour must stay coral on every frame.
    for (int frame = 0; frame < 72; ++frame, Tick()) {
        EXPECT_EQ(ColorAt(5, 5), coral);
        const Color highlight = ArtAt<SpriteRenderer>(5, 5).Properties().Highlight;
        EXPECT_EQ(highlight.WithAlpha(1), Color(0.3f, 0.88f, 0.36f));
        weakest = std::min(weakest, highlight.A);
        strongest = std::max(strongest, highlight.A);
    }
    EXPECT_NEAR(weakest, 0, 0.01f);
    EXPECT_NEAR(strongest, 0.55f, 0.01f);
    Tick(30);
    // No layer or cell is given here, and the highlight on the cushion must still come off
    // completely.
    Visuals().SetSelectionHighlight(false);
    EXPECT_EQ(ColorAt(5, 5), coral);
    EXPECT_EQ(ArtAt<SpriteRenderer>(5, 5).Properties().Highlight.A, 0);
}

TEST_F(VisualsTest, AGhostFadesLiveParticlesAndThoseToCome) {
    const auto particles = Make("<ParticleSystem/>")->GetComponent<ParticleSystem>();
    particles->Emit();
    {
        // The ghost lasts as long as this scope. The particle emitted before it and the one
        // emitted within it both get 255 * 0.15 = 38.25, stored as 38.
        const Ghost ghost(particles->Object(), 0.15f);
        particles->Emit();
        for (const Particle& particle : particles->Particles()) EXPECT_EQ(particle.StartColor.A, 38);
    }
    particles->Emit();
    // Alpha is held in whole steps, so undoing the fade on a live particle gives 38 / 0.15, about
    // 253, and not the original 255. A particle emitted after the ghost has gone starts at the
    // full 255.
    EXPECT_EQ(particles->Particles().front().StartColor.A, 253);
    EXPECT_EQ(particles->Particles().back().StartColor.A, 255);
}

TEST_F(VisualsTest, APreviewHasSeatsAndPaintButIsNotPartOfTheTown) {
    const auto& row = GameDataContainer::TileObjectsByIndex().At(Bench);
    const auto preview = TileObjectLayoutSpawnUtil::Spawn(row, Cell(3, -2), true, {}, Vec3(0), {}, "ThemeTile", 2);
    // The name is built from the prefix, the row's id and the cell, negative coordinate included.
    EXPECT_EQ(preview->Object().Name(), "ThemeTile_1005_3_-2");
    EXPECT_EQ(preview->VisualRoot()->GetComponent<Renderer>()->Properties().Palette.value()[0], FabricOf(Bench, 2));
    const auto seats = preview->VisualRoot()->GetComponent<TileObjectBehaviorController>();
    EXPECT_TRUE(seats->IsFlippedX());
    EXPECT_EQ(seats->TotalSlotCount(), 2);
    // The preview has its seats and paint, yet a lookup by its cell must find nothing in the town.
    EXPECT_FALSE(ObjectAt(3, -2));
}

}  // namespace
}  // namespace qm
