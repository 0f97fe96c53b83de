/*
 * Checks layout widgets by comparing computed rectangles and scroll positions with exact numbers.
 * Most tests show markup, change a child, screen or setting, and tick so that the layout catches
 * up before measuring. The scroll tests share one long list and start focus tasks that move it,
 * then let them finish or interrupt them midway.
 */
#include "engine/canvas/controls/ScrollView.h"
#include "support/CanvasTest.h"
#include "ui/widgets/layout/BannerAdSpacerConfig.h"
#include "ui/widgets/layout/MaxColumnGridLayoutGroup.h"
#include "ui/widgets/layout/SafeAreaSimDeviceSwitcher.h"
#include "ui/widgets/layout/ScrollFocusUtility.h"

namespace qm {
namespace {

using LayoutWidgetsTest = CanvasTest;

TEST_F(LayoutWidgetsTest, ColumnsFollowTheChildrenOrTheWidthUpToTheMaximum) {
    Show(R"(<MaxColumnGridLayoutGroup name="Rewards" size="640 auto" cell="200" spacing="20"/>)");
    const auto grid = Get<MaxColumnGridLayoutGroup>("Rewards");
    // The child counts must ascend, because the loop below only adds. Nine children give 4
    // columns, the maximum in force until SetMaxColumns.
    for (const auto& [children, columns] : {std::pair{0, 1}, {2, 2}, {9, 4}}) {
        while (grid->Object().ChildCount() < children) Make(R"(<Object at="0"/>)", grid);
        EXPECT_EQ(grid->ColumnCount(), columns);
    }
    grid->SetSource(ColumnSource::AvailableWidth);
    // Three cells fill the width exactly: 3 * 200 + 2 * 20 = 640.
    EXPECT_EQ(grid->ColumnCount(), 3);
    Tick();
    grid->SetMaxColumns(0);
    Tick();
    EXPECT_EQ(grid->MaxColumns(), 1);
    // A maximum of 0 is raised to 1, so the nine children form nine rows with eight gaps: 1960.
    EXPECT_EQ(grid->Rect().Height(), 9 * 220 - 20);
}

TEST_F(LayoutWidgetsTest, CellsAndTheirPicturesFollowTheRoom) {
    Show(R"(<Object name="View" size="1000 620">
              <GridLayout name="Cells" size="fill auto" spacing="10">
                <ResponsiveGridCellSize viewportRect="View" aspectRatio="0.5"/>
                <ResponsiveCellChildScale name="Cell" referenceCellWidth="485">
                  <targets target="Cat" scaleWeight="3"/>
                  <Object name="Cat"/>
                </ResponsiveCellChildScale>
              </GridLayout>
            </Object>)");
    Tick();
    // Four columns share the width, (1000 - 3 * 10) / 4 = 242.5, and the aspect ratio of 0.5
    // doubles that for the height.
    EXPECT_EQ(Get<UIRect>("Cell")->Size(), Vec2(242.5f, 485));
    // The cell is half its reference width, 242.5 / 485 = 0.5, and the weight of 3 makes that 1.5.
    // Depth is not scaled.
    EXPECT_EQ(Named("Cat")->LocalScale(), Vec3(1.5f, 1.5f, 1));

    Screen::SetSize({1920, 1080});
    Get<UIRect>("View")->SetWidth(1500);
    Tick(2);
    // On the wide screen the height decides: three rows fit as (620 - 2 * 10) / 3 = 200, and the
    // width is half of that.
    EXPECT_EQ(Get<UIRect>("Cell")->Size(), Vec2(100, 200));
}

TEST_F(LayoutWidgetsTest, EmptySlotsLeaveTheLayout) {
    Show(R"(<Column name="Side"><EmptyLayoutSlotHider/>
              <Object name="Bare" size="100"/>
              <Object name="Slot" size="100"><Object name="Event"/></Object>
            </Column>)");
    // Bare has no children and is already left out, so only Slot's 100 counts. Slot in turn
    // depends on whether Event is active.
    EXPECT_EQ(Get<UIRect>("Side")->Height(), 100);
    for (const bool isShown : {false, true}) {
        Named("Event")->SetActive(isShown);
        Tick();
        EXPECT_EQ(Get<UIRect>("Side")->Height(), isShown ? 100 : 0);
    }
}

TEST_F(LayoutWidgetsTest, PanelsMakeRoomForTheBannerUnlessTheirWindowHidesIt) {
    Show(R"(<UIWindow name="Shop"><BannerAdSpacer name="Lifted" margin="20 0"/></UIWindow>
            <UIWindow name="Story" hideBannerOnShow="true"><BannerAdSpacer name="Whole"/></UIWindow>)");
    Named("Shop")->SetActive(true);
    Named("Story")->SetActive(true);
    BannerAdSpacerConfig::SetBannerHeight(150);
    Tick();
    // The side margins leave 1080 - 40 = 1040, and the banner's 150 lifts the bottom edge and
    // shortens the height to 1770.
    EXPECT_TRUE(IsAt("Lifted", {20, 150}, {1040, 1770}));
    EXPECT_TRUE(IsAt("Whole", {0, 0}, {1080, 1920}));
    BannerAdSpacerConfig::Clear();
    Tick();
    EXPECT_TRUE(IsAt("Lifted", {20, 0}, {1040, 1920}));
}

TEST(SimDeviceTest, TheScreensComeRoundInTurn) {
    EXPECT_EQ(SafeAreaSimDeviceSwitcher::GetNextSimDevice(SimDevice::None), EnumValues<SimDevice>()[1]);
    EXPECT_EQ(SafeAreaSimDeviceSwitcher::GetNextSimDevice(EnumValues<SimDevice>().back()), SimDevice::None);
    // A value outside the enumeration falls back to None.
    EXPECT_EQ(SafeAreaSimDeviceSwitcher::GetNextSimDevice(static_cast<SimDevice>(-1)), SimDevice::None);
}

class ScrollFocusTest : public CanvasTest {
protected:
    Task<> Focus(std::string_view cell, CancellationToken token = {}) {
        return ScrollFocusUtility::FocusAsync(ScrollFocusUtility::FindScrollRect(Named(cell)), Get<UIRect>(cell),
                                              token);
    }

