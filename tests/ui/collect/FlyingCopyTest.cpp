#include "ui/collect/FlyingCopy.h"

#include "support/CanvasTest.h"

namespace qm {
namespace {

/// A root off the canvas's centre, so that a copy placed by the root's own corner or centre would show it.
class FlyingCopyTest : public CanvasTest {
protected:
    FlyingCopyTest() {
        Show(R"(<Object name="Root" anchor="bottom-left" pivot="0 0" at="100 200" size="400 300">
                  <Object name="Copy" size="10"/>
                </Object>)");
        _root = Get<UIRect>("Root");
    }

    Handle<UIRect> _root;
};

TEST_F(FlyingCopyTest, StandsOnItsStartFliesToItsEndAndGoesWithItsScope) {
    const Vec2 start{150, 260};
    const Vec2 end{420, 380};
    {
        FlyingCopy flying(Named("Root/Copy"), _root);
        ASSERT_TRUE(flying);
        flying.PlaceAt(start, Vec2(40));
        Tick();
        EXPECT_TRUE(IsAt("Root/Copy", start - Vec2(20), Vec2(40)));

        flying.MoveTo(end, 0.5f, Easing::Linear);
        RunFor(0.6f);
        EXPECT_TRUE(IsAt("Root/Copy", end - Vec2(20), Vec2(40)));
    }
    Tick();
    EXPECT_FALSE(Named("Root/Copy"));
}

}  // namespace
}  // namespace qm
