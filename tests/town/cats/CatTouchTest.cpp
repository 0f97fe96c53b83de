/*
 * Puts three saved cats and one cushion into the town scene, then plays a finger on the screen or
 * calls the input handler directly, and checks what follows. The fixture fills the save before it
 * loads the scene, since the town is built from those records, and then stands the cats still at
 * known places beside the cushion. World places are turned into screen points at the moment of
 * each touch, because the camera moves between them. Results are read from the camera, the window
 * stack, the cats' states and the save. Time passes through the harness's calls, so a check
 * straight after a tap sees its immediate effect, and one after settling sees the outcome.
 */
#include <functional>
#include <string>

#include "engine/Time.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/render/view/Camera.h"
#include "engine/text/Localization.h"
#include "events/frame/windows/LiveOpsMissionShortcut.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameConstants.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "platform/Environment.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/play/ArrowScene.h"
#include "puzzle/core/sessions/ArrowGameSession.h"
#include "support/WindowTest.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/cats/touch/ITileObjectPicker.h"
#include "town/cats/touch/TownCatInputHandler.h"
#include "town/feed/FeedSpawnSystem.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/poop/ICatPoopQuery.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/rules/care/CatThinkingGuideLogic.h"
#include "town/rules/care/FeedLogic.h"
#include "town/spectate/TownSpectateModeController.h"
#include "town/visuals/ITownObjectVisual.h"
#include "town/worldui/WorldIconViews.h"
#include "ui/stack/ModeEntry.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/puzzle/CorePlayEntry.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

using Cat = Handle<CatBehaviorController>;

/// Poop that one cat is disgusted by.
class DisgustingPoop final : public Component, public ICatPoopQuery {
public:
    // Compares instance ids at each call, so the id may be set after the component has registered
    // itself.
    bool IsCatDisgusted(const std::string& catInstanceId) const override { return catInstanceId == Disgusted; }

    std::string Disgusted;

private:
    // The component answers as the poop query for as long as it is enabled. Taking it back on
    // disable keeps later lookups from reaching an object that is gone.
    void OnEnable() override { SceneServices::Register<ICatPoopQuery>(this); }
    void OnDisable() override { SceneServices::Unregister<ICatPoopQuery>(this); }
};

// Stands in for a mode's window and remembers the last thing picked: an object's instance id, or
// "ground". Each pick overwrites the one before, so it has to be read before the next tap.
class Picker final : public Component, public ITileObjectPicker {
public:
    void SelectTileObject(const std::string& tileInstanceId) override { Picked = tileInstanceId; }
    void OnGroundTapped() override { Picked = "ground"; }

    std::string Picked;
};

/// Three cats and a cushion in the shipped town, under a real finger.
class CatTouch : public WindowTest {
protected:
    static constexpr Vec3Int CushionCell{-24, -5, 0};
    // Added to a cat's position before it becomes a screen point, so the finger lands 0.4 units
    // above the point the cat stands on.
    static constexpr Vec2 Belly{0, 0.4f};

