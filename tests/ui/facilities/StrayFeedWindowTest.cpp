#include <gmock/gmock.h>

#include <fmt/format.h>

#include "app/ads/AdManager.h"
#include "core/json/Json.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/SaveDataController.h"
#include "engine/render/view/Screen.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Localization.h"
#include "framework/core/SceneServices.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "platform/desktop/DesktopConsentPlatform.h"
#include "platform/desktop/phone/DesktopAdMediation.h"
#include "support/RecordedAnalytics.h"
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

/// The town's gate, which may refuse a cat: another cat is walking in or out, or there is no cell for it. A cat that
/// it lets in joins the save as at the real gate, where a full town refuses it too, and walks in for a while; one whose
/// walk fails leaves the save again.
struct Gate final : Shared, ICatAcquisitionFlow {
    static constexpr float WalkSeconds = 2;

    Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord cat, JoinStep onJoined) override {
        Arrivals.push_back(cat.CatId);
        const auto joined = std::make_shared<CatSaveRecord>(cat);
        const HeldSave save = HeldSave::Current();
        if (!IsOpen || IsActionRunning() || !GameplayLogic::CatSpawn().TryAddOwnedCat(*save.Find(), joined))
            co_return false;
        bool isIn = !onJoined || onJoined();
        if (isIn) {
            co_await Delay(WalkSeconds);
            // A save that took the place of hers breaks off her walk-in, as the town's start-over would.
            isIn = !IsWalkFailing && save.IsCurrent();
        }
        if (!isIn && save.IsCurrent())
            GameplayLogic::CatSpawn().TryRemoveOwnedCatByInstanceId(*save.Find(), joined->CatInstanceId);
        co_return isIn;
    }
    Task<bool> BeginRescueArrivalSequenceAsync(std::string) override { co_return true; }
    bool IsAcquisitionSequenceActive() const override { return IsBusy; }
    bool IsActionRunning() const override { return IsBusy || IsLeaving; }
    ScopeGuard HoldGate() override { return {}; }

    bool IsOpen = true;
    /// She is let in and joins the save, but never reaches the inside of the town.
    bool IsWalkFailing = false;
    /// Another cat is walking in.
    bool IsBusy = false;
    /// Another cat is walking out on its farewell, which no arrival's camera follows.
    bool IsLeaving = false;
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
        // A manager that began before the consent loads once it is asked to.
        AdManager::Instance()->RequestLoadRewardedAd();
        Tick(5);
        ASSERT_TRUE(AdManager::Instance()->IsRewardAdAvailable());
    }
    /// Adopts her with an ad watched to its end, while which `meanwhile` happens, and settles once the ad is over.
    void AdoptWithAnAd(std::function<Task<bool>(AdKind)> meanwhile) {
        StartAds();
        DesktopAdMediation::Current().Outcome = AdOutcome::Card;
        DesktopAdMediation::Current().Presenter = std::move(meanwhile);
        const ScopeGuard watched([] { DesktopAdMediation::Current().Presenter = nullptr; });
        Open(WindowIds::StrayFeed);
        Click("AdoptButton");
        RunUntil([] { return !AdManager::Instance()->IsAdBreakActive(); });
        Settle();
    }
    bool PorchShowsTheStray() const {
        const auto bubble = _porch->SpawnedBubble();
        return _porch->SpawnedArrivalCat() && bubble && bubble->Object().Find("CatIcon")->IsActiveSelf();
    }

    /// What the disk holds of an adoption: the gems, the tickets, the cats and the porch.
    struct Ledger {
        int Gems = 0;
        int Tickets = 0;
        std::size_t Cats = 0;
        StrayFeedState Station = StrayFeedState::Idle;
        bool IsPaid = false;
        bool operator==(const Ledger&) const = default;
        friend void PrintTo(const Ledger& ledger, std::ostream* out) {
            *out << fmt::format("{} gems, {} tickets, {} cats, porch {}{}", ledger.Gems, ledger.Tickets, ledger.Cats,
                                EnumName(ledger.Station), ledger.IsPaid ? " paid" : "");
        }
    };
    static Ledger Of(const Json& save) {
        const Json& purse = save["_currency"];
        return {purse["_freeGem"].IntOr(0) + purse["_paidGem"].IntOr(0), purse["_adSkipTicket"].IntOr(0),
                save["_catsData"]["_cats"].Items().size(),
                static_cast<StrayFeedState>(save["_strayFeed"]["State"].IntOr(-1)),
                save["_strayFeed"]["IsArrivalPaid"].BoolOr(false)};
    }
    static Ledger OnDisk() { return Of(SaveDataController::ReadFlushedSave()); }
    static Ledger InMemory() { return Of(Json::Parse(Save().Serialize())); }

    Gate _gate;
    Handle<TileObject4003StrayFeedStationBehavior> _porch;
};

