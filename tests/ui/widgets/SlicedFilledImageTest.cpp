/*
 * Runs one image through its fill methods and reads back the mesh it builds, so nothing is
 * rendered. Filled sets method, amount and origin in turn on the shared image and returns its
 * current mesh, and the tests compare that mesh's corners, texture coordinates and bounds with
 * values worked out by hand.
 */
#include "ui/widgets/SlicedFilledImage.h"

#include "support/CanvasTest.h"

namespace qm {
namespace {

/// A rectangle from (0, 0) to (100, 100), with a sprite of 40 whose borders are 10.
class SlicedFilledImageTest : public CanvasTest {
protected:
    SlicedFilledImageTest() {
        _image->SetSprite(std::make_shared<Sprite>(Sprite{.Size = {40, 40}, .Border = {10, 10, 10, 10}}));
    }

    const Mesh& Filled(FillMethod method, float amount, int origin = 0) {
        _image->SetFillMethod(method);
        _image->SetFillAmount(amount);
        _image->SetFillOrigin(origin);
        return _image->CurrentMesh();
    }

    const Handle<SlicedFilledImage> _image =
        Make(R"(<SlicedFilledImage size="100" pivot="0 0"/>)")->GetComponent<SlicedFilledImage>();
};

TEST_F(SlicedFilledImageTest, NothingIsDrawnWhenEmptyOrWithoutASprite) {
    for (const FillMethod method : EnumValues<FillMethod>()) EXPECT_TRUE(Filled(method, -1).IsEmpty());
    _image->SetSprite(nullptr);
    EXPECT_TRUE(Filled(FillMethod::Horizontal, 1.5f).IsEmpty());
    // The 1.5 set above reads back as 1: the amount is held to its range even while there is no
    // sprite to draw.
    EXPECT_EQ(_image->FillAmount(), 1);
}

// The rectangle is 100 wide and the borders are 10. At 0.5 the fill ends at 50, so the middle runs
// from 10 to 40 and the right border keeps its full width. At 0.1 just 10 are filled, the two
// borders share them at 5 each, and the middle has no width. In these cases U is the border's
// place in the sprite, 0.25 or 0.75, cut off at the amount.
TEST_F(SlicedFilledImageTest, AStraightFillKeepsAllNineSlicesInsideTheFilledPart) {
    const struct {
        float Amount;
        Vec2 MiddleX, MiddleU;
    } cases[] = {{1, {10, 90}, {0.25f, 0.75f}}, {0.5f, {10, 40}, {0.25f, 0.5f}}, {0.1f, {5, 5}, {0.1f, 0.1f}}};
    for (const auto& [amount, x, u] : cases) {
        const auto& vertices = Filled(FillMethod::Horizontal, amount).Vertices;
        // Nine cells of four vertices, even at 0.1 where the middle is empty, so vertices 4 and 6
        // are opposite corners of the second cell in each case.
        ASSERT_EQ(vertices.size(), 36u);
        EXPECT_EQ(Vec2(vertices[4].Position.x, vertices[6].Position.x), x);
        EXPECT_EQ(Vec2(vertices[4].Uv.x, vertices[6].Uv.x), u);
    }
    EXPECT_EQ(Filled(FillMethod::Vertical, 0.25f, 1).Bounds(), (Rect{{0, 75}, {100, 100}}));
}

TEST_F(SlicedFilledImageTest, ARadialFillGoesQuadrantByQuadrant) {
    EXPECT_EQ(Filled(FillMethod::Radial360, 0.25f).Bounds(), (Rect{{0, 0}, {50, 50}}));
    EXPECT_EQ(Filled(FillMethod::Radial180, 0.5f).Bounds(), (Rect{{0, 0}, {100, 50}}));
    EXPECT_EQ(Filled(FillMethod::Radial90, 1, 2).Bounds(), (Rect{{50, 50}, {100, 100}}));

    // The third cell is the upper left quadrant's first, from y 50 to 90, cut at a fifth of a quarter turn.
    const auto& vertices = Filled(FillMethod::Radial360, 0.3f).Vertices;
    ASSERT_EQ(vertices.size(), 32u);
    // 0.3 of a turn is 108 degrees, which leaves 18 after the first quadrant. The cell is 40 wide,
    // so the cut drops by 40 * tan 18, about 13, to y 77.
    EXPECT_NEAR(vertices[9].Position.y, 90 - 40 * std::tan(18 * DegreesToRadians), 0.01f);
    EXPECT_NEAR(vertices[9].Uv.y, 0.75f - 0.25f * std::tan(18 * DegreesToRadians), 0.001f);
}

}  // namespace
}  // namespace qm
