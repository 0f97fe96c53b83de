#include <gmock/gmock.h>

#include "app/ads/AdManager.h"
#include "engine/render/view/Screen.h"
#include "engine/text/Localization.h"
#include "framework/core/SceneServices.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "platform/desktop/DesktopConsentPlatform.h"
#include "platform/desktop/phone/DesktopAdMediation.h"
#include "support/WindowTest.h"
#include "town/bubbles/FacilityBubbles.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/facilities/StrayFeedStationBehavior.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/rules/care/StrayFeedLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/layout/BannerAdSpacerConfig.h"
#include "ui/windows/feeding/StrayFeedWindow.h"

namespace qm {
namespace {

/// The town's gate, which may refuse a cat: another cat is walking in, or there is no cell for it. A cat that it lets
/// in joins the save as at the real gate, where a full town refuses it too.
struct Gate final : Shared, ICatAcquisitionFlow {
    Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord cat) override {
        Arrivals.push_back(cat.CatId);
        co_return IsOpen&& GameplayLogic::CatSpawn().TryAddOwnedCat(CurrentSave(),
                                                                    std::make_shared<CatSaveRecord>(cat));
    }
    Task<bool> BeginRescueArrivalSequenceAsync(std::string) override { co_return true; }
    bool IsAcquisitionSequenceActive() const override { return IsBusy; }

    bool IsOpen = true;
    /// Another cat is walking in.
    bool IsBusy = false;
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
        stray.ArrivedBodyShape = CatBodyShape::Fat;
        stray.ArrivedTailLength = CatTailLength::Long;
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
    /// Its four regions' eighteen rooms, every one taken.
    static void FillTown() {
        while (GameplayLogic::CatSpawn().HasAvailableCatCapacity(Save(), 1))
            ASSERT_TRUE(GameplayLogic::CatSpawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(1000)));
    }
    static bool IsStrayStillArrived() {
        const StrayFeedSaveDomain& stray = Save().StrayFeed();
        return stray.State == StrayFeedState::Arrived && stray.ArrivedCatId == 1006 &&
               stray.ArrivedBodyShape == CatBodyShape::Fat && stray.ArrivedTailLength == CatTailLength::Long &&
               stray.PoolCatIds == std::vector{1006, 1000};
    }
    /// The notice that the town is full, and no other.
    static bool SaysTheTownIsFull() {
        return UI().IsAnyPassThroughOverlayVisible() && TextOf("MessageText").starts_with("The town is full");
    }
    /// Rewarded ads that load, with a finger that watches them to the end.
    void StartAds() {
        DesktopConsentPlatform::Current().UpdateConsentInfo([](const auto&) {});
        AdManager::Instance();
        Tick(5);
        ASSERT_TRUE(AdManager::Instance()->IsRewardAdAvailable());
    }
    bool PorchShowsTheStray() const {
        const auto bubble = _porch->SpawnedBubble();
        return _porch->SpawnedArrivalCat() && bubble && bubble->Object().Find("CatIcon")->IsActiveSelf();
    }

    Gate _gate;
    Handle<TileObject4003StrayFeedStationBehavior> _porch;
};

// Whatever paid for her comes back: the gems, or the ticket that stood for her ad.
TEST_F(StrayFeedWindowTest, AStrayTheTownRefusesStaysAtThePorchAndWhatPaidForHerComesBack) {
    struct Case {
        const char* Button;
        int Tickets;
    };
    AdManager::Instance();
    _gate.IsOpen = false;
    for (const Case& paid : {Case{"AdoptGemButton", 0}, Case{"AdoptButton", 1}}) {
        SCOPED_TRACE(paid.Button);
        ASSERT_TRUE(PorchShowsTheStray());
        Save().Currency().SetAdSkipTicket(paid.Tickets);
        Open(WindowIds::StrayFeed);
        ASSERT_TRUE(Named(paid.Button)->IsActive());
        Click(paid.Button);
        Settle();
        EXPECT_EQ(_gate.Arrivals.back(), 1006);
        EXPECT_TRUE(IsStrayStillArrived());
        EXPECT_EQ(Save().Gem(), 10);
        EXPECT_EQ(Save().Currency().AdSkipTicket(), paid.Tickets);
        EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
        EXPECT_TRUE(PorchShowsTheStray());
    }

    // Nothing is left half-done: the next try goes through.
    Save().Currency().SetAdSkipTicket(0);
    _gate.IsOpen = true;
    AdoptForGems();
    EXPECT_EQ(_gate.Arrivals, (std::vector<int>{1006, 1006, 1006}));
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Idle);
    EXPECT_EQ(Save().Gem(), 4);
    EXPECT_FALSE(_porch->SpawnedArrivalCat());
    EXPECT_TRUE(_porch->SpawnedBubble()) << "the food bubble is back";
}