// Refused at the gate, she costs nothing; turned back once she has joined the town, her gems come back, paid ones as
// paid and free ones as free, and she waits at the porch as she came. The ticket that stands for her ad is spent at the
// tap, as the ad would be watched: she waits at the porch paid for, and comes in at the next try for nothing more.
TEST_F(StrayFeedWindowTest, AStrayTheTownRefusesStaysAtThePorchAndWhatPaidForHerComesBackOrStaysPaid) {
    struct Case {
        const char* Button;
        int Tickets;
        bool HasJoined;
    };
    AdManager::Instance();
    // Her six gems take the four paid ones first.
    Save().Currency().SetPaidGem(4);
    Save().Currency().SetFreeGem(6);
    std::size_t arrivals = 0;
    // The last one needs no ticket: the one before spent it.
    for (const Case& paid : {Case{"AdoptGemButton", 0, false}, Case{"AdoptGemButton", 0, true},
                             Case{"AdoptButton", 1, false}, Case{"AdoptButton", 0, true}}) {
        SCOPED_TRACE(fmt::format("{}{}", paid.Button, paid.HasJoined ? ", joined" : ""));
        const bool isTicket = std::string_view(paid.Button) == "AdoptButton";
        _gate.IsOpen = paid.HasJoined;
        _gate.IsWalkFailing = paid.HasJoined;
        ASSERT_TRUE(PorchShowsTheStray());
        if (paid.Tickets > 0) Save().Currency().SetAdSkipTicket(paid.Tickets);
        SaveDataController::Find()->SaveNow();
        Open(WindowIds::StrayFeed);
        ASSERT_TRUE(Named(paid.Button)->IsActive());
        Click(paid.Button);
        RunFor(Gate::WalkSeconds);
        Settle();
        // One paid for is tried again by the main screen that her window uncovers.
        EXPECT_GT(_gate.Arrivals.size(), arrivals);
        arrivals = _gate.Arrivals.size();
        EXPECT_TRUE(IsStrayStillArrived());
        EXPECT_EQ(Save().StrayFeed().IsArrivalPaid, isTicket);
        EXPECT_THAT(Save().Cats(), testing::IsEmpty());
        EXPECT_EQ(Save().Currency().PaidGem(), 4);
        EXPECT_EQ(Save().Currency().FreeGem(), 6);
        EXPECT_EQ(Save().Currency().AdSkipTicket(), 0);
        EXPECT_EQ(OnDisk(), (Ledger{10, 0, 0, StrayFeedState::Arrived, isTicket}));
        EXPECT_EQ(SaveDataController::ReadFlushedSave()["_currency"]["_paidGem"].IntOr(0), 4);
        EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
        EXPECT_TRUE(PorchShowsTheStray());
        RunUntil([] { return !UI().IsAnyPassThroughOverlayVisible(); });
    }

    // Nothing is left half-done: the next try goes through, and asks nothing.
    _gate.IsOpen = true;
    _gate.IsWalkFailing = false;
    Open(WindowIds::StrayFeed);
    Click("AdoptButton");
    Settle();
    RunFor(Gate::WalkSeconds);
    EXPECT_EQ(_gate.Arrivals.size(), arrivals + 1);
    EXPECT_THAT(_gate.Arrivals, testing::Each(1006));
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Idle);
    EXPECT_FALSE(Save().StrayFeed().IsArrivalPaid);
    EXPECT_EQ(Save().Gem(), 10);
    EXPECT_EQ(OnDisk(), (Ledger{10, 0, 1, StrayFeedState::Idle}));
    EXPECT_FALSE(_porch->SpawnedArrivalCat());
    EXPECT_TRUE(_porch->SpawnedBubble()) << "the food bubble is back";
}

