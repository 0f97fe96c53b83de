/*
 * Sets up the preview controllers and palette views and checks the result in the object tree, in
 * rendered pixels and in callbacks. The controller tests go through Stage, which loads a scene and
 * wakes its controller. GiveArt has to run before Setup, because it registers the prefab markup
 * under the path that the game data names. Where objects are counted, a Tick comes first. The
 * palette tests build small views from markup, or use the selection object with no view at all.
 */
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "engine/canvas/Image.h"
#include "engine/render/image/Texture.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/WindowTest.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/palette/PaletteSelectorView.h"
#include "ui/palette/TileObjectGraphicRecolorView.h"
#include "ui/palette/TileObjectPaletteSelection.h"
#include "ui/preview/CatPreviewController.h"
#include "ui/preview/PreviewLayerUtility.h"
#include "ui/preview/TileObjectPreviewController.h"
#include "ui/preview/TileObjectThemePreviewController.h"

namespace qm {
namespace {

constexpr int TeacupBed = 3000;

class PreviewTest : public WindowTest {
protected:
    // The search includes inactive objects because the controller may be off in the scene; it is
    // switched on only once found.
    template <class T>
    Handle<T> Stage(std::string scene = "Preview") {
        Scenes::Load(std::move(scene));
        const auto stage = Scenes::FindComponent<T>(Inactive::Include);
        SetActive(stage, true);
        return stage;
    }
    // The id must exist in the game data, since the row found is used at once. The markup passed
    // as inside becomes children of the sprite, which is how a test adds seats.
    static void GiveArt(int tileObjectId, std::string_view inside = "") {
        const std::string& path = GameDataContainer::TileObjectsByIndex().Find(tileObjectId)->PrefabPath;
        AddResource(path + ".xml", fmt::format(R"(<SpriteRenderer sprite="UI/Icons/Box">{}</SpriteRenderer>)", inside));
    }
};

TEST_F(PreviewTest, AHiddenCatIsASilhouetteUntilItIsRevealed) {
    const auto stage = Stage<CatPreviewController>();
    stage->Setup(1000, false);
    // This handle is fetched once and checked again after the second Setup, so revealing has to
    // recolour the same cat.
    const auto cat = stage->Object().GetComponentInChildren<SkeletonAnimation>();
    EXPECT_EQ(cat->Skeleton()->Color(), Colors::Black);
    EXPECT_EQ(cat->Object().Layer(), PreviewLayerUtility::Layer());
    stage->Setup(1000, true);
    EXPECT_EQ(cat->Skeleton()->Color(), Colors::White);
}

TEST_F(PreviewTest, EverySeatGetsACatEvenWhenThePlayerHasNone) {
    GiveArt(
        TeacupBed,
        R"(<InteractionSlots><Seat position="-1 0"/><Seat position="0 1"/><Seat position="1 0"/></InteractionSlots>)");
    const auto stage = Stage<TileObjectPreviewController>();
    stage->Setup(TeacupBed, true, 1);
    // Repeating Setup must replace the first result: three seats give three cats, not six.
    stage->Setup(TeacupBed, true, 1);
    Tick();
    const auto cats = stage->Object().GetComponentsInChildren<WorldCatSpine>();
    ASSERT_EQ(cats.size(), 3u);
    EXPECT_EQ(Vec2(cats[1]->Object().LocalPosition()), Vec2(0, 1));

    stage->Cleanup();
    Tick();
    EXPECT_FALSE(stage->Object().GetComponentInChildren<Renderer>());
}

TEST_F(PreviewTest, AThemeDarkensWhatIsNotOwnedOnlyWhenAsked) {
    const auto members = GameDataContainer::GetThemeMembers(1);
    // Each member gets one sprite, so the sprite count below can be compared with the member
    // count.
    for (const auto& member : members) GiveArt(member.TileObjectId);
    const auto stage = Stage<TileObjectThemePreviewController>("TileObjectThemePreview");
    // True comes before false, so the second pass also shows that the tint is taken off again.
    for (const bool showsOwnedState : {true, false}) {
        stage->Setup(1, showsOwnedState);
        Tick();
        const auto sprites = stage->Object().GetComponentsInChildren<SpriteRenderer>();
        ASSERT_EQ(sprites.size(), members.size());
        EXPECT_EQ(sprites[0]->Color() != Colors::White, showsOwnedState);
    }
    stage->RenderNow();
    const Bitmap picture = stage->Texture()->ReadPixels();
    // The centre is opaque and the corner fully transparent, so the picture has no background of
    // its own.
    EXPECT_EQ(picture.At(picture.Width() / 2, picture.Height() / 2).A, 255);
    EXPECT_EQ(picture.At(0, 0).A, 0);

    stage->Setup(99, false);
    EXPECT_TRUE(TestLog::TakeError("테마 99"));
}

TEST_F(PreviewTest, APictureWearsItsObjectsPalette) {
    Show(fmt::format(R"(<Image name="Art"><TileObjectGraphicRecolorView tileObjectId="{}"/></Image>)", TeacupBed));
    const auto& palette = Get<Image>("Art")->Properties().Palette;
    EXPECT_EQ((*palette)[0], GameLogic::PaintWorkshop().ResolvePalette(TeacupBed, 1).Colors[0]);
    TestLog::AllowErrors();
    // Palette 99 leaves opaque mid grey in the first entry. Errors are allowed just before, as
    // this call may log one.
    Get<TileObjectGraphicRecolorView>("Art")->SetPalette(99);
    EXPECT_EQ((*palette)[0], (Color32{128, 128, 128, 255}));
}

TEST_F(PreviewTest, ChipsReportOnlyANewPickByThePlayer) {
    const auto root = Show(R"(<PaletteChips name="Chips"/>)");
    const auto view = Get<PaletteSelectorView>("Chips");
    std::vector<int> picks;
    view->OnPaletteSelected.Subscribe(root.Get(), [&](int palette) { picks.push_back(palette); });
    const PaletteOption options[] = {{1, {}}, {2, {}}};
    view->Bind(options, 1);
    Tick();
    const auto chips = view->Object().GetComponentsInChildren<PaletteSelectButton>();
    // Chip 0 holds palette 1, already selected, so its tap reports nothing. The first tap on chip
    // 1 reports 2, and the second repeats it silently. SetSelected(1) then changes the selection
    // from code, which is not reported either.
    for (const int chip : {0, 1, 1}) Tap(chips[chip]->GetComponent<UIRect>()->ScreenBounds().Center());
    view->SetSelected(1);
    EXPECT_EQ(picks, std::vector{2});

    view->Bind(std::span(options).first(1), 1, true);
    EXPECT_FALSE(view->Object().IsActive());
}

TEST_F(PreviewTest, AThemesPaletteReplacesItsMembersOwn) {
    TileObjectPaletteSelection selection(1, 1);
    int changes = 0;
    const Subscription watch = selection.OnChanged.Watch([&] { ++changes; });
    selection.SetThemePalette(1);
    selection.SetTileObjectPalette(TeacupBed, 2);
    EXPECT_EQ(selection.GetPalette(TeacupBed), 2);
    // The theme palette is 1 already, yet setting it again drops the bed's own choice of 2. That
    // counts as a change, so three setter calls make two changes.
    selection.SetThemePalette(1);
    EXPECT_EQ(selection.GetPalette(TeacupBed), 1);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace qm
