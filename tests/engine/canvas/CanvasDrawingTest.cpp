/*
 * Shows small canvas scenes from markup, then checks single pixels of the captured screen and the
 * names a raycast finds at the same points. Painting and hit testing are probed together because
 * they must agree on order, masks, rotation and cameras. Probe points are given in canvas units
 * from the middle of the screen and usually lie just inside or just outside an expected edge.
 * Tests change components between probes, and each colour probe captures the screen anew.
 */
#include <gmock/gmock.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Display.h"
#include "support/CanvasTest.h"

namespace qm {
namespace {

using testing::ElementsAre;

class CanvasDrawingTest : public CanvasTest {
protected:
    /// One pixel for ten units.
    CanvasDrawingTest() { Screen::SetSize({108, 192}); }

    /// The colour at a distance, in canvas units, from the middle of the screen.
    static Color32 PixelAt(Vec2 offset) {
        // The middle of the screen is at 540, 960 in canvas units, so an offset of 270, 0 reads
        // pixel 81, 96.
        const Vec2Int pixel((Middle + offset) / 10.f);
        return Display::Capture().At(pixel.x, pixel.y);
    }
    static std::string ColorAt(Vec2 offset) { return Color::FromBytes(PixelAt(offset)).ToHex(); }
    // Names come in the order of the raycast, topmost first, and the tests compare that order too.
    static std::vector<std::string> HitsAt(Vec2 offset) {
        std::vector<UIHit> hits;
        UIRaycast::All((Middle + offset) / 10.f, hits);
        std::vector<std::string> names;
        for (const UIHit& hit : hits) names.push_back(hit.Object->Name());
        return names;
    }

