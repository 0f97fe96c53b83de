#include <gtest/gtest.h>

#include "framework/core/SceneServices.h"
#include "logic/items/GameItemLogic.h"
#include "support/WindowTest.h"
#include "town/bubbles/FacilityBubbles.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/facilities/StrayFeedStationBehavior.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/rules/care/StrayFeedLogic.h"
#include "ui/windows/feeding/StrayFeedWindow.h"

namespace qm {
namespace {

/// The town's gate, which may refuse a cat: another cat is walking in, or there is no cell for it.
struct Gate final : Shared, ICatAcquisitionFlow {
    Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord cat) override {
        Arrivals.push_back(cat.CatId);
        co_return IsOpen;
    }
    Task<bool> BeginRescueArrivalSequenceAsync(std::string) override { co_return true; }
    bool IsAcquisitionSequenceActive() const override { return false; }

    bool IsOpen = true;
    std::vector<int> Arrivals;
};

/// A stray sits at the porch of a town with its region open, and the player has gems but no ad to watch.
class StrayFeedWindowTest : public WindowTest {
protected:
    StrayFeedWindowTest() {
        Template::Load("Town/Systems/WorldUi")->Instantiate();
        SceneServices::Register<ICatAcquisitionFlow>(&_gate);
        Open(WindowIds::Main);
        Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
        StrayFeedSaveDomain& stray = Save().StrayFeed();
        stray.PoolCatIds = {1006, 1000};
        stray.State = StrayFeedState::Arrived;
        stray.ArrivedCatId = 1006;
        // The main screen has already shown this arrival once.
        GameLogic::StrayFeed().MarkAutoEntered(Save());
        GameLogic::Reward().EarnGameItem({GameItemType::Gem, 10}, GameItemSource::IapPurchase);

        const auto art = Template::Load("Town/Objects/4003")->Instantiate();
        art->AddComponent<TileObjectBehaviorController>()->Initialize(4003, {0, 0, 0});
        Tick();
        _porch = art->GetComponent<TileObject4003StrayFeedStationBehavior>();
    }
    ~StrayFeedWindowTest() override { SceneServices::Unregister<ICatAcquisitionFlow>(&_gate); }

    void AdoptForGems() {
        Open(WindowIds::StrayFeed);
        EXPECT_FALSE(_porch->SpawnedBubble()) << "no bubble while the window is open";
        Click("AdoptGemButton");
        Settle();
    }
    bool PorchShowsTheStray() const {
        const auto bubble = _porch->SpawnedBubble();
        return _porch->SpawnedArrivalCat() && bubble && bubble->Object().Find("CatIcon")->IsActiveSelf();
    }

    Gate _gate;
    Handle<TileObject4003StrayFeedStationBehavior> _porch;
};

TEST_F(StrayFeedWindowTest, AStrayTheTownRefusesStaysAtThePorchAndItsGemsComeBack) {
    ASSERT_TRUE(PorchShowsTheStray());
    _gate.IsOpen = false;
    AdoptForGems();
    EXPECT_EQ(_gate.Arrivals, std::vector<int>{1006});
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Arrived);
    EXPECT_EQ(Save().StrayFeed().ArrivedCatId, 1006);
    EXPECT_EQ(Save().Gem(), 10);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_TRUE(PorchShowsTheStray());

    // Nothing is left half-done: the next try goes through.
    _gate.IsOpen = true;
    AdoptForGems();
    EXPECT_EQ(_gate.Arrivals, (std::vector<int>{1006, 1006}));
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Idle);
    EXPECT_EQ(Save().Gem(), 4);
    EXPECT_FALSE(_porch->SpawnedArrivalCat());
    EXPECT_TRUE(_porch->SpawnedBubble()) << "the food bubble is back";
}

TEST_F(StrayFeedWindowTest, WithoutAGateToWalkInAtTheStrayIsKept) {
    SceneServices::Unregister<ICatAcquisitionFlow>(&_gate);
    AdoptForGems();
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Arrived);
    EXPECT_EQ(Save().Gem(), 10);
}

TEST_F(StrayFeedWindowTest, FoodPutOutWaitsSixHoursAndTheSkipCostsTwoGemsAStartedHourPlusTwo) {
    Save().StrayFeed().State = StrayFeedState::Idle;
    Save().MarkDirty();
    Open(WindowIds::StrayFeed);
    Click("PlaceFeedButton");
    const std::int64_t endAt = Save().StrayFeed().WaitingEndAtEpochSeconds;
    EXPECT_EQ(endAt - StrayFeedWindow::GetNowEpochSeconds(), 21600);
    EXPECT_TRUE(_porch->Object().Find("Food")->IsActiveSelf());
    EXPECT_NE(TextOf("SkipTimeCostText").find("14"), std::string::npos);

    GameLogic::Reward().EarnGameItem({GameItemType::Gem, 10}, GameItemSource::IapPurchase);
    Click("SkipTimeButton");
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Arrived);
    EXPECT_EQ(Save().Gem(), 6);
    EXPECT_TRUE(_porch->SpawnedArrivalCat());
}

}  // namespace
}  // namespace qm
