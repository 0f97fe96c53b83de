#include "engine/canvas/UIRect.h"
#include "support/WindowTest.h"
#include "town/worldui/HudCover.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/paint/PaintModeWindow.h"

namespace qm {
namespace {

class CoversTownWritingTest : public WindowTest {
protected:
    CoversTownWritingTest() {
        FirstEntryGuide::TryConsume(TownFacilityEntry::PeddlerGuideKey);
        FirstEntryGuide::TryConsume(PaintModeWindow::PaintWorkshopGuideKey);
        // These screens stand over a town that this test does not build.
        TestLog::AllowErrors("Missing");
    }
    static bool IsCovered(const Rect& bounds) { return HudCover::Overlaps(Rect::FromSize(bounds.Center(), Vec2(1))); }
};

// Every screen shown over the town fades the town's writing under its buttons and its hints, and takes that away as
// it goes, whether it hides or is destroyed while shown.
TEST_F(CoversTownWritingTest, EveryScreenOverTheTownCoversItsButtonsAndHintsWhileShownAndNoLonger) {
    const struct {
        const char* WindowId;
        const char* Piece;
    } screens[] = {
        {WindowIds::PeddlerResellMode, "UnselectedGuide"},
        {WindowIds::PeddlerResellMode, "GuideButton"},
        {WindowIds::PaintMode, "PaintShopButton"},
        {WindowIds::PaintMode, "Title"},
        {WindowIds::ManagementMode, "BuilderStatus"},
        {WindowIds::ManagementMode, "CloseButton"},
        {WindowIds::TownVisit, "HostCard"},
    };
    for (const auto& [windowId, piece] : screens) {
        SCOPED_TRACE(fmt::format("{} {}", windowId, piece));
        const auto window = Open(windowId);
        ASSERT_TRUE(window);
        const auto found = window->Object().Find(piece);
        ASSERT_TRUE(found);
        const Rect bounds = UIRect::Of(*found)->ScreenBounds();
        EXPECT_TRUE(IsCovered(bounds));
        Await(UI().Pop());
        Settle();
        EXPECT_FALSE(IsCovered(bounds));
    }
    const auto window = Open(WindowIds::ManagementMode);
    const Rect title = UIRect::Of(*window->Object().Find("Title"))->ScreenBounds();
    ASSERT_TRUE(IsCovered(title));
    window->Object().Destroy();
    Tick();
    EXPECT_FALSE(IsCovered(title));
}

}  // namespace
}  // namespace qm