    static constexpr const char* Red = "FF0000";
    static constexpr const char* Blue = "0000FF";
    static constexpr const char* White = "FFFFFF";
    // A white ground that takes no hits: where nothing else paints, a probe reads White, and the
    // paper never appears among the names.
    const std::string _paper = R"(<Image name="Paper" anchor="stretch" raycast="false"/>)";
};

TEST_F(CanvasDrawingTest, PaintingAndHitsFollowTheHierarchyUnlessACanvasSortsItself) {
    Show(_paper +
         R"(<CanvasGroup name="Group"><Image name="First" size="400" color="red"><Canvas/></Image></CanvasGroup>
                     <Image name="Second" size="400" color="blue"/>)");
    EXPECT_EQ(ColorAt({0, 0}), Blue);
    EXPECT_THAT(HitsAt({0, 0}), ElementsAre("Second", "First"));

    // Until now the nested canvas changed nothing, and the later sibling lay on top. With its own
    // order of 1 it rises above Second.
    Get<Canvas>("First")->SetOverrideSorting(true);
    Get<Canvas>("First")->SetSortingOrder(1);
    EXPECT_EQ(ColorAt({0, 0}), Red);
    EXPECT_THAT(HitsAt({0, 0}), ElementsAre("First", "Second"));

    Get<CanvasGroup>("Group")->SetAlpha(0.5f);
    Get<CanvasGroup>("Group")->SetBlocksRaycasts(false);
    // The group still governs a canvas that sorts itself: half of red's 255 over blue leaves about
    // 128, and the hit is gone as well.
    EXPECT_NEAR(PixelAt({0, 0}).R, 128, 2);
    EXPECT_THAT(HitsAt({0, 0}), ElementsAre("Second"));

    Get<Canvas>("First")->SetEnabled(false);
    EXPECT_EQ(ColorAt({0, 0}), Blue);
}

TEST_F(CanvasDrawingTest, MasksCutPicturesAndHits) {
    // Outer is a circle of radius 300 and Inner a strip reaching 200 up and down, so Big shows
    // only where both overlap. The point 280, 180 is inside the strip but about 333 from the
    // middle, hence outside the circle. Arrow lies beyond the masks and still shows, because its
    // own canvas has an order.
    Show(_paper + R"(<Mask name="Outer" size="600" radius="300">
                       <Mask name="Inner" size="2000 400"><Image name="Big" size="2000" color="red"/></Mask>
                       <Image name="Arrow" at="0 700" size="100" color="blue"><Canvas order="1"/></Image>
                     </Mask>)");
    EXPECT_EQ(ColorAt({270, 0}), Red);
    EXPECT_EQ(ColorAt({330, 0}), White);
    EXPECT_EQ(ColorAt({0, 230}), White);
    EXPECT_EQ(ColorAt({280, 180}), White);
    EXPECT_EQ(ColorAt({0, 700}), Blue);
    EXPECT_THAT(HitsAt({270, 0}), ElementsAre("Big"));
    EXPECT_THAT(HitsAt({330, 0}), ElementsAre());
}

TEST_F(CanvasDrawingTest, AFilledImageGrowsInItsDirection) {
    Show(_paper + R"(<Image name="Gauge" size="800" color="red"/>)");
    // The gauge reaches 400 each way. A quarter to the right covers -400 to -200, so -230 is
    // filled and -170 is not. Round fills start at the top: 0.125 is 45 degrees, which takes in
    // the point 100, 300 at about 18 degrees but not 300, 100 at about 72.
    const struct {
        FillDirection Direction;
        float Amount;
        Vec2 Filled, Empty;
    } cases[] = {
        {FillDirection::Right, 0.25f, {-230, 0}, {-170, 0}},
        {FillDirection::Down, 0.25f, {0, 230}, {0, 170}},
        {FillDirection::Clockwise, 0.125f, {100, 300}, {300, 100}},
        {FillDirection::Clockwise, 0.875f, {-300, 100}, {-100, 300}},
        {FillDirection::Anticlockwise, 0.6f, {100, -300}, {300, -100}},
    };
    for (const auto& [direction, amount, filled, empty] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", direction, amount));
        Get<Image>("Gauge")->SetFillDirection(direction);
        Get<Image>("Gauge")->SetFillAmount(amount);
        EXPECT_EQ(ColorAt(filled), Red);
        EXPECT_EQ(ColorAt(empty), White);
    }
}

TEST_F(CanvasDrawingTest, ASpriteKeepsItsShapeAndNoSpriteDrawsNothing) {
    Show(R"(<Image name="Boxed" size="400"/><Image name="Tall" size="auto 100"/>)");
    const auto wide = std::make_shared<Sprite>(Sprite{.Size = {100, 50}});
    const auto boxed = Get<Image>("Boxed");
    boxed->SetSprite(wide);
    Get<Image>("Tall")->SetSprite(wide);
    Tick();
    // A sprite twice as wide as high fits a square of 400 as 400 by 200, and a height of 100 with
    // automatic width gives 200.
    EXPECT_EQ(boxed->CurrentMesh().Bounds().Size(), Vec2(400, 200));
    EXPECT_EQ(Get<UIRect>("Tall")->Size(), Vec2(200, 100));

    boxed->SetMode(ImageMode::Cover);
    EXPECT_EQ(boxed->CurrentMesh().Bounds().Size(), Vec2(400, 400));
    // To cover the square the sprite grows to 800 by 400, of which the middle half shows, so the
    // picture starts at a quarter of its width.
    EXPECT_FLOAT_EQ(boxed->CurrentMesh().Vertices[0].Uv.x, 0.25f);
    boxed->SetSprite(nullptr);
    EXPECT_TRUE(boxed->CurrentMesh().IsEmpty());
}

TEST_F(CanvasDrawingTest, ACardTurnsAboutTheVerticalAxis) {
    Show(_paper + R"(<Image name="Card" size="800" color="red" rotation="0 120 0"/>)");
    // The cosine of 120 degrees is -0.5, so the card is seen from behind and reaches 200 to each
    // side instead of 400. Its height stays, which is why 350 is still on it. Both paint and hits
    // must work on the back.
    EXPECT_EQ(ColorAt({170, 350}), Red);
    EXPECT_EQ(ColorAt({230, 0}), White);
    EXPECT_THAT(HitsAt({170, 350}), ElementsAre("Card"));
    EXPECT_THAT(HitsAt({230, 0}), ElementsAre());
    // A scale of zero leaves no area to hit, even at the card's own centre.
    Named("Card")->SetLocalScale(0);
    EXPECT_THAT(HitsAt({0, 0}), ElementsAre());
}

TEST_F(CanvasDrawingTest, WorldAndCameraCanvasesGoThroughTheirCamera) {
    Make(R"(<Object>
              <Camera name="Eye" position="10 0"/>
              <Canvas name="World" mode="World" camera="Eye" position="11 0" scale="0.01" order="2">
                <Image name="Bubble" size="100" color="red"/>
              </Canvas>
              <Canvas name="View" mode="Camera" camera="Eye" order="1">
                <Image name="Backdrop" anchor="stretch" color="blue"/>
              </Canvas>
            </Object>)");
    // The view is 9.6 world units high over 192 pixels, so a world unit is 20 pixels or 200 canvas
    // units. Bubble is one unit wide and one unit right of the camera: it covers 100 to 300, and
    // Hud covers 250 to 350. At 280 all three pictures overlap.
    Get<Camera>("Eye")->SetOrthographicSize(4.8f);
    Show(R"(<Image name="Hud" at="300 0" size="100"/>)");
    EXPECT_TRUE(IsAt("Backdrop", {0, 0}, {108, 192}));
    EXPECT_EQ(ColorAt({200, 0}), Red);
    EXPECT_EQ(ColorAt({0, 0}), Blue);
    EXPECT_EQ(ColorAt({280, 0}), White);
    EXPECT_THAT(HitsAt({280, 0}), ElementsAre("Hud", "Bubble", "Backdrop"));

    // With no layer left for the camera to see, the world canvas takes no hits, while the canvas
    // attached to the camera still does.
    Get<Camera>("Eye")->SetCullingMask(0);
    EXPECT_THAT(HitsAt({200, 0}), ElementsAre("Backdrop"));
}

TEST_F(CanvasDrawingTest, ARawImageShowsACamerasPicture) {
    const auto camera = Make("<Camera/>")->GetComponent<Camera>();
    const auto picture = std::make_shared<RenderTexture>(Vec2Int(8));
    camera->SetTargetTexture(picture);
    camera->SetBackgroundColor(Colors::Blue);
    Show(_paper + R"(<RawImage name="View" size="400"/>)");
    // Without a texture a RawImage paints plain white, so only the blue below proves that the
    // camera's picture arrived.
    EXPECT_EQ(ColorAt({0, 0}), White);
    Get<RawImage>("View")->SetTexture(picture);
    EXPECT_EQ(ColorAt({0, 0}), Blue);
}

TEST_F(CanvasDrawingTest, OnlyAButtonsOwnSwitchTurnsItGrey) {
    Show(R"(<CanvasGroup name="Window" interactable="false">
              <Button name="Buy" size="400"><Image name="Face" margin="0" color="red"/></Button>
            </CanvasGroup>)");
    // A new control looks greyed until this time has passed, which would be mistaken for the
    // effect of the group.
    RunFor(PressRule::StandSeconds);
    EXPECT_EQ(ColorAt({0, 0}), Red);
    Get<Button>("Buy")->SetInteractable(false);
    // Grey has nearly equal channels, so a small gap between red and green means the colour is
    // gone. Pure red would give 255.
    EXPECT_LT(PixelAt({0, 0}).R - PixelAt({0, 0}).G, 50);
}

TEST_F(CanvasDrawingTest, ASwitchedOffButtonOfNoColourStillLooksOff) {
    // A cream back button, which grey alone would leave as it was, over a dark header.
    Show(R"(<Image name="Header" anchor="stretch" color="ink" raycast="false"/>
            <Button name="Back" size="400"><Image name="Face" margin="0" color="cream"/></Button>)");
    RunFor(PressRule::StandSeconds);
    // Taken before the switch, as the check compares brightness with this value and not with a
    // fixed colour.
    const Color32 on = PixelAt({0, 0});
    Get<Button>("Back")->SetInteractable(false);
    EXPECT_GT(on.R - PixelAt({0, 0}).R, 60);
}

TEST_F(CanvasDrawingTest, AControlNotYetReadyIsGreyedAndAPlainOneFadesOnlyWhatItHolds) {
    Show(_paper + R"(
        <Button name="Buy" size="400" at="-300 0"><Image name="Face" margin="0" color="red"/></Button>
        <Button name="Card" size="400" at="300 0" plain="true">
          <Image color="blue"/><Image name="Face" size="200" color="red" raycast="false"/>
        </Button>)");
    // Both are read right after showing, before the waiting time is over. Running the scene first
    // would lose the state under test.
    const Color32 buy = PixelAt({-300, 0}), held = PixelAt({300, 0});
    EXPECT_LT(buy.R - buy.G, 50) << "greyed, as a button switched off";
    EXPECT_GT(held.R - held.G, 50) << "what a plain one holds keeps its colour";
    // The blue comes from the card's own graphic, seen through the faded Face. At 300, 170 the
    // probe is past Face, which ends at 100, but still on the card, which ends at 200.
    EXPECT_GT(held.B, 60) << "but fades";
    EXPECT_EQ(ColorAt({300, 170}), Blue) << "its own graphic, as a card's dimmer, is the window's";

    RunFor(PressRule::StandSeconds);
    EXPECT_EQ(ColorAt({-300, 0}), Red);
    EXPECT_EQ(ColorAt({300, 0}), Red);
}

}  // namespace
}  // namespace qm