    /// With the texts of these terms left empty, as where a language has no words for them yet.
    explicit CatTouch(std::initializer_list<std::string_view> untranslated = {}) {
        // Comes before the scene loads, so that the town never starts with the shipped lines for
        // these terms.
        LeaveUntranslated(untranslated);
        // So high a level keeps level locks out of the way of these tests. The test of the closed
        // farm sets it back to 1.
        Save().SetLevel(100000);
        GameLogic::TutorialProgress().TryMarkTutorialCompleted(GameConstants::TutorialMainPlayButtonIndex);
        // Cats the save may have begun with go first, so that indices 0, 1 and 2 mean Ash, Bun and
        // Cloud.
        Save().Cats().clear();
        for (const char* name : {"Ash", "Bun", "Cloud"}) {
            Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(1000))->CatName = name;
        }
        Save().PlacedTiles().push_back(Cushion);
        // Runs once the cats and the cushion are in the lists and before the scene reads them.
        Save().InitializeRuntimeState();
        Scenes::Load(SceneName::Town);
        // The cats are looked up by id further down, so they need these frames to be spawned.
        Tick(3);
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
        // Frames an area of 8 by 8 units round the cushion, which brings the cushion and the cats
        // beside it under the finger.
        View().FrameWorldAreaOnce(CushionPlace(), Vec2(8), true, 1);
        // The cats stand in a column 1.5 units right of the cushion, at heights of -0.4, 0.5 and
        // 1.4 from it. Ash, at index 0, is therefore the nearest, by a little: about 1.55 units
        // against 1.58 for Bun.
        for (int i = 0; i < 3; ++i) Stand(CatAt(i), CushionPlace() + Vec2(1.5f, float(i) * 0.9f - 0.4f));
        Tick();
    }

    // Empties the given terms in a copy of the English care texts. It is a function of its own
    // because ASSERT_NE returns from where it stands, which a constructor does not allow. A term
    // that isn't found fails the test in its constructor, and googletest then leaves the test's
    // body out.
    static void LeaveUntranslated(std::initializer_list<std::string_view> terms) {
        if (terms.size() == 0) return;
        std::string care = *Resources::Read("Texts/care.en", ".txt");
        for (const std::string_view term : terms) {
            // Takes the first match in the text, so a term must not also be the beginning of a
            // longer one listed before it.
            const size_t line = care.find(term);
            ASSERT_NE(line, std::string::npos) << term;
            // Replaces the rest of the line but keeps its newline, so the term stays listed with
            // nothing after the equals sign. On a last line without a newline the count runs past
            // the end, and replace cuts it to what is there.
            care.replace(line, care.find('\n', line) - line, fmt::format("{} =", term));
        }
        AddResource("Texts/care.en.txt", care);
    }
    // Switches the cat's own decisions off before moving it. Otherwise it could wander away
    // between the working out of a screen point and the touch there.
    static void Stand(const Cat& cat, Vec2 place) {
        cat->SetAutonomousBehaviorEnabled(false);
        cat->WarpToWorldPosition({place, 0});
    }
    // The index counts the save's records, not the cats in town, so a cat that was despawned but
    // kept in the save still has its id here.
    static const std::string& IdOf(int index) { return Save().Cats()[index]->CatInstanceId; }
    // Looks the cat up anew at each call, so after the town is loaded again the same index gives
    // the newly spawned cat.
    static Cat CatAt(int index) { return Get<CatLifecycleSystem>("Cats")->TryGetSpawnedCat(IdOf(index)); }
    static TownCameraController& View() { return *Get<TownCameraController>("TownCamera"); }
    static TownCatInputHandler& Hand() { return *Get<TownCatInputHandler>("Interaction"); }
    static TownSpectateModeController& Spectate() { return *Get<TownSpectateModeController>("Interaction"); }
    static Vec2 CushionPlace() { return Get<TownTilemapSystem>("Land")->GetCellCenterWorld(CushionCell); }
    // Holds for the camera as it is now. A point kept from before a focus or a move of the camera
    // would miss.
    static Vec2 OnScreen(Vec2 world) { return View().TargetCamera()->WorldToScreenPoint(world); }
    static Vec2 OnScreen(const Cat& cat) { return OnScreen(Vec2(cat->Object().Position()) + Belly); }
    // Compares addresses, so another cat at the same place does not pass.
    static bool IsFollowed(const Cat& cat) { return View().FocusTarget().Get() == &cat->Object(); }
    // For outcomes that take time, such as a window coming or going. Tests of what a tap does at
    // once call Tap alone.
    void TapAndSettle(Vec2 point) {
        Tap(point);
        Settle();
    }

    // The save's list holds this same record, so a change of its State here is a change of the
    // saved placement. The initializer runs before the constructor's body, though it is written
    // below it, so the body can already put it in the list.
    std::shared_ptr<TownTilePlacementSaveRecord> Cushion =
        std::make_shared<TownTilePlacementSaveRecord>(1000, CushionCell.x, CushionCell.y, false);
};