// A kill may come in any frame of her adoption. The disk holds her porch, her and her gems all as they were, or all as
// they end, from the write of the frame in which she joins the town on. A ticket, like an ad, is on the disk as spent,
// with her porch saying she is paid for, from the tap's own frame, before her walk-in: whatever ends it then, she is
// not paid for twice.
TEST_F(StrayFeedWindowTest, WhatPaysForTheStrayReachesTheDiskWithHerOrAheadOfHerWalkIn) {
    struct Case {
        const char* Button;
        int Tickets;
        /// What the disk holds after the tap, in this order.
        std::vector<Ledger> Steps;
    };
    AdManager::Instance();
    for (const Case& paid :
         {Case{"AdoptGemButton", 0, {{4, 0, 1, StrayFeedState::Idle}}},
          Case{"AdoptButton", 2, {{10, 1, 0, StrayFeedState::Arrived, true}, {10, 1, 1, StrayFeedState::Idle}}}}) {
        SCOPED_TRACE(paid.Button);
        Save().Currency().SetAdSkipTicket(paid.Tickets);
        SaveDataController::Find()->SaveNow();
        const Ledger before = OnDisk();
        ASSERT_EQ(before, (Ledger{10, paid.Tickets, 0, StrayFeedState::Arrived}));
        Open(WindowIds::StrayFeed);
        Tap(paid.Button);
        std::vector<Ledger> seen;
        int framesOnlyInMemory = 0;
        for (int frame = 0; frame < 600 && (seen.empty() || seen.back() != paid.Steps.back()); ++frame) {
            Tick();
            if (const Ledger disk = OnDisk(); disk != before && (seen.empty() || seen.back() != disk))
                seen.push_back(disk);
            framesOnlyInMemory += InMemory() != (seen.empty() ? before : seen.back());
        }
        EXPECT_EQ(seen, paid.Steps);
        EXPECT_LE(framesOnlyInMemory, 1) << "each step's write is flushed as it is written";
        RunFor(Gate::WalkSeconds + 1);
        EXPECT_EQ(OnDisk(), paid.Steps.back());

        // As it was for the next one.
        GameplayLogic::CatSpawn().TryRemoveOwnedCatByInstanceId(Save(), Save().Cats().at(0)->CatInstanceId);
        GameLogic::StrayFeed().ReturnArrival(Save(), {{1006, 1000}, 1006, CatBodyShape::Fat, CatTailLength::Long});
        Save().Currency().SetPaidGem(10);
        Settle();
    }
}

// A sign-out, the account's abandon or the game's start-over puts another save in place of hers during her walk-in.
// What she and her payment wrote stays in her own save, once, as the sign-out's backup holds it or the start-over
// reads it back; the save that took its place gets no ticket, gems, porch or cat of hers when the walk-in breaks off.
TEST_F(StrayFeedWindowTest, ASaveThatTookThePlaceOfHersDuringHerWalkInGetsNothingOfHers) {
    struct Case {
        const char* Button;
        bool IsSignOut;
        Ledger Hers;
    };
    AdManager::Instance();
    const std::string start = Save().Serialize();
    for (const Case& swap : {Case{"AdoptButton", true, {10, 1, 1, StrayFeedState::Idle}},
                             Case{"AdoptGemButton", true, {4, 0, 1, StrayFeedState::Idle}},
                             Case{"AdoptButton", false, {10, 1, 1, StrayFeedState::Idle}},
                             Case{"AdoptGemButton", false, {4, 0, 1, StrayFeedState::Idle}}}) {
        SCOPED_TRACE(fmt::format("{} then {}", swap.Button, swap.IsSignOut ? "a sign-out" : "a start-over"));
        SaveDataController::OverwriteRawJsonOnDisk(start);
        SaveDataController::Find()->ResetForRestart();
        Settle();
        Await(UI().Clear());
        Open(WindowIds::Main);
        Save().Currency().SetAdSkipTicket(std::string_view(swap.Button) == "AdoptButton" ? 2 : 0);
        SaveDataController::Find()->SaveNow();
        Open(WindowIds::StrayFeed);
        Click(swap.Button);
        RunFor(Gate::WalkSeconds / 2);
        ASSERT_EQ(Save().Cats().size(), 1u) << "she is on her way in";

        Ledger hers;
        if (swap.IsSignOut) {
            // The sign-out's backup, then the device's fresh save for the next player.
            hers = InMemory();
            SaveDataController::Find()->ResetData();
        } else {
            SaveDataController::Find()->ResetForRestart();
            hers = InMemory();
        }
        const std::string next = Save().Serialize();
        const int warned = TestLog::Count(LogLevel::Warning, "세이브가 바뀌어");
        RunFor(Gate::WalkSeconds);
        Settle();
        EXPECT_EQ(hers, swap.Hers);
        EXPECT_EQ(Save().Serialize(), next) << "nothing of hers is written into the save that came next";
        const Ledger disk = OnDisk();
        if (swap.IsSignOut) {
            EXPECT_EQ(disk.Gems + disk.Tickets + int(disk.Cats), 0);
        } else {
            EXPECT_EQ(disk, swap.Hers);
        }
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, "세이브가 바뀌어"), warned + 1);
    }
}

