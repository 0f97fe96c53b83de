/*
 * Stages objects and themes in their real preview scenes and judges the pictures drawn, along with
 * the seats and sprites behind them. A test loads a scene once through the fixture and sets the
 * same stage up again for each row of a table. Pictures are judged by their alpha: none on the
 * edges means nothing is cut off, and some in the middle means something was drawn. The other
 * tests measure seat distances, compare two renders pixel by pixel, or work out how many pixels a
 * sprite has per world unit.
 */
#include <algorithm>
#include <string>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/image/Texture.h"
#include "engine/render/view/Camera.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/WindowTest.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/objects/TileObjectInteractionConfig.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/preview/TileObjectPreviewController.h"
#include "ui/preview/TileObjectThemePreviewController.h"
#include "ui/windows/codex/CodexBookThemeWindow.h"

namespace qm {
namespace {

constexpr int OriginalPalette = 1;

class TownObjects : public WindowTest {
protected:
    // Loads the scene and hands out its first component of type T. The component is searched for
    // among inactive objects too, then switched on, since a scene may keep its stage inactive
    // until it is used.
    template <class T>
    Handle<T> Stage(std::string scene) {
        Scenes::Load(std::move(scene));
        const auto stage = Scenes::FindComponent<T>(Inactive::Include);
        SetActive(stage, true);
        return stage;
    }