TEST_F(CatTouch, TheFocusStepsRoundTheCatsThatAreInTownAndEndsOnTheGround) {
    // The false keeps Bun's record in the save, so index 2 still means Cloud while Bun is out of
    // town.
    Get<CatLifecycleSystem>("Cats")->TryDespawnCat(IdOf(1), false);
    TapAndSettle(OnScreen(CatAt(0)));
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::CatFocus);
    EXPECT_TRUE(IsFollowed(CatAt(0)));

    // With Ash and Cloud left in town, right from 0 passes over 1 to 2, right from 2 wraps round
    // to 0, and left from 0 wraps round to 2.
    for (const auto& [button, next] : {std::pair{"RightButton", 2}, {"RightButton", 0}, {"LeftButton", 2}}) {
        Click(fmt::format("CatFocusWindow/{}", button));
        EXPECT_EQ(Hand().FocusedCatInstanceId(), IdOf(next));
        EXPECT_TRUE(IsFollowed(CatAt(next)));
    }

    // While a puzzle session is waiting to be taken up, the focus refuses to be cleared. The
    // session is consumed again so that the tap on the ground can end the focus.
    ArrowSessionContext::SetPending({});
    EXPECT_FALSE(Hand().TryClearFocus(&View()));
    ArrowSessionContext::TryConsumePending();
    TapAndSettle(Middle + Vec2(-400, 250));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_FALSE(View().IsFocusing());
}

TEST_F(CatTouch, AFocusedCatThinksAloudOnceItsThoughtIsEarnedOrWhenHungry) {
    // Focuses the cat without a tap, waits for the window to settle and gives the text of its
    // thought, which is empty when it has none to tell.
    const auto focus = [&](int cat) {
        Await(Hand().FocusOwnedCatAsync(IdOf(cat)));
        Settle();
        return TextOf("CatFocusWindow/ThinkingText");
    };
    EXPECT_EQ(focus(0), "");
    // Two recorded plays lie between the empty text for Ash and the line that begins with Bun's
    // name.
    for (int play = 0; play < 2; ++play) GameLogic::CatThinkingGuide().TryRecordQualifiedPlay();
    EXPECT_TRUE(focus(1).starts_with("Bun "));
    EXPECT_TRUE(Scenes::FindComponent<CatThinkingIconView>());

    // The cats' moods open with the third region.
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    Save().Cats()[2]->HappinessValue = 5;
    const std::string line = focus(2);
    // Either line will do, since the hungry thought has two and the test doesn't fix which one is
    // taken.
    EXPECT_TRUE(line == "Cloud seems hungry." || line == "Cloud could do with something tasty.") << line;
    // Exactly one picture is left, so Bun's from before doesn't stay beside Cloud's.
    EXPECT_EQ(Scenes::FindComponents<CatThinkingIconView>().size(), 1u);

    // A cat that smells poop says so, but shows no picture over its head.
    const auto poop = SceneObject::Create("Poop")->AddComponent<DisgustingPoop>();
    poop->Disgusted = IdOf(2);
    // Clears the pictures of the earlier thoughts and lets a frame pass, so that one found below
    // could only come from the focus on the disgusted cat.
    for (const auto& view : Scenes::FindComponents<CatThinkingIconView>()) DestroyObject(view->Object());
    Tick();
    EXPECT_NE(focus(2), "");
    EXPECT_TRUE(Scenes::FindComponents<CatThinkingIconView>().empty());
}

class HungerUntranslated : public CatTouch {
protected:
    // Both hungry terms are emptied because either may be chosen; with one left, the test would
    // pass or fail by chance.
    HungerUntranslated() : CatTouch({"UI/CatFocus/Thinking/Hungry/Hungry1", "UI/CatFocus/Thinking/Hungry/Hungry2"}) {}
};

TEST_F(HungerUntranslated, AThoughtWhoseTermHasNoTextIsSaidInItsBuiltInLine) {
    // Makes sure that the emptied copy is what the game reads, without which the check below would
    // prove nothing.
    ASSERT_EQ(Localization::Get("UI/CatFocus/Thinking/Hungry/Hungry1"), "");
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    Save().Cats()[2]->HappinessValue = 5;
    Await(Hand().FocusOwnedCatAsync(IdOf(2)));
    Settle();
    const std::string line = TextOf("CatFocusWindow/ThinkingText");
    // The built-in lines are Korean and take in the cat's name, so an English line here would mean
    // the text file had been used after all.
    EXPECT_TRUE(line == "Cloud는 배가 고픈 것 같습니다." || line == "Cloud는 맛있는 음식을 먹고 싶어합니다.") << line;
}