// The tap that a held ticket answers is told as the ad's request, and the ticket as spent, under the porch's entry,
// whatever the gate then does: a gate that turns her away leaves her paid for, and her next tap asks for nothing.
TEST_F(StrayFeedWindowTest, ATicketIsAskedForAndSpentAtTheTapAndIsNotAskedForAgain) {
    const auto analytics = RecordedAnalytics::Install();
    AdManager::Instance();
    Save().Currency().SetAdSkipTicket(1);
    for (const bool isLetIn : {false, true}) {
        SCOPED_TRACE(isLetIn ? "let in" : "turned away");
        _gate.IsOpen = isLetIn;
        Open(WindowIds::StrayFeed);
        Click("AdoptButton");
        EXPECT_EQ(analytics->Count("ad_request"), 1);
        EXPECT_EQ(analytics->Count("spend_virtual_currency"), 1);
        EXPECT_EQ(Save().Currency().AdSkipTicket(), 0);
        RunFor(Gate::WalkSeconds);
        Settle();
        EXPECT_EQ(Save().StrayFeed().State, isLetIn ? StrayFeedState::Idle : StrayFeedState::Arrived);
        EXPECT_EQ(Save().Cats().size(), std::size_t(isLetIn));
        RunUntil([] { return !UI().IsAnyPassThroughOverlayVisible(); });
    }
    EXPECT_EQ(analytics->Last<std::string>("ad_request", "source"), "AdoptCat");
    EXPECT_EQ(analytics->Last<std::string>("spend_virtual_currency", "virtual_currency_name"), "AdSkipTicket");
    EXPECT_EQ(analytics->Last<std::string>("spend_virtual_currency", "source"), "AdoptCat");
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

// A sign-out while her ad plays puts the next player's save in place of hers: the ad's end writes no porch paid for
// and no cat into it, and starts no walk-in.
Task<bool> WatchWhileThePlayerSignsOut(AdKind) {
    SaveDataController::Find()->ResetData();
    co_return true;
}

TEST_F(StrayFeedWindowTest, ASaveThatTookThePlaceOfHersWhileHerAdPlayedIsNotWrittenAsPaid) {
    const int warned = TestLog::Count(LogLevel::Warning, "광고가 끝났을 때");
    AdoptWithAnAd(WatchWhileThePlayerSignsOut);
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Idle);
    EXPECT_FALSE(Save().StrayFeed().IsArrivalPaid);
    EXPECT_TRUE(std::ranges::none_of(Save().Cats(), [](const auto& cat) { return cat->CatId == 1006; }));
    EXPECT_THAT(_gate.Arrivals, testing::IsEmpty());
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "광고가 끝났을 때"), warned + 1);
}

// The last room was taken while the ad played: the stray stays, and the player hears why.
TEST_F(StrayFeedWindowTest, RoomTakenWhileTheAdPlaysLeavesTheStrayAtThePorch) {
    AdoptWithAnAd(WatchWhileTheTownFills);
    ASSERT_FALSE(GameplayLogic::CatSpawn().HasAvailableCatCapacity(Save(), 1));
    EXPECT_TRUE(SaysTheTownIsFull());
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::StrayFeed);
    EXPECT_TRUE(IsStrayStillArrived());
    EXPECT_TRUE(_porch->SpawnedArrivalCat());
    EXPECT_THAT(_gate.Arrivals, testing::IsEmpty());
    EXPECT_EQ(Save().Gem(), 10);
}