    /// The stage shows something, and none of it is cut off.
    void ExpectFramed(const PreviewStage& stage) {
        // The order matters: the tick lets the new setup take effect, the camera then draws it,
        // and only then are the pixels read.
        Tick();
        stage.PreviewCamera()->Render();
        const Bitmap picture = stage.Texture()->ReadPixels();
        // The one limit serves both axes, so the picture must be square.
        const int last = picture.Width() - 1;
        int inkOnEdges = 0;
        int inkOnMiddle = 0;
        for (int i = 0; i <= last; ++i) {
            // Corners are counted twice, which does not matter for a sum that must be 0.
            inkOnEdges += picture.At(i, 0).A + picture.At(i, last).A + picture.At(0, i).A + picture.At(last, i).A;
            // Samples one column: for a width of 256, last is 255 and the column is 127.
            inkOnMiddle += picture.At(last / 2, i).A;
        }
        EXPECT_EQ(inkOnEdges, 0);
        EXPECT_GT(inkOnMiddle, 0);
    }
};

TEST_F(TownObjects, EachHasSeatsForItsClipsAndFitsItsPreview) {
    const auto cat = SkeletonData::Load("Cats/Cat");
    const auto stage = Stage<TileObjectPreviewController>("Preview");
    for (const auto& [id, row] : GameDataContainer::TileObjectsByIndex()) {
        SCOPED_TRACE(row.Comment);
        stage->Setup(id, true, OriginalPalette);
        ExpectFramed(*stage);

        const auto object = stage->Object().GetComponentInChildren<TileObjectBehaviorController>();
        ASSERT_TRUE(object);
        // Holds both ways: an object whose row lists clips must have a seat, and one without clips
        // must have none.
        EXPECT_EQ(object->HasInteractionSlot(), !row.SpriteAnimationList.empty());
        for (int seat = 0; seat < object->GetInteractionSlotCount(); ++seat) {
            for (const std::string& clip : object->GetSettingsForSlot(seat).SlotAnimationList) {
                // The seats name clips by text, so a misspelt one would otherwise show only when a
                // cat sits down there.
                EXPECT_TRUE(cat->FindAnimation(clip)) << clip;
            }
        }
    }
}

TEST_F(TownObjects, NoTwoSeatsOfAnObjectPutTheirCatsInsideEachOther) {
    const auto cat = Make("<WorldCat/>")->GetComponent<WorldCatSpine>();
    cat->Setup(1000, "behavior@loaf_loop", false, 0);
    // The pose has to be applied by a tick before its bounds are measured.
    Tick();
    const Rect sitting = cat->Animation()->SkeletonBounds();
    const float scale = cat->Animation()->Object().WorldScale().x;
    // Either way a cat may face; a cat's ears and tail may touch its neighbour's, not its body.
    const float width = 2 * 0.8f * scale * std::max(-sitting.Min.x, sitting.Max.x);
    // The height is not doubled, as facing the other way does not change it. With bounds from -3
    // to 2 across, 4 high and a scale of 0.5, the width is 2 * 0.8 * 0.5 * 3 = 2.4 and the height
    // 0.8 * 0.5 * 4 = 1.6.
    const float height = 0.8f * scale * sitting.Size().y;
    // A cat measured as nearly nothing would let any two seats pass.
    ASSERT_GT(width, 1);
    ASSERT_GT(height, 0.5f);

    const auto stage = Stage<TileObjectPreviewController>("Preview");
    for (const auto& [id, row] : GameDataContainer::TileObjectsByIndex()) {
        stage->Setup(id, true, OriginalPalette);
        Tick();
        const auto object = stage->Object().GetComponentInChildren<TileObjectBehaviorController>();
        ASSERT_TRUE(object) << id;
        for (int first = 0; first < object->GetInteractionSlotCount(); ++first) {
            // Starts after the first seat, so each pair is compared once and no seat with itself.
            for (int second = first + 1; second < object->GetInteractionSlotCount(); ++second) {
                const Vec2 apart =
                    glm::abs(*object->TryGetSlotLocalPosition(first) - *object->TryGetSlotLocalPosition(second));
                // Enough distance along one axis will do, as two boxes overlap only if they
                // overlap on both. For a cat of 2.4 by 1.6, seats 1 apart across and 1.7 apart in
                // height pass; 1 and 1 fail.
                EXPECT_TRUE(apart.x >= width || apart.y >= height)
                    << row.Comment << " " << id << ": seats " << first << " and " << second << " are " << apart.x
                    << ", " << apart.y << " apart; a cat is " << width << " by " << height;
            }
        }
    }
}

TEST_F(TownObjects, EachThemeFitsItsPreview) {
    const auto stage = Stage<TileObjectThemePreviewController>("TileObjectThemePreview");
    for (const auto& [id, row] : GameDataContainer::TileObjectThemesByIndex()) {
        SCOPED_TRACE(id);
        stage->Setup(id, false);
        ExpectFramed(*stage);
    }
}

TEST_F(TownObjects, AThemeSetUpOverAnotherIsDrawnAloneAtOnce) {
    const auto stage = Stage<TileObjectThemePreviewController>("TileObjectThemePreview");
    // Draws without a tick, so leftovers that would vanish only at the end of a frame still show
    // in the picture.
    const auto draw = [&] {
        stage->RenderNow();
        return stage->Texture()->ReadPixels();
    };
    // Theme 2 on a fresh stage is the reference. Theme 1 is then set up and given a frame to
    // appear in full before theme 2 replaces it.
    stage->Setup(2, false);
    const Bitmap alone = draw();
    stage->Setup(1, false);
    Tick();
    // As the codex's pictures are baked: no frame ends between two themes.
    stage->Setup(1, false);
    stage->Setup(2, false);
    const Bitmap next = draw();
    EXPECT_TRUE(std::ranges::equal(next.Pixels(), alone.Pixels()));
}

TEST_F(TownObjects, EachThemeHasItsWholeCodexPictureInEveryPaletteOffered) {
    for (const auto& [id, row] : GameDataContainer::TileObjectThemesByIndex()) {
        for (const PaletteOption& option : GameLogic::PaintWorkshop().GetThemePaletteOptions(id)) {
            // The path comes from the codex window itself, so the test looks for the picture
            // exactly where the window does.
            const SpriteRef picture = Sprite::Load(CodexBookThemeWindow::PreviewSpritePath(id, option.PaletteIndex));
            ASSERT_TRUE(picture) << id << " " << option.PaletteIndex;
            EXPECT_EQ(picture->Size.x, 2 * picture->Size.y);
            // The layout is drawn whole: no piece reaches an edge, where it would be cut.
            const Bitmap pixels = picture->ReadPixels();
            int inkOnEdges = 0;
            int ink = 0;
            // The picture is wider than high, so its edges take two loops: this one covers the top
            // and bottom rows and samples the middle row for ink, the next covers the left and
            // right columns.
            for (int x = 0; x < pixels.Width(); ++x) {
                inkOnEdges += pixels.At(x, 0).A + pixels.At(x, pixels.Height() - 1).A;
                ink += pixels.At(x, pixels.Height() / 2).A;
            }
            for (int y = 0; y < pixels.Height(); ++y)
                inkOnEdges += pixels.At(0, y).A + pixels.At(pixels.Width() - 1, y).A;
            EXPECT_EQ(inkOnEdges, 0) << id << " " << option.PaletteIndex;
            EXPECT_GT(ink, 0) << id << " " << option.PaletteIndex;
        }
    }
}

TEST_F(TownObjects, TownArtIsBakedAsFineAsTheClosestZoomShowsIt) {
    // The closest zoom of the town's camera, the title's and the first launch's too: half a 720x1280 screen's height
    // in world units.
    constexpr float ClosestOrthoSize = 3;
    // 1280 / 6 is about 213.3 pixels per unit. The float divisor keeps the fraction.
    constexpr float ScreenPixelsPerUnit = 1280 / (2 * ClosestOrthoSize);
    // Soft on purpose: the mere's water, and the shade that lies under a crop.
    const std::set<std::string> soft = {"Town/Land/Props/Mere", "Town/Land/Quilt/Shade"};
    int checked = 0;
    for (const char* folder : {"Town/Land/Props", "Town/Land/Quilt", "Town/Art", "Town/Construction", "Town/Farm",
                               "Town/Feed", "Town/Poop/Art", "Cats/Rig/Marks"}) {
        for (const SpriteRef& sprite : Sprite::LoadAll(folder)) {
            if (soft.contains(sprite->Name)) continue;
            ++checked;
            // Pixels across divided by world units across: a sprite 2 units wide needs at least
            // 427 pixels.
            const float baked = static_cast<float>(sprite->ReadPixels().Width()) / sprite->Bounds().Width();
            EXPECT_GE(baked, ScreenPixelsPerUnit) << sprite->Name;
        }
    }
    // Guards against folders that yield few or no sprites, for which the loop would pass
    // unnoticed.
    EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace qm