TEST_F(CatTouch, ACarriedCatIsSeatedWhereItIsDroppedOrSetDownWhenInterrupted) {
    const Cat cat = CatAt(0);
    Press(OnScreen(cat));
    // A press held still for this long turns into a carry, and the camera is locked so that it
    // doesn't move with the finger.
    RunFor(0.2f);
    ASSERT_TRUE(cat->IsBeingDragged());
    EXPECT_TRUE(View().IsCameraInputLocked());
    MoveTo(OnScreen(CushionPlace()));
    Release();
    // Checked with no time passing after the release: the drop seats the cat at once, without a
    // walk.
    EXPECT_TRUE(cat->IsInteractingWithTileObject());
    EXPECT_FALSE(View().IsCameraInputLocked());

    Press(OnScreen(CatAt(2)));
    RunFor(0.2f);
    ASSERT_TRUE(CatAt(2)->IsBeingDragged());
    // The finger is still down when the handler is switched off. Its disabling has to set the cat
    // down and unlock the camera itself, as it may never see the release.
    Hand().SetEnabled(false);
    EXPECT_FALSE(CatAt(2)->IsBeingDragged());
    EXPECT_FALSE(View().IsCameraInputLocked());
}

TEST_F(CatTouch, WhereEachCatIsDrawnIsLoggedOnlyWhenAsked) {
    // The captured filter is put back when the test ends, whether it passes or leaves early
    // through an assertion.
    const ScopeGuard restore([filter = Log::Filter()] { Log::SetFilter(filter); });
    // Debug lines are let through before the first count, so a count of 0 means that nothing was
    // written, not that it was filtered out.
    Log::SetFilter(LogLevel::Debug);
    Tick(3);
    EXPECT_EQ(TestLog::Count(LogLevel::Debug, "drawn at"), 0);

    Environment::Current().LogsCatPoints = true;
    Tick(3);
    // Three frames give three lines, one a frame.
    EXPECT_EQ(TestLog::Count(LogLevel::Debug, "[TownCatInputHandler] cats drawn at "), 3);
    for (int i = 0; i < 3; ++i) {
        // Each line names each cat with its state. The state is read after the frames, which works
        // because the cats stand still with their own decisions off.
        const std::string cat = fmt::format(" {}:{}:", IdOf(i), EnumName(CatAt(i)->CurrentState()));
        EXPECT_EQ(TestLog::Count(LogLevel::Debug, cat), 3) << cat;
    }
}

TEST_F(CatTouch, OneCalledCatTakesTheObjectAndOnlyThoseNearbyCome) {
    // Cloud goes about 4.1 units from the cushion, the root of 4² + 1², while the other two stay
    // within 1.6.
    Stand(CatAt(2), CushionPlace() + Vec2(4, 1));
    for (int i = 0; i < 3; ++i) {
        CatAt(i)->SetAutonomousBehaviorEnabled(true);
        CatAt(i)->EndInteraction();
        // A step of 0.5 units at 0.1 a second takes about five seconds, so the cats are still
        // walking when the tap calls them.
        CatAt(i)->TryMoveByExternalCommand(CatAt(i)->Object().Position() + Vec3(0.5f, 0, 0), 0.1f);
    }
    Tap(OnScreen(CushionPlace()));
    EXPECT_TRUE(CatAt(0)->CurrentTarget().IsTileObject());
    // Bun comes as well, but without the cushion as its target, since the nearer Ash has taken it.
    EXPECT_FALSE(CatAt(1)->CurrentTarget().IsTileObject());
    const auto distanceOf = [](int cat) {
        return glm::distance(Vec2(CatAt(cat)->Object().Position()), CushionPlace());
    };
    EXPECT_TRUE(RunUntil([&] { return distanceOf(1) < 1.1f; }, 2));
    EXPECT_GT(distanceOf(2), 3);
}

