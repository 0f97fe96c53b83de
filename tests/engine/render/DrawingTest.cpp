/*
 * Draws baked art, lines, overlays and camera textures, and checks the pixels, the batches and
 * draw calls, and the memory that textures take. DrawingTest installs one sheet for its tests,
 * Show puts a sprite of it into the world, and Look or Display::Capture draws a picture. Many
 * tests draw the same scene twice, with a shortcut of the renderer on and off, and expect no pixel
 * to differ. The switches for this live in shared objects, so each comparison turns them on again
 * before it returns.
 */
#include <algorithm>
#include <array>
#include <ranges>

#include "engine/render/ArtTest.h"
#include "engine/render/atlas/PaintedSheets.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/gl/GpuTexture.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/view/Quality.h"

namespace qm {
namespace {

/// Stripes a pixel wide, which each level of detail shows otherwise.
std::string Stripes() {
    std::string rects;
    // Red columns stand at 0, 2 and so on up to 38, with the blue ground showing between them.
    // Halved once, each pixel mixes one red and one blue column, so a wrong level of detail shows
    // at once.
    for (int x = 0; x < 40; x += 2) rects += fmt::format(R"(<rect x="{}" width="1" height="40" fill="#F00"/>)", x);
    return R"(<g id="Stripes"><rect width="40" height="40" fill="#00F"/>)" + rects + "</g>";
}

// At 10 to the unit a box of 40 is 4 units wide, and the camera shows 10 pixels to the unit, so
// art at scale 1 is drawn one texel to a pixel.
class DrawingTest : public ArtTest {
protected:
    // The base class has set up the screen and the camera by now. The sheet is installed here,
    // before a test can load its first sprite.
    DrawingTest() {
        Install(R"(<svg ppu="10" box="40 40">)" + Stripes() + R"(
            <g id="Hoop" box="100 100" border="40">
                <path d="M0 0h100v100h-100z M20 20v60h60v-60z" fill-rule="evenodd" fill="#F00"/>
            </g>
            <rect id="Square" width="40" height="40" fill="#FFF"/>
            <g id="Corner"><rect width="20" height="20" fill="#FFF"/></g>
            <g id="Patch" box="40 40"><rect x="10" y="10" width="20" height="20" fill="#FFF"/></g>
            <g id="Felt" box="100 100" border="40">
                <rect width="100" height="100" fill="#800"/><rect x="20" y="20" width="60" height="60" fill="#F80"/>
            </g>
            <g id="Weave" box="40 40">
                <rect x="-4" y="-4" width="48" height="48" fill="#00F"/><rect width="20" height="40" fill="#F00"/>
            </g>
            <g id="Frame" border="10">
                <rect width="40" height="40" fill="#F00"/><rect x="10" y="10" width="20" height="20" fill="#00F"/>
                <rect x="10" y="10" width="10" height="20" fill="#0F0"/>
            </g>
            <g id="Quilt" palette="#F00 #F00 #F00 #F00 #0F0">
                <rect width="40" height="40" fill="$0"/><rect x="20.5" width="20" height="40" fill="$4"/>
                <rect width="40" height="10" fill="#FF0"/><rect y="30" width="20" height="10" fill="$0-light"/>
            </g>
        </svg>)");
    }

    /// How many pixels of a picture differ from those of the long way, which blends and filters every call.
    static std::ptrdiff_t DifferingFromTheLongWay() {
        // The long way is drawn first, so that the shortcuts are on again for the second picture
        // and for whatever the test does next. Nothing may move between the two captures, or the
        // count would measure that instead.
        Gpu::Instance().SetTakesShortcuts(false);
        const Bitmap longWay = Display::Capture();
        Gpu::Instance().SetTakesShortcuts(true);
        const Bitmap picture = Display::Capture();
        // Pixels are compared exactly in every channel, with no tolerance, so a rounding
        // difference of one step counts.
        return std::ranges::count_if(std::views::iota(size_t{0}, picture.Pixels().size()),
                                     [&](size_t i) { return picture.Pixels()[i] != longWay.Pixels()[i]; });
    }

    /// How many pixels of a picture differ from those of the art drawn from pages of its own, not from shared sheets.
    static std::ptrdiff_t DifferingFromPagesOfTheirOwn() {
        // Sharing is switched back on before the second capture, which leaves it on for the rest
        // of the test.
        PaintedSheets::SetShared(false);
        const Bitmap pagesOfTheirOwn = Display::Capture();
        PaintedSheets::SetShared(true);
        const Bitmap shared = Display::Capture();
        return std::ranges::count_if(std::views::iota(size_t{0}, shared.Pixels().size()),
                                     [&](size_t i) { return shared.Pixels()[i] != pagesOfTheirOwn.Pixels()[i]; });
    }

    // The attributes go into the markup as they are. Sprites shown later are painted over earlier
    // ones when layer, order and depth are equal, so the order of these calls matters to the
    // tests.
    static Handle<SpriteRenderer> Show(std::string_view sprite, std::string_view attributes = "") {
        return Make(fmt::format(R"(<SpriteRenderer sprite="Art/{}" {}/>)", sprite, attributes))
            ->GetComponent<SpriteRenderer>();
    }
};

TEST_F(DrawingTest, ASpriteFollowsItsObjectAndTheCamera) {
    const auto corner = Show("Corner", R"(color="red")");
    // One point is tested in each quarter of the screen, and the three that are not lit must be
    // black. At counts from the middle of the screen, not from the camera, which matters once the
    // camera moves.
    const auto expectOnlyAt = [&](Vec2 lit) {
        Look();
        for (const Vec2& point : {Vec2(-1, 1), Vec2(1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
            EXPECT_THAT(At(point.x, point.y), IsColor(point == lit ? Colors::Red : Colors::Black))
                << fmt::format("{}", lit);
        }
    };
    expectOnlyAt({-1, 1});
    corner->Object().SetLocalScale(Vec3(-1, 1, 1));
    expectOnlyAt({1, 1});
    // The flip cancels the mirrored scale, which puts the ink back at the top left. A quarter turn
    // anticlockwise then takes (-1, 1) to (-1, -1).
    corner->SetFlipX(true);
    corner->Object().SetLocalRotation(90);
    expectOnlyAt({-1, -1});
    // With the camera 2 to the left, the ink between -2 and 0 shows between 0 and 2, in the lower
    // right quarter.
    View->Object().SetPosition(Vec2(-2, 0));
    expectOnlyAt({1, -1});
    // Ten pixels to the unit around a middle of 50: x is (-2 + 2) * 10 + 50 = 50 and y is 2.5 * 10
    // + 50 = 75.
    EXPECT_EQ(View->WorldToScreenPoint({-2, 2.5f}), Vec2(50, 75));
    EXPECT_EQ(View->ScreenToWorldPoint({0, 0}), Vec2(-7, -5));
}

// Each step gives the hidden square an advantage of a higher rank, or the shown one a
// disadvantage, while the lower ranks still speak for the other side. Blue starts on top as the
// younger of the two.
TEST_F(DrawingTest, PaintingGoesByLayerThenOrderThenDepthThenAge) {
    const auto red = Show("Square", R"(color="red")");
    const auto blue = Show("Square", R"(color="blue")");
    // The comma makes sure that the picture is taken before its pixel is read.
    const auto top = [&] { return Look(), At(0, 0); };
    EXPECT_THAT(top(), IsColor(Colors::Blue));
    red->Object().SetPosition(Vec3(0, 0, -1));
    EXPECT_THAT(top(), IsColor(Colors::Red));
    red->SetSortingOrder(-1);
    EXPECT_THAT(top(), IsColor(Colors::Blue));
    blue->SetSortingLayer(SortingLayer::Ground);
    EXPECT_THAT(top(), IsColor(Colors::Red));
    red->SetEnabled(false);
    EXPECT_THAT(top(), IsColor(Colors::Blue));
    blue->Object().DestroyNow();
    EXPECT_THAT(top(), IsColor(Colors::Black));
}

TEST_F(DrawingTest, OneAtlasIsOneCallWhateverTheColoursAndBlending) {
    Show("Square", R"(color="red")");
    Show("Square", R"(color="blue 0.5" position="-2 0")");
    Show("Corner", R"(color="green" material="Additive" position="2 0")");
    // This one lies far outside the view of -5 to 5 and must not add a batch.
    Show("Quilt", R"(position="50 0")");
    DrawList list;
    DrawQueue::Instance().Collect(View.Get(), list);
    EXPECT_EQ(list.Batches().size(), 1u);

    Look();
    // Half blue over red. At the next point green is added to red instead, which gives yellow, so
    // both kinds of blending work within the one batch.
    EXPECT_THAT(At(-1, 0), IsColor(Color{0.5f, 0, 0.5f}));
    EXPECT_THAT(At(1, 1), IsColor(Colors::Yellow));
}

TEST_F(DrawingTest, SlicesStretchOrRepeatOnlyTheMiddle) {
    // The border of 10 texels is 1 unit, so the middle runs from -4 to 4. Stretched, its green
    // half ends at 0 and its blue half begins there.
    const auto frame = Show("Frame", R"(drawMode="Sliced" drawSize="10 10")");
    Look();
    EXPECT_THAT(At(-4.2f, 0), IsColor(Colors::Red));
    EXPECT_THAT(At(-2.5f, 3.5f), IsColor(Colors::Green));
    EXPECT_THAT(At(0.5f, 0), IsColor(Colors::Blue));

    // Repeated every 2 units from -4 on, green and blue now alternate by the unit: -2.5 falls on
    // blue and 0.5 on green, the reverse of the stretched picture.
    frame->SetDrawMode(SpriteDrawMode::Tiled);
    Look();
    EXPECT_THAT(At(-2.5f, 3.5f), IsColor(Colors::Blue));
    EXPECT_THAT(At(0.5f, 0), IsColor(Colors::Green));

    // Doubled, the frame is 9.2 wide with borders of 2, so its middle starts at -2.6 and repeats
    // every 4. Green begins again at 1.4, exactly between pixels 63 and 64, which are the two
    // looked at.
    frame->SetSize({4.6f, 2.2f});
    frame->Object().SetLocalScale(Vec3(2, 2, 1));
    Look();
    EXPECT_THAT(At(1.35f, 0), IsColor(Colors::Blue)) << "a repeat takes nothing from the border beside it";
    EXPECT_THAT(At(1.45f, 0), IsColor(Colors::Green));

    frame->Object().SetLocalScale(Vec3(1));
    // Two borders of 1 do not fit into a size of 1. The frame must still stay within 0.5 of its
    // middle and show border there.
    frame->SetSize({1, 1});
    Look();
    EXPECT_THAT(At(0.2f, 0.2f), IsColor(Colors::Red));
    EXPECT_THAT(At(0.7f, 0), IsColor(Colors::Black));
}

TEST_F(DrawingTest, EachRendererWearsItsOwnPaletteWithSmoothEdges) {
    Show("Quilt", R"(position="-3 0")");
    const auto painted = Show("Quilt", R"(position="2 0")");
    const Color32 blue = Colors::Blue.ToBytes(), unused = Colors::Red.ToBytes(), white = Colors::White.ToBytes();
    // The drawing uses slots 0 and 4. The red between them would tint the seam if the renderer
    // blended slot numbers, passing through 1 to 3, instead of the colours themselves.
    const std::array colors{blue, unused, unused, unused, white};
    painted->Properties().Palette = Palette(colors);
    Look();
    EXPECT_THAT(At(-4, 0), IsColor(Colors::Red));
    EXPECT_THAT(At(-2, 0), IsColor(Colors::Green));
    EXPECT_THAT(At(1, 0), IsColor(Colors::Blue));
    EXPECT_THAT(At(3, 0), IsColor(Colors::White));
    // The seam lies at 20.5 texels, so the pixel over texel 20 is half slot 0 and half slot 4:
    // blue and white make (0.5, 0.5, 1).
    EXPECT_THAT(At(2.05f, 0), IsColor(Color{0.5f, 0.5f, 1})) << "the seam mixes its two slots and no other";
    EXPECT_THAT(At(1, 1.5f), IsColor(Colors::Yellow)) << "what is in no slot keeps its colour";
    EXPECT_THAT(At(1, -1.5f), IsColor(Color{0.45f, 0.45f, 1})) << "a tone follows its slot";

    // Shifted by 1, slot 4 wraps round to the first of the five colours, blue. Its grey is 0.114,
    // the usual weight of blue in brightness. The other renderer has to stay red.
    painted->Properties().Palette = Palette(colors, 1);
    painted->Properties().Grayscale = 1;
    Look();
    EXPECT_THAT(At(3, 0), IsColor(Color{0.114f, 0.114f, 0.114f}));
    EXPECT_THAT(At(-4, 0), IsColor(Colors::Red));
}

TEST_F(DrawingTest, AHighlightLightsArtOfAnyColourUpAndRingsItsOutline) {
    const Color green{0.3f, 0.88f, 0.36f};
    const auto coral = Show("Patch", R"(position="-2.5 0" color="#FF8066")");
    const auto white = Show("Patch", R"(position="2.5 0")");
    for (const auto& square : {coral, white}) square->Properties().Highlight = green.WithAlpha(0.5f);
    Look();
    // Each channel moves towards 1 by the highlight's channel times its alpha: 0.88 * 0.5 = 0.44
    // for green, so 0.5 becomes 0.72. Plain mixing would have lowered the red.
    EXPECT_THAT(At(-2.5f, 0), IsColor(Color{1, 0.5f + 0.5f * 0.44f, 0.4f + 0.6f * 0.18f})) << "lit up, not browned";
    // The ink starts at -3.5, so this is its outermost column. There the lit colour is mixed
    // halfway with the highlight's own, which also makes the ring visible on white.
    EXPECT_THAT(At(-3.45f, 0), IsColor(Lerp(Color{1, 0.72f, 0.51f}, green, 0.5f))) << "ringed";
    EXPECT_THAT(At(2.5f, 0), IsColor(Colors::White));
    EXPECT_THAT(At(1.55f, 0), IsColor(Lerp(Colors::White, green, 0.5f)));

    for (const auto& square : {coral, white}) square->Properties().Highlight.A = 0;
    Look();
    EXPECT_THAT(At(-3.45f, 0), IsColor(Color{1, 0.5f, 0.4f}));
}

TEST_F(DrawingTest, PaintedArtInEveryPaletteSharesOneCallAndLooksAsOnAPageOfItsOwn) {
    const Color32 blue = Colors::Blue.ToBytes(), white = Colors::White.ToBytes(), red = Colors::Red.ToBytes();
    const auto left = Show("Quilt", R"(position="-2.5 0")");
    const auto right = Show("Quilt", R"(position="2.5 0")");
    // The two palettes swap slots 0 and 4, so the left half of one quilt and the right half of the
    // other are blue. Had they shared a palette, one of the two points would be white.
    left->Properties().Palette = Palette(std::array{blue, red, red, red, white});
    right->Properties().Palette = Palette(std::array{white, red, red, red, blue});
    DrawList list;
    DrawQueue::Instance().Collect(View.Get(), list);
    EXPECT_EQ(list.Batches().size(), 1u);
    Look();
    EXPECT_THAT(At(-3.5f, 0), IsColor(Colors::Blue));
    EXPECT_THAT(At(3.5f, 0), IsColor(Colors::Blue));

    // The quilts shrink from 40 pixels to 6, which takes them through several levels of detail.
    // Art on a shared sheet must not pick up anything from its neighbours there.
    for (const float scale : {1.f, 0.6f, 0.3f, 0.15f}) {
        for (const auto& quilt : {left, right}) quilt->Object().SetLocalScale(Vec3(scale, scale, 1));
        EXPECT_EQ(DifferingFromPagesOfTheirOwn(), 0) << "at " << scale;
    }
}

// As a town's cats among its painted objects: art in its own colours, painted by turns with painted art, draws from the
// same sheet, whether its page is paintable or not.
TEST_F(DrawingTest, ArtThatSharesSheetsJoinsThePaintedArtsCallInItsOwnColours) {
    const Color32 blue = Colors::Blue.ToBytes(), white = Colors::White.ToBytes(), red = Colors::Red.ToBytes();
    const auto painted = Show("Quilt", R"(position="-2.5 0")");
    painted->Properties().Palette = Palette(std::array{blue, red, red, red, white});
    const auto plain = Show("Corner", R"(sharesSheets="true")");
    const auto unpainted = Show("Quilt", R"(position="2.5 0" sharesSheets="true")");
    // The four overlap and are painted in the order they were made, painted and unpainted art by
    // turns. One call has to keep that order.
    const auto last = Show("Quilt", R"(position="0 -3.5")");
    last->Properties().Palette = Palette(std::array{white, red, red, red, blue});
    DrawList list;
    DrawQueue::Instance().Collect(View.Get(), list);
    EXPECT_EQ(list.Batches().size(), 1u);
    Look();
    EXPECT_THAT(At(-3.5f, 0), IsColor(Colors::Blue));
    EXPECT_THAT(At(-1, 1), IsColor(Colors::White));
    EXPECT_THAT(At(1.5f, 0), IsColor(Colors::Red)) << "unpainted art keeps its own colours";

    for (const float scale : {1.f, 0.6f, 0.3f, 0.15f}) {
        for (const auto& art : {painted, plain, unpainted, last}) art->Object().SetLocalScale(Vec3(scale, scale, 1));
        EXPECT_EQ(DifferingFromPagesOfTheirOwn(), 0) << "at " << scale;
    }
}

TEST_F(DrawingTest, ALineHasRoundJoinsNoOverlapAndClippedEnds) {
    // The third point repeats the second, which gives a piece of no length and no direction at the
    // corner. The line must turn there as if the point stood once.
    const auto line = Make(R"(<LineRenderer points="-3 3|3 3|3 3|3 -3" width="2" textureScale="2"
        startColor="white 0.5" endColor="white 0.5"/>)")
                          ->GetComponent<LineRenderer>();
    Look();
    // Half-transparent white over black is grey when drawn once; a place covered twice would be
    // brighter. The points take in the rounded end beyond -3 and the outside of the join, 0.71
    // from the corner.
    for (const Vec2& inside : {Vec2(-3.7f, 3), Vec2(0, 3), Vec2(2.5f, 2.5f), Vec2(3.5f, 3.5f), Vec2(3, -3.7f)}) {
        EXPECT_THAT(At(inside.x, inside.y), IsColor(Colors::Gray)) << fmt::format("{}", inside);
    }
    // This is 1.2 from the corner, more than the half width of 1, so a round join leaves it black
    // where a mitred one would fill it.
    EXPECT_THAT(At(3.85f, 3.85f), IsColor(Colors::Black));
    EXPECT_THAT(At(1.7f, 1.7f), IsColor(Colors::Black));

    // A step shorter than the line is wide, as when an arrow swells.
    const std::vector<Vec2> points = line->Positions();
    line->SetPositions(std::vector<Vec2>{{-4, 4}, {0, 4}, {0, 2.5f}, {3, 2.5f}});
    Look();
    EXPECT_THAT(At(-0.5f, 3.5f), IsColor(Colors::Gray));
    EXPECT_THAT(At(0.5f, 3), IsColor(Colors::Gray));
    line->SetPositions(points);

    line->SetCapVertices(0);
    // With a textureScale of 2 the coordinate grows by 2 per unit. Both ends are counted from the
    // start: 6 is 3 units along, at (0, 3), and 18 is 9 units along, round the corner at (3, 0).
    // The caps are taken off first, as they would reach past the ends.
    line->Properties().HeadClipUV = 6;
    line->Properties().TailClipUV = 18;
    Look();
    EXPECT_THAT(At(-0.2f, 3), IsColor(Colors::Black));
    EXPECT_THAT(At(0.2f, 3), IsColor(Colors::Gray));
    EXPECT_THAT(At(3, 0.2f), IsColor(Colors::Gray));
    EXPECT_THAT(At(3, -0.2f), IsColor(Colors::Black));

    const auto copy = line->Object().Clone({})->GetComponent<LineRenderer>();
    // The points reach 3 and the half width adds 1 on each side. The clipping does not shrink the
    // bounds.
    EXPECT_EQ(copy->Bounds(), (Rect{{-4, -4}, {4, 4}}));
}

TEST_F(DrawingTest, ACameraDrawsItsLayersIntoItsTextureOnDemand) {
    // The main camera must not see the Preview layer itself, or the red corner would appear in its
    // picture without the texture.
    View->SetCullingMask(1);
    Show("Corner", R"(color="red 0.5" layer="Preview")");
    const auto preview =
        Make(R"(<Camera cullingMask="Preview" orthographicSize="2" targetTexture="8 8"/>)")->GetComponent<Camera>();
    Show("Square", R"(color="blue")");
    // Switched off, the camera draws when Render is called, so the texture keeps what the test
    // puts in it, also after it is cleared further down.
    preview->SetEnabled(false);
    preview->Render();
    const auto texture = preview->TargetTexture();
    // The texture shows 4 units on 8 pixels, so pixel (1, 6) is in the inked upper left quarter.
    // Its colour is not darkened by its alpha, and the blue square, on another layer, is missing.
    EXPECT_THAT(texture->ReadPixels().At(1, 6), IsColor(Colors::Red.WithAlpha(0.5f)));
    EXPECT_EQ(texture->ReadPixels().At(6, 1).A, 0);

    const auto shown = Show("Square", R"(scale="50")");
    shown->SetSprite(Sprite::FromTexture(texture));
    Look();
    EXPECT_THAT(At(-1, 1), IsColor(Color{0.5f, 0, 0.5f}));
    texture->Clear();
    Look();
    EXPECT_THAT(At(-1, 1), IsColor(Colors::Blue));
}

TEST_F(DrawingTest, ACameraTextureNeverLiesWholeInMainMemoryAsItIsMade) {
    constexpr int Side = 1024;
    View->SetCullingMask(1);
    Show("Corner", R"(color="red 0.5" layer="Preview")");
    const auto preview = Make(R"(<Camera cullingMask="Preview" orthographicSize="2" targetTexture="1024 1024"/>)")
                             ->GetComponent<Camera>();
    preview->SetEnabled(false);
    // This call starts a new measurement; its result is not needed.
    PixelMemory::TakeMostHeld();
    const size_t before = PixelMemory::ByteCount();
    preview->Render();
    // The whole picture takes 4 MB and the limit is an eighth of it, 512 KB. The pixels are read
    // back after this, since that bitmap does hold all of them.
    EXPECT_LT(PixelMemory::TakeMostHeld() - before, Side * Side * sizeof(Color32) / 8);
    const Bitmap pixels = preview->TargetTexture()->ReadPixels();
    EXPECT_THAT(pixels.At(Side / 8, Side * 3 / 4), IsColor(Colors::Red.WithAlpha(0.5f)));
    EXPECT_EQ(pixels.At(Side * 3 / 4, Side / 8).A, 0) << "clear where nothing is drawn";
}

/// Fills the screen with a glyph-like texture, cut to its left half.
class ClippedOverlay final : public Drawable {
public:
    ClippedOverlay() { SetListed(true); }

    // Drawing without a camera is the overlay's turn, in which positions are pixels of the screen.
    bool IsSeenBy(const Camera* camera) const override { return camera == nullptr; }
    SortKey Sorting() const override { return {}; }
    void Draw(DrawList& list) override {
        // The clip ends at 51, so pixel 50 is the last one covered and 51 the first left free. The
        // test looks at both.
        list.SetClip(Rect{{0, 0}, {51, 100}});
        list.AddRect({&Coverage}, list.View(), {{0, 0}, {1, 1}}, {}, Colors::Green);
    }

    AlphaTexture Coverage{{1, 1}};
};

TEST_F(DrawingTest, TheOverlayIsClippedAndStaysSharpAtALowQuality) {
    Show("Square", R"(color="red")");
    ClippedOverlay overlay;
    Look();
    // The texture has no coverage until it is written, so the overlay draws nothing visible and
    // the square shows through.
    EXPECT_THAT(At(0.05f, 0), IsColor(Colors::Red));

    overlay.Coverage.Write({0, 0}, {1, 1}, std::array<uint8_t, 1>{255});
    // The world is now drawn at 20 by 20 pixels and enlarged, while the overlay keeps the full
    // 100. Its edge therefore stays sharp between two neighbouring pixels, and the square's edge
    // at 2 becomes soft.
    Quality::Current() = {.RenderScale = 0.2f, .MipmapLimit = 1};
    Look();
    EXPECT_THAT(At(0.05f, 0), IsColor(Colors::Green));
    EXPECT_THAT(At(0.15f, 0), IsColor(Colors::Red));
    EXPECT_THAT(At(1.95f, 0).R, testing::AllOf(testing::Gt(100), testing::Lt(200))) << "the world's edges are soft";
}

TEST_F(DrawingTest, ACameraThatSeesNoLayerStillPaintsItsBackgroundOverTheCamerasBelow) {
    Show("Square");
    const auto blind = Make(R"(<Camera backgroundColor="red" depth="1" cullingMask=""/>)")->GetComponent<Camera>();
    // The lower scale makes the world's picture smaller than the screen. The point near the corner
    // shows that the background still fills all of it.
    Quality::Current().RenderScale = 0.5f;
    Look();
    EXPECT_THAT(At(0, 0), IsColor(Colors::Red));
    EXPECT_THAT(At(4.5f, 4.5f), IsColor(Colors::Red));

    blind->SetClears(false);
    Look();
    EXPECT_THAT(At(0, 0), IsColor(Colors::White));
    EXPECT_THAT(At(4.5f, 4.5f), IsColor(Colors::Black));
}

TEST_F(DrawingTest, TexturesOverTheBudgetAreDroppedAndComeBack) {
    const auto sprite = Show("Square");
    std::vector<SpriteRef> sprites;
    for (int i = 0; i < 5; ++i) {
        // Each texture takes 2048 * 2048 * 4 bytes, 16 MB, so five make 80 MB against a budget of
        // 48. The list keeps the sprites, and with them the pixels to upload again.
        sprites.push_back(Sprite::FromTexture(std::make_shared<BitmapTexture>(Bitmap(2048, 2048, {255, 0, 0, 255}))));
        sprite->SetSprite(sprites.back());
        Look();
    }
    EXPECT_LE(Gpu::Instance().TextureByteCount(), 48u << 20);
    // The first is the one that has gone undrawn the longest.
    sprite->SetSprite(sprites.front());
    Look();
    EXPECT_THAT(At(0, 0), IsColor(Colors::Red));
}

TEST_F(DrawingTest, ATextureLongUndrawnGoesSoonerWhileTexturesTakeHalfTheirBudget) {
    const auto sprite = Show("Square");
    // Two of 16 MB are over half the budget of 48, two of 1 MB far under it.
    for (const auto& [side, isKept] : {std::pair{2048, false}, std::pair{512, true}}) {
        SCOPED_TRACE(fmt::format("two textures of {} by {}", side, side));
        const auto texture = [&](Color32 color) {
            return Sprite::FromTexture(std::make_shared<BitmapTexture>(Bitmap(side, side, color)));
        };
        const SpriteRef undrawn = texture({255, 0, 0, 255});
        const SpriteRef drawn = texture({0, 255, 0, 255});
        sprite->SetSprite(undrawn);
        Look();
        sprite->SetSprite(drawn);
        Look();
        // Counted while both have just been drawn, so any drop after the wait means that one was
        // let go.
        const size_t both = Gpu::Instance().TextureByteCount();
        // Ten seconds of pictures: well short of the half minute that any texture undrawn is kept.
        for (int picture = 0; picture < 600; ++picture) Look();
        EXPECT_EQ(Gpu::Instance().TextureByteCount() == both, isKept);
        EXPECT_THAT(At(0, 0), IsColor(Colors::Green));
        sprite->SetSprite(undrawn);
        Look();
        EXPECT_THAT(At(0, 0), IsColor(Colors::Red)) << "it comes back when drawn again";
    }
}

TEST_F(DrawingTest, AnAtlasKeepsOnlyTheDetailThatIsShown) {
    const auto square = Show("Square");
    const auto bytes = [] { return Gpu::Instance().TextureByteCount(); };
    // At a quarter the 40 texels fall on 10 pixels, for which two halvings of the page are enough.
    // That is a sixteenth of its pixels, hence the wide margin of 8 when the count is compared
    // below.
    square->Object().SetLocalScale(0.25f);
    Look();
    const size_t small = bytes();
    EXPECT_THAT(At(0, 0), IsColor(Colors::White));

    square->Object().SetLocalScale(1.5f);
    Look();
    EXPECT_GT(bytes(), small * 8) << "drawn large, it loads at once all that it has";
    EXPECT_THAT(At(0, 0), IsColor(Colors::White));

    square->Object().SetLocalScale(0.25f);
    // How many pictures this takes is left open; the limit of 1000 makes the test fail instead of
    // running on if the detail is kept.
    for (int picture = 0; picture < 1000 && bytes() != small; ++picture) Look();
    EXPECT_EQ(bytes(), small) << "drawn small for long, it lets the finer detail go";
    EXPECT_THAT(At(0, 0), IsColor(Colors::White));
}

TEST_F(DrawingTest, DetailIsLetGoWithoutReadingThePageAgainAsANewCopyWouldShowIt) {
    const auto stripes = Show("Stripes");
    const auto bytes = [] { return Gpu::Instance().TextureByteCount(); };
    stripes->Object().SetLocalScale(0.25f);
    Look();
    const size_t small = bytes();
    const Bitmap fresh = Display::Capture();

    stripes->Object().SetLocalScale(1.5f);
    Look();
    // Without the finer detail in memory there would be nothing to let go, and the comparison at
    // the end would prove nothing.
    ASSERT_GT(bytes(), small * 8);
    // From here on the page cannot be read: what is let go must come from the copy itself.
    for (const auto& file : std::filesystem::recursive_directory_iterator(TestFolder() / "baked")) {
        if (file.path().extension() == ".page") std::filesystem::remove(file.path());
    }
    stripes->Object().SetLocalScale(0.25f);
    for (int picture = 0; picture < 1000 && bytes() != small; ++picture) Look();
    EXPECT_EQ(bytes(), small);
    const Bitmap shed = Display::Capture();
    // The picture from the remaining levels must equal, pixel for pixel, the one drawn when the
    // page was first loaded at this size.
    EXPECT_TRUE(std::ranges::equal(shed.Pixels(), fresh.Pixels())) << "as a copy made anew at that size";
}

TEST_F(DrawingTest, DetailLetGoAheadOfItsTurnLeavesEveryPictureAsTheWholeCopyDrewIt) {
    // Four textures of 16 MB, drawn in every picture in a corner, keep the textures over their budget of 48.
    std::vector<Handle<SpriteRenderer>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(Show("Square"));
        fillers.back()->SetSprite(
            Sprite::FromTexture(std::make_shared<BitmapTexture>(Bitmap(2048, 2048, {0, 0, 0, 255}))));
        // They are tiny but within the view, so they count as drawn in every picture and cannot be
        // dropped to make room. That leaves the stripes' page as the place to save.
        fillers.back()->Object().SetLocalPosition({4.9f, 4.9f, 0});
        fillers.back()->Object().SetLocalScale(0.0001f);
    }
    const auto stripes = Show("Stripes");
    // Takes off the four fillers, which leaves the bytes of the page. It holds as long as all four
    // are loaded.
    const auto bytes = [] { return Gpu::Instance().TextureByteCount() - 4 * 2048 * 2048 * sizeof(Color32); };
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "drawn large again before its turn" : "left small until its turn");
        // Each round starts without a copy, so the second does not inherit what the first left
        // behind.
        Gpu::Instance().Release(*stripes->Sprite()->Texture);
        stripes->Object().SetLocalScale(1.5f);
        Look();
        const Bitmap large = Display::Capture();
        stripes->Object().SetLocalScale(0.25f);
        // Drawn small while the copy still has all its levels; this is the picture that the
        // reduced copies have to match.
        const Bitmap small = Display::Capture();
        const size_t whole = bytes();
        // The next picture lets the finest level go from what the copy holds; the copy is shed two pictures later.
        Look();
        EXPECT_LT(bytes(), whole);
        const Bitmap ahead = Display::Capture();
        EXPECT_TRUE(std::ranges::equal(ahead.Pixels(), small.Pixels())) << "its coarser levels as they were";
        if (comesBack) {
            stripes->Object().SetLocalScale(1.5f);
            const Bitmap again = Display::Capture();
            EXPECT_TRUE(std::ranges::equal(again.Pixels(), large.Pixels())) << "filled again as it was";
            // Drawn large, the page needs the level it had given up, so its bytes return at least
            // to where they were.
            EXPECT_GE(bytes(), whole);
        } else {
            Look();
            const Bitmap shed = Display::Capture();
            EXPECT_LT(bytes(), whole / 2);
            // Dropping the copy forces the next picture to load the page at the small size, for
            // comparison with the one that was shed.
            Gpu::Instance().Release(*stripes->Sprite()->Texture);
            Look();
            const Bitmap fresh = Display::Capture();
            EXPECT_TRUE(std::ranges::equal(shed.Pixels(), fresh.Pixels())) << "shed, as a copy made anew at that size";
        }
    }
}

TEST(PictureBandsTest, HalvingAPictureABandAtATimeGivesTheWholePictureHalved) {
    // Heights that end in a band of one or a few rows, each halved as often as a copy may leave levels out.
    for (const int height : {1, 2, 3, 15, 16, 17, 33, 63, 64, 65, 66, 67, 129, 130}) {
        for (int count = 0; count <= 2; ++count) {
            // Five columns leave an odd one over at the first halving, so the sides are tested as
            // well as the last rows.
            Bitmap picture(5, height);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < 5; ++x) picture.At(x, y) = Color32(x * 50, y * 3, (x + y) * 7 % 256, 255);
            }
            Bitmap whole = picture;
            for (int i = 0; i < count; ++i) whole = whole.Halved();

            std::vector<Color32> banded;
            // Halved count times, a band of this many rows gives BandRows rows, so the cuts
            // between bands fall where the rows of the smaller picture meet.
            const int band = GpuTexture::BandRows << count;
            for (int row = 0; row < height; row += band) {
                // The last band may be shorter. A band is told its first row and the height of the
                // whole, since by itself it cannot know whether its last row is also the
                // picture's.
                Bitmap rows = picture.Crop(0, row, 5, std::min(band, height - row)).HalvedRows(row, height, count);
                EXPECT_EQ(rows.Width(), whole.Width());
                // The rows gathered so far must be the place where this band belongs. Halved
                // twice, the second band starts at source row 4 * BandRows and at row BandRows of
                // the result.
                EXPECT_EQ(row >> count, static_cast<int>(banded.size()) / whole.Width());
                banded.insert(banded.end(), rows.Pixels().begin(), rows.Pixels().end());
            }
            EXPECT_TRUE(std::ranges::equal(banded, whole.Pixels()))
                << fmt::format("{} high, halved {} times", height, count);
        }
    }
}

/// A page of a megabyte and more.
class LargePageTest : public ArtTest {
protected:
    LargePageTest() { Install(R"(<svg><rect id="Field" width="1024" height="1024" fill="#0F0"/></svg>)"); }
};

TEST_F(LargePageTest, APageNeverLiesWholeInMainMemoryAsItIsLoaded) {
    constexpr size_t PageBytes = 1024 * 1024 * sizeof(Color32);
    const auto field = Make(R"(<SpriteRenderer sprite="Art/Field"/>)");
    // At 10 the field is drawn one texel to a pixel and at 2 five texels to a pixel, so both the
    // full page and a reduced one are loaded.
    for (const float scale : {10.f, 2.f}) {
        // The page has to be loaded anew in each round, or the second would find it in memory and
        // measure nothing.
        Gpu::Instance().Release(*Sprite::Load("Art/Field")->Texture);
        field->SetLocalScale(scale);
        PixelMemory::TakeMostHeld();
        const size_t before = PixelMemory::ByteCount();
        Look();
        EXPECT_THAT(At(0, 0), IsColor(Colors::Green));
        EXPECT_LT(PixelMemory::TakeMostHeld() - before, PageBytes / 8) << fmt::format("drawn at {}", scale);
    }
    // A fifth needs the level at a quarter of the size, which alone is a sixteenth of the page.
    // More than that shows that no coarser level was taken in its place.
    EXPECT_GT(Gpu::Instance().TextureByteCount(), PageBytes / 16) << "the last drawn at a fifth of its size";
}

TEST_F(DrawingTest, AFrameWithAClearMiddleIsDrawnWithoutIt) {
    const auto hoop = Show("Hoop", R"(drawMode="Sliced" drawSize="10 10")");
    EXPECT_TRUE(hoop->Sprite()->HasClearMiddle);
    EXPECT_FALSE(Sprite::Load("Art/Frame")->HasClearMiddle) << "its middle has ink";
    DrawList list;
    DrawQueue::Instance().Collect(View.Get(), list);
    // A piece is two triangles, six indices. With the middle there would be nine pieces and 54
    // indices.
    EXPECT_EQ(list.Indices().size(), 8 * 6u) << "the eight pieces round the middle";

    Look();
    EXPECT_THAT(At(-4.5f, 0), IsColor(Colors::Red));
    // The border is 4 units wide, but its ink fills the outer 2. This point is inside the border
    // and still clear.
    EXPECT_THAT(At(-2.5f, 0), IsColor(Colors::Black));
    EXPECT_THAT(At(0, 0), IsColor(Colors::Black));
}

TEST_F(DrawingTest, APlainMiddleIsDrawnInItsColourAloneAndHidesWhatLiesBeneath) {
    EXPECT_EQ(Sprite::Load("Art/Felt")->SolidMiddle, (Color32{255, 136, 0, 255}));
    EXPECT_FALSE(Sprite::Load("Art/Frame")->SolidMiddle) << "its middle has ink";
    EXPECT_FALSE(Sprite::Load("Art/Hoop")->SolidMiddle) << "its middle is clear";

    // Sewn, the middle repeats; a plain one is a single quad at the end, and the pieces still tile the area.
    Mesh sewn;
    const Rect area{{0, 0}, {30, 20}};
    // At 0.05 the border of 40 becomes 2, so the middle runs from (2, 2) to (28, 18).
    sewn.AddSewn(*Sprite::Load("Art/Felt"), area, 0.05f);
    ASSERT_TRUE(sewn.Solid);
    EXPECT_EQ(sewn.Solid->FirstVertex + 4, sewn.Vertices.size());
    EXPECT_EQ(sewn.Vertices[sewn.Solid->FirstVertex].Position, Vec2(2, 2)) << "inside borders of 2";
    EXPECT_EQ(sewn.Vertices[sewn.Solid->FirstVertex + 2].Position, Vec2(28, 18));
    float covered = 0;
    // Four vertices make a piece, and the third is the corner opposite the first. The areas must
    // add up to 30 * 20 = 600; a gap would make them less and an overlap more.
    for (size_t i = 0; i < sewn.Vertices.size(); i += 4) {
        covered += (sewn.Vertices[i + 2].Position - sewn.Vertices[i].Position).x *
                   (sewn.Vertices[i + 2].Position - sewn.Vertices[i].Position).y;
    }
    EXPECT_FLOAT_EQ(covered, area.Width() * area.Height());

    Show("Square", R"(color="red")");
    // The borders are 4 wide, so the middle reaches from -6 to 6 and covers the view of -5 to 5 by
    // itself.
    const auto felt = Show("Felt", R"(drawMode="Sliced" drawSize="20 20" sortingOrder="1")");
    DrawList list;
    DrawQueue::Instance().Collect(View.Get(), list);
    ASSERT_EQ(list.Batches().size(), 2u) << "the square and the borders on one page, then the middle";
    EXPECT_TRUE(list.Batches()[1].Solid && list.Batches()[1].IsOpaque);
    EXPECT_EQ(list.FirstShownBatch(), 1u) << "the middle covers the view, and the square under it is left out";
    Look();
    EXPECT_THAT(At(0, 0), IsColor(Color(1, 136 / 255.f, 0)));

    // Whatever the level of detail, the mode, the tint or the grey, the picture is that of the texture.
    for (const auto mode : {SpriteDrawMode::Sliced, SpriteDrawMode::Tiled}) {
        felt->SetDrawMode(mode);
        felt->SetSize({4.6f, 3.2f});
        for (const float scale : {2.f, 1.f, 0.6f, 0.3f, 0.15f}) {
            felt->Object().SetLocalScale(Vec3(scale, scale, 1));
            for (const auto& color : {Colors::White, Color(0.3f, 0.7f, 0.9f, 1), Colors::White.WithAlpha(0.6f)}) {
                felt->SetColor(color);
                // The see-through tint is also the one drawn half grey, so the plain colour goes
                // through the same tinting and greying as the texture.
                felt->Properties().Grayscale = color.A < 1 ? 0.5f : 0;
                EXPECT_EQ(DifferingFromTheLongWay(), 0) << fmt::format("at {}", scale);
            }
        }
    }
}

TEST_F(DrawingTest, ATiledOpaquePictureOverTheWholeViewHidesWhatLiesBeneath) {
    // Its ink runs 4 past the box on every side, which keeps the edges of the picture fully
    // opaque.
    EXPECT_TRUE(Sprite::Load("Art/Weave")->IsOpaque);
    EXPECT_FALSE(Sprite::Load("Art/Corner")->IsOpaque) << "clear round its ink";
    Make(R"(<LineRenderer points="-5 -4|5 4" width="0.8" startColor="green" endColor="green"/>)");
    const auto stripes = Show("Weave", R"(drawMode="Tiled" drawSize="14 14" sortingOrder="1")");
    Look();
    EXPECT_EQ(Gpu::Instance().DrawCallsOfLastPicture(), 1) << "the line under the stripes is left out";
    EXPECT_EQ(DifferingFromTheLongWay(), 0);

    // So small that the coarsest levels would mix the neighbours of its cell in, it is drawn over what lies beneath.
    stripes->SetSize({140, 140});
    stripes->Object().SetLocalScale(Vec3(0.1f, 0.1f, 1));
    Look();
    EXPECT_EQ(Gpu::Instance().DrawCallsOfLastPicture(), 2);
    EXPECT_EQ(DifferingFromTheLongWay(), 0);

    // Even one hundredth of transparency lets the line show, so it has to be drawn.
    stripes->SetColor(Colors::White.WithAlpha(0.99f));
    stripes->Object().SetLocalScale(Vec3(1));
    stripes->SetSize({14, 14});
    Look();
    EXPECT_EQ(Gpu::Instance().DrawCallsOfLastPicture(), 2) << "seen through";
}

// Sampling one level for a whole call, and leaving opaque calls unblended, must not change a single pixel.
TEST_F(DrawingTest, TheShortcutsOfDrawingLeaveThePictureAsItIs) {
    const auto stripes = Show("Stripes");
    Make(R"(<LineRenderer points="-5 -4|5 4" width="0.8" startColor="green" endColor="green" sortingOrder="1"/>)");
    Make(R"(<LineRenderer points="-5 4|5 -4" width="0.8" startColor="white 0.5" endColor="white 0.5"/>)");
    // From full size to a tenth, across every level and near the middle between two, upright and turned.
    for (const float scale : {1.f, 0.8f, 0.62f, 0.5f, 0.4f, 0.3f, 0.22f, 0.15f, 0.1f}) {
        for (const float angle : {0.f, 30.f, 45.f}) {
            // The factor of 2 makes a texel cover two pixels at first; at the end five texels fall
            // on one. The green line is opaque and the white one is not, so both kinds of call lie
            // over the stripes.
            stripes->Object().SetLocalScale(Vec3(2 * scale, 2 * scale, 1));
            stripes->Object().SetLocalRotation(angle);
            EXPECT_EQ(DifferingFromTheLongWay(), 0) << fmt::format("at {} turned {}", scale, angle);
        }
    }
}

TEST_F(DrawingTest, ACameraTextureShownTexelForPixelLooksTheSameUnfiltered) {
    View->SetCullingMask(1);
    Show("Stripes", R"(layer="Preview")");
    const auto preview =
        Make(R"(<Camera cullingMask="Preview" orthographicSize="2" targetTexture="40 40"/>)")->GetComponent<Camera>();
    const auto shown = Show("Square", R"(scale="10")");
    shown->SetSprite(Sprite::FromTexture(preview->TargetTexture()));
    // Ten pixels make a unit: the offsets are none, half a pixel, 0.13 of a pixel and ten whole
    // pixels. Stripes one texel wide would show a wrong choice between filtered and unfiltered
    // sampling.
    for (const float offset : {0.f, 0.05f, 0.013f, 1.f}) {
        shown->Object().SetPosition(Vec2(offset, 0));
        EXPECT_EQ(DifferingFromTheLongWay(), 0) << fmt::format("{} pixels off", offset * 10);
    }
}

/// Ground drawn from a texture whose pixels can change, as a glyph page's do.
class ChangingGround final : public Drawable {
public:
    ChangingGround() { SetListed(true); }

    // It belongs to the world, so it is drawn for a camera and left out of the overlay.
    bool IsSeenBy(const Camera* camera) const override { return camera != nullptr; }
    SortKey Sorting() const override { return {SortingLayer::Ground}; }
    void Draw(DrawList& list) override {
        list.AddRect({&Coverage}, {{-5, -5}, {-3, 5}}, {{0, 0}, {1, 1}}, {}, Colors::Green);
    }

    AlphaTexture Coverage{{1, 1}};
};

TEST_F(DrawingTest, AStillGroundIsKeptDrawnAndDrawnAgainWhenAnythingOfItChanges) {
    // Whatever sorts up to and including the ground layer may be kept as a picture. The corner
    // lies on a later layer and is drawn over it.
    View->SetStillThrough(SortLimit{SortingLayer::Ground});
    const auto ground = Show("Stripes", R"(sortingLayer="Ground" scale="2")");
    const auto corner = Show("Corner", R"(color="red")");
    ChangingGround patch;
    Look();
    // The first picture has no kept ground yet, so its calls are the full number to compare with.
    const int wholeCalls = Gpu::Instance().DrawCallsOfLastPicture();
    Look();
    EXPECT_LT(Gpu::Instance().DrawCallsOfLastPicture(), wholeCalls) << "the kept ground is not drawn again";
    EXPECT_EQ(DifferingFromTheLongWay(), 0);
    EXPECT_EQ(DifferingFromTheLongWay(), 0) << "shown as kept";

    corner->Object().SetPosition(Vec2(2, 2));
    EXPECT_EQ(DifferingFromTheLongWay(), 0) << "what stands on the ground moves over it";
    ground->Object().SetPosition(Vec2(1, 0));
    EXPECT_EQ(DifferingFromTheLongWay(), 0) << "the ground moves";
    View->Object().SetPosition(Vec2(0.5f, 0));
    EXPECT_EQ(DifferingFromTheLongWay(), 0) << "the camera moves";
    Look();
    // The patch has no coverage yet. With the camera at 0.5 this point of the screen is -3.5 in
    // the world, within the patch from -5 to -3.
    EXPECT_THAT(At(-4, 0), testing::Not(IsColor(Colors::Green)));
    // Nothing moves and no list entry changes, so the kept ground has to notice the new pixels of
    // the texture itself.
    patch.Coverage.Write({0, 0}, {1, 1}, std::array<uint8_t, 1>{255});
    Look();
    EXPECT_THAT(At(-4, 0), IsColor(Colors::Green)) << "a texture of the ground changes its pixels";
}

TEST_F(DrawingTest, ACameraTextureThatIsStillIsNotDrawnAgain) {
    View->SetCullingMask(1);
    const auto square = Show("Square", R"(color="red" layer="Preview")");
    const auto preview =
        Make(R"(<Camera cullingMask="Preview" orthographicSize="2" targetTexture="8 8" stillThrough="UI"/>)")
            ->GetComponent<Camera>();
    Look();
    Look();
    // The main camera sees nothing of the Preview layer and adds no call of its own, so 0 means
    // that the texture was left as it was.
    EXPECT_EQ(Gpu::Instance().DrawCallsOfLastPicture(), 0) << "nothing in the picture moved";
    EXPECT_THAT(preview->TargetTexture()->ReadPixels().At(4, 4), IsColor(Colors::Red));
    square->SetColor(Colors::Blue);
    Look();
    EXPECT_THAT(preview->TargetTexture()->ReadPixels().At(4, 4), IsColor(Colors::Blue));
    // The scene is the same as before, but the texture no longer holds it, so the camera must draw
    // once more.
    preview->TargetTexture()->Clear();
    Look();
    EXPECT_THAT(preview->TargetTexture()->ReadPixels().At(4, 4), IsColor(Colors::Blue)) << "a cleared texture is drawn";
}

/// Draws a square, then covers the whole screen, then draws a square over the cover.
class CoveredOverlay final : public Drawable {
public:
    CoveredOverlay() { SetListed(true); }

    bool IsSeenBy(const Camera* camera) const override { return camera == nullptr; }
    SortKey Sorting() const override { return {}; }
    void Draw(DrawList& list) override {
        const Rect whole{{0, 0}, {1, 1}};
        list.AddRect({&_dot}, {{10, 10}, {30, 30}}, whole, {}, Colors::Red);
        // With no texture and a full alpha, this rectangle is opaque over the whole view. The dot
        // added before it is hidden, and the one added after it is not.
        list.AddRect({}, list.View(), whole, {}, Colors::Green);
        list.AddRect({&_dot}, {{40, 40}, {60, 60}}, whole, {}, Colors::Blue.WithAlpha(0.5f));
    }

private:
    AlphaTexture _dot{{1, 1}};
};

TEST_F(DrawingTest, WhatAnOpaqueRectangleOverTheWholeViewHidesIsLeftOut) {
    const Rect view{{0, 0}, {10, 10}};
    const Rect whole{{0, 0}, {1, 1}};
    struct Case {
        const char* Name;
        Rect Area;
        Affine2 Transform;
        Color Tint;
        std::optional<Rect> Clip;
        // 1 means that the dot's batch is skipped, 0 that everything is drawn.
        uint32_t FirstShown;
    };
    // The turned square does cover the view, since its sides stay 20 from the middle and the
    // farthest corner of the view is 14.1 away. It is still not used to hide anything: the list
    // counts upright covers alone.
    for (const Case& cover : {
             Case{"covering", {{-1, -1}, {11, 11}}, {}, Colors::White, {}, 1},
             Case{"exactly", view, {}, Colors::White, {}, 1},
             Case{"short of an edge", {{0, 0}, {10, 9.5f}}, {}, Colors::White, {}, 0},
             Case{"seen through", {{-1, -1}, {11, 11}}, {}, Colors::White.WithAlpha(0.9f), {}, 0},
             Case{"turned", {{-20, -20}, {20, 20}}, Affine2::Rotation(20), Colors::White, {}, 0},
             Case{"clipped", {{-1, -1}, {11, 11}}, {}, Colors::White, Rect{{0, 0}, {5, 10}}, 0},
         }) {
        const AlphaTexture dot{{1, 1}};
        DrawList list;
        list.Reset(view);
        list.AddRect({&dot}, {{1, 1}, {2, 2}}, whole, {}, Colors::Red);
        // Set after the dot, so the clip applies to the cover. Cut to half the view, it can no
        // longer hide the dot.
        list.SetClip(cover.Clip);
        list.AddRect({}, cover.Area, whole, cover.Transform, cover.Tint);
        EXPECT_EQ(list.FirstShownBatch(), cover.FirstShown) << cover.Name;
    }

    Show("Stripes", R"(scale="2")");
    CoveredOverlay overlay;
    Look();
    EXPECT_EQ(Gpu::Instance().DrawCallsOfLastPicture(), 3) << "the camera's picture, the cover and what is over it";
    EXPECT_EQ(DifferingFromTheLongWay(), 0);
}

/// On a view of 100 by 100 pixels: a shade over it all, a dot under a felt panel and one across its edge, the panel.
class PanelOverShade final : public Drawable {
public:
    PanelOverShade() { SetListed(true); }

    bool IsSeenBy(const Camera* camera) const override { return camera == nullptr; }
    SortKey Sorting() const override { return {}; }
    void Draw(DrawList& list) override {
        const Rect whole{{0, 0}, {1, 1}};
        list.AddRect({}, list.View(), whole, {}, Colors::Black.WithAlpha(0.4f));
        // This dot lies wholly within the panel's middle, while the next one crosses its left edge
        // at 20.3 and must stay.
        list.AddRect({&_under}, {{40, 40}, {60, 60}}, whole, {}, Colors::Red);
        list.AddRect({&_across}, {{5, 40}, {25, 60}}, whole, {}, Colors::Blue.WithAlpha(0.5f));
        Mesh panel;
        // At 0.25 the felt's border of 40 becomes 10 pixels. The uneven numbers of the area put
        // the edges of the middle inside pixels, where a shade cut too closely would leave a seam.
        panel.AddSewn(*Sprite::Load("Art/Felt"), Area, 0.25f);
        list.Add({Sprite::Load("Art/Felt")->Texture.get()}, panel);
    }

    /// Its middle, inside borders of 10, runs from 20.3 to 79.7 across and 15.5 to 84.5 up.
    static constexpr Rect Area{{10.3f, 5.5f}, {89.7f, 94.5f}};

private:
    AlphaTexture _under{{1, 1}};
    AlphaTexture _across{{1, 1}};
};

TEST_F(DrawingTest, WhatAPlainMiddleHidesIsNotDrawnAndAShadeIsDrawnAroundIt) {
    PanelOverShade overlay;
    Look();
    EXPECT_THAT(At(0, 0), IsColor(Color(1, 136 / 255.f, 0))) << "the middle of the view";
    // The shade around the middle, the dot across its edge, the panel's borders and its middle: the dot under the
    // middle is not drawn.
    EXPECT_EQ(Gpu::Instance().DrawCallsOfLastPicture(), 4);
    // The shade that was cut and the dot that was left out must not show in any pixel, also not
    // along the edges of the middle.
    EXPECT_EQ(DifferingFromTheLongWay(), 0);
}

TEST_F(DrawingTest, AScreenshotThatCannotBeWrittenThrows) {
    Display::SaveScreenshot(TestFolder() / "shot.png");
    EXPECT_THAT(ReadFile(TestFolder() / "shot.png"), testing::StartsWith("\x89PNG"));
    // The folder is not made on the way, so the write fails, and the caller has to learn of it
    // through the exception.
    EXPECT_THROW(Display::SaveScreenshot(TestFolder() / "missing/shot.png"), IoError);
}

}  // namespace
}  // namespace qm