    // Must stay declared before _list, whose initialiser looks up the list that this one shows.
    const Handle<SceneObject> _root = Show(R"(
        <ScrollView name="List" size="1000">
          <Column name="Content" anchor="top" size="fill auto">
            <Object name="First" size="100"/><Object name="Gap" size="1500"/><Object name="New" size="100"/>
            <Object name="Gap" size="1500"/><Object name="Last" size="100"/>
          </Column>
        </ScrollView>)");
    const Handle<ScrollView> _list = Get<ScrollView>("List");
};

TEST_F(ScrollFocusTest, CentresTheCellOrStopsAtTheListsEnd) {
    Await(Focus("New"));
    EXPECT_NEAR(CenterOf("New").y, Middle.y, 0.01f);
    // Centring Last would scroll past the end, so the list stops at the bottom, position 0. The
    // content is 3300 tall in a view of 1000, leaving 2300 to scroll.
    Await(Focus("Last"));
    EXPECT_EQ(_list->VerticalNormalizedPosition(), 0);

    const Task<> focus = Focus("First");
    Tick();
    EXPECT_TRUE(focus.IsDone());
    EXPECT_EQ(_list->VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollFocusTest, ATouchACancelOrALostListEndsIt) {
    Task<> focus = Focus("Last");
    Tick(5);
    // The touch ends the task where the list stands: position 1 is the top and 0 the target, and
    // it must be left in between.
    TapNow(Middle);
    EXPECT_TRUE(focus.IsDone());
    EXPECT_GT(_list->VerticalNormalizedPosition(), 0.3f);
    EXPECT_LT(_list->VerticalNormalizedPosition(), 0.9f);

    const CancellationSource source;
    focus = Focus("Last", source.Token());
    // Cancelling through the token marks the task cancelled at once, without a tick.
    source.Cancel();
    EXPECT_TRUE(focus.IsCancelled());

    focus = Focus("Last");
    Tick(5);
    // Destroys the list while the task is still moving it; the task must then end without
    // throwing.
    _root->DestroyNow();
    EXPECT_NO_THROW(Await(focus));
}

}  // namespace
}  // namespace qm