TEST_F(CatTouch, EachModePicksWhatItMayWorkOn) {
    // Hangs a picker on the mode's window, so that what the mode hands over can be read back.
    const auto pickerOf = [&](const char* windowId) {
        AddWindow(windowId);
        return Open(windowId)->Object().AddComponent<Picker>();
    };
    // A world place far from any picture, so that with it the cell alone decides what is picked.
    const Vec3 nowhere(100, 100, 0);
    const Vec3Int townHall(-38, -2, 0);
    const auto resell = pickerOf(WindowIds::PeddlerResellMode);
    Hand().TryHandleResellModeTap(CushionCell, nowhere);
    EXPECT_EQ(resell->Picked, Cushion->InstanceId);
    Hand().TryHandleResellModeTap(townHall, nowhere);
    EXPECT_EQ(resell->Picked, "ground");

    const auto management = pickerOf(WindowIds::ManagementMode);
    // Opening the window once served to hang the picker on it. It is closed again because the tap
    // on the upgrading cushion has to open management by itself.
    Await(UI().Pop(false));
    // The workshop that manages upgrades stands in the fifth region; opening it tells the quick menu, which has no
    // badges here.
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5});
    // The error is expected from opening the regions in this town, and taking it out of the log
    // keeps it apart from unexpected ones.
    EXPECT_TRUE(TestLog::TakeError("Node not found at Root.QuickMenu"));
    Cushion->State = TileObjectState::Upgrading;
    EXPECT_TRUE(Hand().TryHandleTileObjectTap(CushionCell));
    Settle();
    EXPECT_EQ(management->Picked, Cushion->InstanceId);
    // Its picture takes a tap where it rises over other cells, as a bench's back does, and the ground beside it none.
    Hand().TryHandleManagementModeTap({100, 100, 0}, nowhere);
    EXPECT_EQ(management->Picked, "ground");
    const auto picture =
        SceneServices::TryGet<ITownObjectVisual>()->PictureBoundsOf({TileObjectLayer::Object, CushionCell});
    ASSERT_TRUE(picture);
    // The cell is far away and the place lies 0.05 units below the picture's top edge, so the
    // picture alone can lead to the cushion.
    Hand().TryHandleManagementModeTap({100, 100, 0}, Vec3(picture->Center().x, picture->Max.y - 0.05f, 0));
    EXPECT_EQ(management->Picked, Cushion->InstanceId);
}

TEST_F(CatTouch, TheFeedShortcutSeatsTheCatAndTellsWhetherThereIsFood) {
    EXPECT_EQ(Hand().FeedCatAtStation("nobody"), FeedShortcutResult::CatNotFound);
    Save().SetCoin(100);
    for (int region = 1; region <= 3; ++region) ASSERT_TRUE(GameLogic::RegionUnlock().TryUnlockRegion(Save(), region));
    // The town is loaded again so that it is built with the newly opened regions. Its cats are
    // spawned anew, and the calls below find them by the ids in the save.
    Scenes::Unload(Scenes::Find(SceneName::Town));
    Scenes::Load(SceneName::Town);
    Tick(3);

    // The cat is seated even with no food in stock, and the result tells the caller that food is
    // missing.
    EXPECT_EQ(Hand().FeedCatAtStation(IdOf(0)), FeedShortcutResult::MountedWithoutFeed);
    Save().Feed().Inventory[1001] = 3;
    GameLogic::Feed().TryRegisterFeed(Save(), 1001);
    EXPECT_EQ(Hand().FeedCatAtStation(IdOf(1)), FeedShortcutResult::Mounted);
    // The second cat sent there takes the first one's place; the two don't share the station.
    EXPECT_FALSE(CatAt(0)->IsInteractingWithTileObject());
    EXPECT_TRUE(CatAt(1)->IsInteractingWithTileObject());
    EXPECT_FALSE(View().IsFocusing());
}

TEST_F(CatTouch, TheFarmFillsAtFirstAndRegrowsWhatIsHarvested) {
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    const auto farm = Template::Load("Town/Systems/Farm")->Instantiate<FeedSpawnSystem>();
    // A reference to the save's own collection, so later sizes show harvests and regrowth without
    // asking again.
    const auto& ripe = Save().Feed().SpawnOccupiedSlotIds;
    RunFor(1.1f);
    ASSERT_EQ(ripe.size(), 6u);

    for (int pumpkin = 0; pumpkin < 3; ++pumpkin) {
        // Asked for in each round, since the pumpkin at the last place has just been harvested.
        // Three harvests bring nine, three apiece.
        const Vec2 place = *farm->TryGetFocusPosition(1002);
        EXPECT_TRUE(farm->TryHarvestAt({place + Vec2(0, 0.2f), 0}));
        Settle();
    }
    EXPECT_EQ(Save().Feed().Inventory[1002], 9);
    EXPECT_FALSE(farm->HasSpawnedFeed(1002));
    // A place to look at is given even when nothing is ripe there, so having one doesn't mean
    // there is something to harvest.
    EXPECT_FALSE(farm->TryHarvestAt(*farm->TryGetFocusPosition(1002)));
    EXPECT_TRUE(UI().IsAnyPassThroughOverlayVisible());

    // The later time is passed in and the clock stays as it is. Of the six ripe slots three were
    // left; five after nine hours means two grew back, at least one of them a pumpkin.
    farm->Tick(ServerTimeProvider::UtcNow() + TimeSpan::FromHours(9));
    EXPECT_EQ(ripe.size(), 5u);
    EXPECT_TRUE(farm->HasSpawnedFeed(1002));
}

