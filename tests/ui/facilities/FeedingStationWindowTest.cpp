#include <gtest/gtest.h>

#include "data/savedata/PlayerSaveData.h"
#include "support/WindowTest.h"
#include "ui/windows/feeding/FeedingStationWindow.h"

namespace qm {
namespace {

/// The station with two bowls open and one salmon, a feed that the shop sells, in the store.
class FeedingStationWindowTest : public WindowTest {
protected:
    static constexpr int Salmon = 2002;

    FeedingStationWindowTest() {
        Save().Feed().UnlockedSlotCount = 2;
        Save().Feed().SetInventoryCount(Salmon, 1);
        Save().MarkDirty();
        Open(WindowIds::Main);
        Open(WindowIds::FeedingStation);
    }
};

// The salmon cell, once its last is in a bowl, asks whether to buy more: a quick second tap asks nothing, and a tap
// after a pause does.
TEST_F(FeedingStationWindowTest, TheLastFeedPutOutInADoubleTapAsksNothingOfTheSecondTap) {
    const std::string cell = "Feed" + std::to_string(Salmon);
    const Vec2 place = CenterOf(cell);
    Tap(place);
    ASSERT_EQ(Save().Feed().GetInventoryCount(Salmon), 0);
    ASSERT_EQ(Save().Feed().FindStationSlot(0)->FeedIndex, Salmon);

    RunFor(0.15 - FrameTime);
    PressNow(place);
    Release();
    RunFor(0.3);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::FeedingStation);

    RunFor(PressRule::RunGapSeconds);
    PressNow(place);
    Release();
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
}

}  // namespace
}  // namespace qm