// A town past its rooms could never be restored from its backup: the stray waits at the porch, and neither the ad (nor
// the ticket that stands for one) nor the gems are asked of the player until new land makes room.
TEST_F(StrayFeedWindowTest, AFullTownAsksNoAdAndNoGemsAndAdoptsTheStrayOnceNewLandMakesRoom) {
    struct Case {
        const char* Button;
        int Tickets;
    };
    AdManager::Instance();
    for (const Case& taken : {Case{"AdoptButton", 1}, Case{"AdoptGemButton", 0}}) {
        SCOPED_TRACE(taken.Button);
        FillTown();
        const std::size_t cats = Save().Cats().size();
        Save().Currency().SetAdSkipTicket(taken.Tickets);
        Open(WindowIds::StrayFeed);
        ASSERT_TRUE(Named(taken.Button)->IsActive());
        Click(taken.Button);
        EXPECT_TRUE(SaysTheTownIsFull());
        EXPECT_EQ(UI().GetTopWindowId(), WindowIds::StrayFeed);
        EXPECT_TRUE(IsStrayStillArrived());
        EXPECT_TRUE(_porch->SpawnedArrivalCat());
        EXPECT_EQ(Save().Cats().size(), cats);
        EXPECT_EQ(Save().Gem(), 10);
        EXPECT_EQ(Save().Currency().AdSkipTicket(), taken.Tickets);
        EXPECT_THAT(_gate.Arrivals, testing::IsEmpty());
        Click("StrayFeedWindow/CloseButton");
        RunUntil([] { return !UI().IsAnyPassThroughOverlayVisible(); });
    }

    // Reading Grove's five rooms.
    GameLogic::Reward().EarnGameItem({GameItemType::Coin, 28}, GameItemSource::ArrowLevelClear);
    ASSERT_TRUE(GameLogic::RegionUnlock().TryUnlockRegion(Save(), 4));
    const std::size_t cats = Save().Cats().size();
    AdoptForGems();
    EXPECT_EQ(_gate.Arrivals, std::vector{1006});
    EXPECT_EQ(Save().Cats().size(), cats + 1);
    EXPECT_EQ(Save().Gem(), 4);
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Idle);
    EXPECT_FALSE(UI().IsAnyPassThroughOverlayVisible());
}

// New land makes room while there is any to buy; once every region is bought, only a cat that leaves does.
TEST_F(StrayFeedWindowTest, AFullTownSaysWhatWillMakeRoomForTheStray) {
    struct Case {
        std::vector<int> Regions;
        const char* Term;
    };
    for (const Case& town : {Case{{0, 1, 2, 3}, "UI/Common/AdoptFailedMessage"},
                             Case{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "UI/Common/AdoptFailedNoLandMessage"}}) {
        SCOPED_TRACE(town.Term);
        Save().Town().SetUnlockedRegionIndices(town.Regions);
        FillTown();
        Open(WindowIds::StrayFeed);
        Click("AdoptGemButton");
        EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize(town.Term));
        EXPECT_TRUE(IsStrayStillArrived());
        Click("StrayFeedWindow/CloseButton");
        RunUntil([] { return !UI().IsAnyPassThroughOverlayVisible(); });
    }
}

// The notice hangs under the window, and where the ad strip along the foot of a 9:16 screen takes that place, it rises
// clear of the strip, whole, in its longest languages.
TEST_F(StrayFeedWindowTest, TheFullTownsNoticeStandsClearOfTheAdStrip) {
    const std::string language = Localization::CurrentLanguage();
    const ScopeGuard restore([&] {
        Localization::SetLanguage(language);
        BannerAdSpacerConfig::Clear();
    });
    constexpr float Strip = 150;
    BannerAdSpacerConfig::SetBannerHeight(Strip);
    FillTown();
    for (const Vec2Int size : {Vec2Int(720, 1280), Vec2Int(540, 960), Vec2Int(540, 1260)}) {
        Screen::SetSize(size);
        const float pixelsPerUnit = std::min(size.x / 1080.f, size.y / 1920.f);
        for (const char* shown : {"English", "Spanish", "German"}) {
            const std::string where = fmt::format("{} at {}x{}", shown, size.x, size.y);
            Localization::SetLanguage(shown);
            Open(WindowIds::StrayFeed);
            Click("AdoptGemButton");
            Tick();
            const Rect toast = BoundsOf("SystemMessageWindow/Banner");
            EXPECT_GE(toast.Min.y, Strip * pixelsPerUnit - 0.5f) << where;
            EXPECT_LE(toast.Max.y, size.y + 0.5f) << where;
            Click("StrayFeedWindow/CloseButton");
            RunUntil([] { return !UI().IsAnyPassThroughOverlayVisible(); });
        }
    }
}

Task<bool> WatchWhileTheTownFills(AdKind) {
    while (GameplayLogic::CatSpawn().HasAvailableCatCapacity(CurrentSave(), 1))
        GameplayLogic::CatSpawn().TryAddOwnedCat(CurrentSave(), std::make_shared<CatSaveRecord>(1000));
    co_return true;
}

// The last room was taken while the ad played: the stray stays, and the player hears why.
TEST_F(StrayFeedWindowTest, RoomTakenWhileTheAdPlaysLeavesTheStrayAtThePorch) {
    StartAds();
    DesktopAdMediation::Current().Outcome = AdOutcome::Card;
    DesktopAdMediation::Current().Presenter = WatchWhileTheTownFills;
    const ScopeGuard watched([] { DesktopAdMediation::Current().Presenter = nullptr; });
    Open(WindowIds::StrayFeed);
    Click("AdoptButton");
    RunUntil([] { return !AdManager::Instance()->IsAdBreakActive(); });
    Settle();
    ASSERT_FALSE(GameplayLogic::CatSpawn().HasAvailableCatCapacity(Save(), 1));
    EXPECT_TRUE(SaysTheTownIsFull());
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::StrayFeed);
    EXPECT_TRUE(IsStrayStillArrived());
    EXPECT_TRUE(_porch->SpawnedArrivalCat());
    EXPECT_THAT(_gate.Arrivals, testing::IsEmpty());
    EXPECT_EQ(Save().Gem(), 10);
}

TEST_F(StrayFeedWindowTest, WhileAnotherCatWalksInTheStrayAsksNothingAndWaits) {
    _gate.IsBusy = true;
    AdoptForGems();
    EXPECT_THAT(_gate.Arrivals, testing::IsEmpty());
    EXPECT_TRUE(IsStrayStillArrived());
    EXPECT_EQ(Save().Gem(), 10);
    EXPECT_TRUE(UI().IsAnyPassThroughOverlayVisible());
    EXPECT_FALSE(SaysTheTownIsFull());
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