TEST_F(CatTouch, AClosedFarmGrowsNothingEvenWhereTheSaveSaysItIsRipe) {
    Save().SetLevel(1);
    Save().Town().SetUnlockedRegionIndices({0});
    // Written before the farm is created, which then has to weigh this slot against the closed
    // region and leave it bare.
    Save().Feed().SpawnOccupiedSlotIds = {"pumpkin_1"};
    const auto farm = Template::Load("Town/Systems/Farm")->Instantiate<FeedSpawnSystem>();
    RunFor(1.1f);
    EXPECT_FALSE(farm->HasSpawnedFeed(1002));
    const Vec2 place = *farm->TryGetFocusPosition(1002);
    EXPECT_FALSE(farm->TryHarvestAt({place + Vec2(0, 0.2f), 0}));
    EXPECT_EQ(Save().Feed().Inventory[1002], 0);
}

TEST_F(CatTouch, WatchingEndsOnlyAtASecondTapInTime) {
    // Watching leaves the window stack empty, as is checked below, so the harness has to be told
    // that this is meant.
    AllowEmptyScreenRepair();
    Spectate().RequestEnterFromMainButton();
    Settle();
    Tap(OnScreen(CatAt(0)));
    // Outlasts the offer made by the first tap, so the tap that follows counts as a first one
    // again.
    RunFor(3.5f);
    Tap(Middle);
    // Neither a drag nor two fingers down together count as the second tap. They don't withdraw
    // the offer either: the next plain tap still ends the watch.
    Drag(Middle, {60, 0});
    Release();
    Press(Middle);
    Press(Middle + Vec2(200, 0), 1);
    Release(1);
    Release();
    EXPECT_TRUE(Spectate().IsSpectateModeActive());
    EXPECT_TRUE(UI().Stack().empty());

    // The taps of the burst that ended it land on nothing for a moment, as after a card.
    Tap(Middle);
    EXPECT_FALSE(Spectate().IsSpectateModeActive());
    EXPECT_FALSE(PressRule::WouldTakeAt(Middle));
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_TRUE(RunUntil([] { return PressRule::WouldTakeAt(Middle); }, PressRule::AimSeconds));
}

// The watch takes only the taps whose presses the screen takes: those that reach nothing, as while a window asked for
// is on its way, neither offer the way out nor take it.
TEST_F(CatTouch, TapsThatReachNothingNeitherOfferTheWayOutOfWatchingNorTakeIt) {
    AllowEmptyScreenRepair();
    Spectate().RequestEnterFromMainButton();
    Settle();
    {
        // For this scope a window counts as asked for, so presses reach nothing. Three taps 0.15
        // seconds apart would be more than enough to end the watch if they counted.
        const ScopeGuard asking = PressRule::Asking(Time::UnscaledNow());
        for (int tap = 0; tap < 3; ++tap) {
            PressNow(Middle);
            Release();
            RunFor(0.15f);
        }
    }
    ASSERT_TRUE(Spectate().IsSpectateModeActive());
    const auto guide = UI().GetWindow(WindowIds::SystemMessage);
    // The guide may never have been made or may be hidden; either way no offer was shown.
    EXPECT_FALSE(guide && guide->IsVisible()) << "tap again to exit";
    Tap(Middle);
    Tap(Middle);
    EXPECT_FALSE(Spectate().IsSpectateModeActive()) << "taps that the screen takes offer the way out and take it";
}

