#include "engine/canvas/UIRect.h"
#include "support/WindowTest.h"
#include "town/worldui/HudCover.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

using TownEditWindowTest = WindowTest;

// The town's names, prices and signposts fade under edit mode's title and toolbar as they do under the main screen's
// buttons, and come back once it closes.
TEST_F(TownEditWindowTest, TheTownsWritingFadesUnderTheTitleAndTheToolbarUntilItCloses) {
    TestLog::AllowErrors("Missing required TownEditSystem");  // This screen has no town to edit.
    Open(WindowIds::TownEdit);
    Settle();
    for (const char* piece : {"Title", "Toolbar"}) {
        const Rect bounds = UIRect::Of(*Named(piece))->ScreenBounds();
        EXPECT_TRUE(HudCover::Overlaps(Rect::FromSize(bounds.Center(), Vec2(1)))) << piece;
    }
    const Rect title = UIRect::Of(*Named("Title"))->ScreenBounds();
    Await(UI().Pop());
    EXPECT_FALSE(HudCover::Overlaps(Rect::FromSize(title.Center(), Vec2(1))));
}

}  // namespace
}  // namespace qm