// A gate that another cat is walking through, in or out, would turn her away once paid for: the ad that would adopt
// her is not shown, nor the gems taken, and she waits at the porch with the busy gate's notice; once that cat is
// through, the same tap adopts her.
TEST_F(StrayFeedWindowTest, WhileAnotherCatWalksInOrOutTheStrayAsksNothingAndWaits) {
    struct Case {
        const char* Button;
        bool IsArriving;
    };
    // The gems while there are no ads, then the ad once ads have begun.
    for (const Case& busy : {Case{"AdoptGemButton", true}, Case{"AdoptGemButton", false}, Case{"AdoptButton", false}}) {
        SCOPED_TRACE(fmt::format("{} while a cat walks {}", busy.Button, busy.IsArriving ? "in" : "out"));
        const bool isAd = std::string_view(busy.Button) == "AdoptButton";
        if (isAd) {
            StartAds();
            DesktopAdMediation::Current().Outcome = AdOutcome::Complete;
        }
        _gate.IsBusy = busy.IsArriving;
        _gate.IsLeaving = !busy.IsArriving;
        Open(WindowIds::StrayFeed);
        ASSERT_TRUE(Named(busy.Button)->IsActive());
        Click(busy.Button);
        EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/Common/AdoptRetryLaterMessage"));
        EXPECT_FALSE(AdManager::Instance()->IsAdBreakActive());
        EXPECT_THAT(_gate.Arrivals, testing::IsEmpty());
        EXPECT_TRUE(IsStrayStillArrived());
        EXPECT_EQ(Save().Gem(), 10);
        EXPECT_EQ(Save().Analytics().AdWatchCount(), 0);
        EXPECT_EQ(UI().GetTopWindowId(), WindowIds::StrayFeed);

        _gate.IsBusy = _gate.IsLeaving = false;
        RunUntil([] { return !UI().IsAnyPassThroughOverlayVisible(); });
        Click(busy.Button);
        RunFor(Gate::WalkSeconds);
        Settle();
        EXPECT_EQ(_gate.Arrivals, std::vector{1006});
        EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Idle);
        EXPECT_EQ(Save().Analytics().AdWatchCount(), int(isAd));
        EXPECT_EQ(Save().Gem(), isAd ? 10 : 4);

        // As it was for the next one.
        _gate.Arrivals.clear();
        ASSERT_EQ(Save().Cats().size(), 1u);
        GameplayLogic::CatSpawn().TryRemoveOwnedCatByInstanceId(Save(), Save().Cats().at(0)->CatInstanceId);
        GameLogic::StrayFeed().ReturnArrival(Save(), {{1006, 1000}, 1006, CatBodyShape::Fat, CatTailLength::Long});
        Save().Currency().SetPaidGem(10);
        Save().Analytics().SetAdWatchCount(0);
        Settle();
    }
}

Task<bool> WatchWhileACardComesUp(AdKind) {
    co_await UIManager::Instance()->Push("Cover");
    co_return true;
}

// The ad is watched and she walks in, but a card that came up over hers while it played is not hers to close: hers
// goes from under it, and it stays for the player.
TEST_F(StrayFeedWindowTest, ACardThatCameUpOverTheStraysWhileTheAdPlayedStaysOpen) {
    AddWindow("Cover");
    AdoptWithAnAd(WatchWhileACardComesUp);
    EXPECT_EQ(UI().GetTopWindowId(), "Cover");
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::StrayFeed));
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::Main));
    EXPECT_EQ(_gate.Arrivals, std::vector{1006});
    RunFor(Gate::WalkSeconds);
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), "Cover");
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Idle);
    EXPECT_EQ(Save().Analytics().AdWatchCount(), 1);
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

// "Come now" spends gems with no question, and comes where "Put food out" stood: the second tap of a double tap
// spends nothing, and a tap once the finger has paused half a second does what it says.
TEST_F(StrayFeedWindowTest, ComeNowInPutFoodOutsPlaceTakesNoSecondTapAndATapAfterAPauseSpends) {
    Save().StrayFeed().State = StrayFeedState::Idle;
    Save().MarkDirty();
    GameLogic::Reward().EarnGameItem({GameItemType::Gem, 10}, GameItemSource::IapPurchase);
    Open(WindowIds::StrayFeed);
    const Vec2 place = CenterOf("PlaceFeedButton");
    Tap(place);
    ASSERT_EQ(Save().StrayFeed().State, StrayFeedState::Waiting);
    ASSERT_TRUE(BoundsOf("SkipTimeButton").Contains(place));

    RunFor(0.15 - FrameTime);
    PressNow(place);
    Release();
    Settle();
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Waiting);
    EXPECT_EQ(Save().Gem(), 20);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::StrayFeed);

    RunFor(PressRule::RunGapSeconds + 0.05);
    PressNow(place);
    Release();
    EXPECT_EQ(Save().StrayFeed().State, StrayFeedState::Arrived);
    EXPECT_EQ(Save().Gem(), 6);
}

}  // namespace
}  // namespace qm