TEST_F(CatTouch, TheTitleGoesFromCatToCatAndGivesTheCameraBack) {
    const float size = View().CurrentOrthoSize();
    AddWindow(WindowIds::Title);
    Open(WindowIds::Title);
    Spectate().RequestEnterFromTitleWindow();
    const auto first = View().FocusTarget();
    ASSERT_TRUE(first);
    // The tap after 6 seconds doesn't move the view on. The same cat is followed 9 seconds later,
    // and another one within the next 1.5.
    RunFor(6);
    Tap(Middle);
    RunFor(9);
    EXPECT_EQ(View().FocusTarget(), first);
    RunFor(1.5f);
    EXPECT_NE(View().FocusTarget(), first);

    Spectate().CancelForExternalFocus();
    RunFor(2);
    // The camera is left focusing for whoever takes over, but it is unlocked and back at the size
    // it had before the title, to within 0.05.
    EXPECT_TRUE(View().IsFocusing());
    EXPECT_FALSE(View().IsCameraInputLocked());
    EXPECT_NEAR(View().CurrentOrthoSize(), size, 0.05f);
}

// One mode starts at a time. Asked for together, as the card that the first came from goes, the toy game, the main
// screen's level, an event's level, watching the town and the paint mode give the first and nothing of the second;
// the puzzle screen takes its board with it, and any other that a second way in once loaded.
TEST_F(CatTouch, OneModeStartsAtATime) {
    AllowEmptyScreenRepair();
    FeatureUnlockLogic::OpenForRun(FeatureType::PaintWorkshop);
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    const auto puzzle = [] { return UI().GetWindowInStack(WindowIds::PlayArrowCore); };
    // Names the mode that is really there, or gives an empty string. The main screen's level and
    // an event's level can't be told apart here, which is why both ways expect "level".
    const auto current = [&]() -> std::string {
        const ArrowScene board = ArrowScene::Find();
        if (puzzle() && board.GameController && board.GameController->Session())
            return board.GameController->Session()->IsLevel() ? "level" : "toy";
        if (Spectate().IsSpectateModeActive()) return "watch";
        return UI().IsWindowInStack(WindowIds::PaintMode) ? "paint" : "";
    };
    const struct {
        const char* Name;
        std::string Gives;
        std::function<void()> Enter;
    } ways[] = {
        {"toy", "toy", [] { Hand().EnterCatPlayAction(IdOf(0), 1000); }},
        {"level", "level", [] { CorePlayEntry::TryEnterAsync().Forget(); }},
        {"event", "level", [] { LiveOpsMissionShortcuts::Go(LiveOpsMissionShortcut::CorePlay); }},
        {"watch", "watch", [] { Spectate().RequestEnterFromMainButton(); }},
        {"paint", "paint", [] { TownFacilityEntry::OpenPaintWorkshop(); }},
    };
    for (const auto& first : ways) {
        for (const auto& second : ways) {
            // Compares addresses, not results, so level and event are tried together too. Five
            // ways make twenty ordered pairs.
            if (&first == &second) continue;
            SCOPED_TRACE(fmt::format("{} then {}", first.Name, second.Name));
            Open("Card");
            // Not awaited, so the first mode is asked for while the card is still going.
            UI().Pop().Forget();
            first.Enter();
            // Short enough that the first mode is still on its way when the second is asked for.
            RunFor(0.05f);
            second.Enter();
            Settle();
            RunFor(1);
            EXPECT_EQ(current(), first.Gives);
            EXPECT_LE(std::ranges::count(Scenes::All(), SceneName::Arrow, &Scene::Name), 1);

            if (puzzle()) {
                // Adds one more board on purpose: closing the puzzle screen must take away each
                // board that is loaded, not just its own.
                Scenes::Load(SceneName::Arrow);
                UI().Close(puzzle()).Forget();
            } else {
                Spectate().CancelForExternalFocus();
                Await(UI().Clear());
                UI().Push(WindowIds::Main).Forget();
            }
            Settle();
            RunFor(1);
            // Ends the test on failure, because the next pair has to start from the main screen.
            ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Main);
            EXPECT_FALSE(Scenes::Find(SceneName::Arrow));
            // A start still marked as under way would block the first mode of the next pair.
            EXPECT_FALSE(ModeEntry::IsStarting());
        }
    }
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "already in stack"), 0);
}

}  // namespace
}  // namespace qm
