#include "support/WindowTest.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

using TitleWindowTest = WindowTest;

// The names of the town's objects float on its world canvas, and its regions' signposts stand in the town; neither
// is to be read over the logo.
TEST_F(TitleWindowTest, HidesTheTownsNamesAndFadesItsSignpostsUnderTheLogoUntilItGoes) {
    const auto title = Open(WindowIds::Title);
    const auto worldUi = Make(R"(<Include template="Town/Systems/WorldUi"/>)")->GetComponent<TownWorldUiSystem>();
    Tick();  // The town loads after the title shows.
    EXPECT_FALSE(worldUi->IsWorldCanvasVisible());
    const Rect logo = UIRect::Of(*Named("Crest"))->ScreenBounds();
    EXPECT_TRUE(HudCover::Overlaps(Rect::FromSize(logo.Center(), Vec2(1))));
    EXPECT_FALSE(HudCover::Overlaps(Rect::FromSize(logo.Min - Vec2(10), Vec2(1))));
    Await(UI().Pop());
    EXPECT_TRUE(worldUi->IsWorldCanvasVisible());
    EXPECT_FALSE(HudCover::Overlaps(Rect::FromSize(logo.Center(), Vec2(1))));
}

}  // namespace
}  // namespace qm
