/*
 * Drives the town's facility entries through the window stack and the camera service, and checks
 * which window ends on top or what the camera was told. The window tests start from an open main
 * window, set the save, red dots or tutorial to one state, call an entry and settle before
 * looking. The camera tests need no windows: they hand the entry a recording camera and a
 * hand-filled registry through SceneServices, one at a time, so that each missing piece is met on
 * its own.
 */
#include <gtest/gtest.h>

#include "framework/core/SceneServices.h"
#include "logic/items/GameItemLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "support/StillTownCamera.h"
#include "support/WindowTest.h"
#include "town/camera/ITownCamera.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/ITileObjectRegistry.h"
#include "ui/dialogs/GuideWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/shop/ShopWindow.h"

namespace qm {
namespace {

// A header and one row: the peddler's condition is Always, so the tests built on this table get
// past his lock. LockedPeddler passes no table and meets the lock instead.
constexpr const char* PeddlerOpen = "UnlockFeature,ConditionType,ConditionValue\nPeddler,Always,0\n";

// Fixture with the peddler unlocked and the main window at the bottom of the stack. The other
// windows are added up front, because the entries under test open them by id.
class FacilityEntry : public WindowTest {
protected:
    FacilityEntry() : WindowTest({{"data_feature_unlock", PeddlerOpen}}) {
        for (const char* id : {WindowIds::CodexBook, WindowIds::CodexBookTheme, WindowIds::CodexBookCatSkin,
                               WindowIds::TownEdit, WindowIds::PeddlerResellMode})
            AddWindow(id);
        Open(WindowIds::Main);
    }

    static std::string Top() { return UI().GetTopWindowId(); }
    // False both for a window that is not in the stack and for one that is there but hidden. Where
    // a test means absent, it asks IsWindowInStack instead.
    static bool IsShown(std::string_view id) {
        const auto window = UI().GetWindowInStack(id);
        return window && window->IsVisible();
    }
    static Handle<GuideWindow> Guide() { return UI().GetWindowInStack(WindowIds::Guide).As<GuideWindow>(); }
};

TEST_F(FacilityEntry, TheCodexOpensAtTheFirstBookWithSomethingNew) {
    using Codex = CodexBookRedDotService;
    RedDotWiring::Start(Save());
    // With nothing marked unread the answer falls back to the first book.
    EXPECT_EQ(TownFacilityEntry::ResolveCodexWindowId(), WindowIds::CodexBook);

    Save().CatsDomain().AdoptCatAtLeastOnce() = {1007};
    for (const GameItem& item : {GameItem{GameItemType::TileObject, 1, 3003}, GameItem{GameItemType::CatSkin, 1, 1006}})
        GameLogic::Reward().EarnGameItem(item, GameItemSource::Unknown);
    // The marks pile up from the last book to the first and none is cleared. The skin book wins
    // while it stands alone, the theme book then beats it, and with all three marked the cats'
    // book beats both.
    Codex::MarkCodexBookCatSkinUnread(1006);
    EXPECT_EQ(TownFacilityEntry::ResolveCodexWindowId(), WindowIds::CodexBookCatSkin);
    Codex::MarkCodexBookThemeMemberUnread(3003);
    EXPECT_EQ(TownFacilityEntry::ResolveCodexWindowId(), WindowIds::CodexBookTheme);
    Codex::MarkCodexBookCatUnread(1007, true);
    EXPECT_EQ(TownFacilityEntry::ResolveCodexWindowId(), WindowIds::CodexBook);

    TownFacilityEntry::OpenCodexBook();
    Settle();
    EXPECT_EQ(Top(), WindowIds::CodexBook);
    // The codex hides the window beneath it, unlike the theme book in the next test.
    EXPECT_FALSE(IsShown(WindowIds::Main));
}

TEST_F(FacilityEntry, TheThemeBookOpensOverTheTownEditWindowWithoutHidingIt) {
    Open(WindowIds::TownEdit, true, true);
    TownFacilityEntry::OpenCodexBookTheme(false);
    Settle();
    EXPECT_EQ(Top(), WindowIds::CodexBookTheme);
    EXPECT_TRUE(IsShown(WindowIds::TownEdit));
}

TEST_F(FacilityEntry, DuringItsTutorialThePeddlerShowsHisGuideOnceAndThenHisPageOfTheShop) {
    // The rest depends on this state: once the tutorial is complete, the same call leads to the
    // resell window, as the last step shows.
    ASSERT_TRUE(GameLogic::TutorialProgress().IsPeddlerBuyTutorialActive());
    TownFacilityEntry::OpenPeddler();
    Settle();
    ASSERT_TRUE(Guide());
    // The guide comes instead of the shop at first, and the main window stays visible behind it.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Shop));
    EXPECT_TRUE(IsShown(WindowIds::Main));

    RunFor(3);  // its steps pop in before it may be closed
    Click("CloseButton");
    // No second OpenPeddler is needed: closing the guide carries on to the shop.
    EXPECT_EQ(Top(), WindowIds::Shop);
    EXPECT_TRUE(Named("PeddlerHeader")->IsActive());

    Await(UI().Pop());
    Settle();
    // The second visit goes straight to the shop, since the first one used up the guide.
    TownFacilityEntry::OpenPeddler();
    Settle();
    EXPECT_EQ(Top(), WindowIds::Shop);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Guide));

    Await(UI().Pop());
    GameLogic::TutorialProgress().TryCompletePeddlerBuyTutorial();
    TownFacilityEntry::OpenPeddler();
    Settle();
    EXPECT_EQ(Top(), WindowIds::PeddlerResellMode);
}

TEST_F(FacilityEntry, ThePeddlersGuideWaitsForTheFirstLaunchToEnd) {
    // An empty list of completed tutorials puts the save back into the first launch.
    Save().Progress().SetCompletedTutorialIndices({});
    ASSERT_TRUE(GameLogic::TutorialProgress().IsFirstLaunchTutorialActive());
    EXPECT_FALSE(Await(TownFacilityEntry::TryPushPeddlerFirstEntryGuideAsync()));
    // A refused guide must leave its key unconsumed, or the player would miss it once the first
    // launch is over.
    EXPECT_FALSE(FirstEntryGuide::HasConsumed(TownFacilityEntry::PeddlerGuideKey));
}

TEST_F(FacilityEntry, TheGuideButtonShowsThePeddlersGuideEveryTime) {
    // Two visits, because a guide that is shown once would pass the first round and fail the
    // second. The key stays unconsumed too, so asking for the guide by button does not cost the
    // player the automatic one.
    for (int visit = 0; visit < 2; ++visit) {
        TownFacilityEntry::PushPeddlerGuide();
        Settle();
        ASSERT_TRUE(Guide());
        Await(UI().Pop());
        Settle();
    }
    EXPECT_FALSE(FirstEntryGuide::HasConsumed(TownFacilityEntry::PeddlerGuideKey));
}

class LockedPeddler : public WindowTest {};

TEST_F(LockedPeddler, SaysWhyAndOpensNothing) {
    Open(WindowIds::Main);
    TownFacilityEntry::OpenPeddler();
    Settle();
    EXPECT_TRUE(TestLog::TakeError("행상인이 해금되지 않아"));
    // The refusal is told in the log, and the stack is left as it was.
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
}

/// A camera that only remembers what it was asked.
class RecordingCamera final : public StillTownCamera {
public:
    // Kept in call order, so a test can tell that the focus came before the release.
    std::vector<std::string> Calls;

    void FocusOff() override { Calls.push_back("off"); }
    void FocusOnTileObject(const Handle<TileObjectBehaviorController>& tileObject, float viewportY) override {
        // fmt writes a float in its shortest exact form, so 0.45f becomes "0.45" and can be
        // compared as text.
        Calls.push_back(fmt::format("{} at {}", tileObject->Object().Name(), viewportY));
    }
};

// A registry whose list the test fills by hand. Registering does nothing and both single lookups
// come back empty, so a target can be found through GetAllTileObjects alone.
class ListedObjects final : public Tracked, public ITileObjectRegistry {
public:
    std::vector<Handle<TileObjectBehaviorController>> Objects;

    void RegisterTileObject(SceneObject&, int, Vec3Int, std::string) override {}
    void UnregisterTileObject(SceneObject&) override {}
    void UpdateTileObjectOrigin(SceneObject&, Vec3Int) override {}
    std::vector<Handle<TileObjectBehaviorController>> GetAllTileObjects() const override { return Objects; }
    Handle<TileObjectBehaviorController> TryGetTileObjectController(CatTargetHandle) const override { return {}; }
    Handle<TileObjectBehaviorController> TryGetTileObjectControllerByOrigin(Vec3Int) const override { return {}; }
};

class CameraToFacility : public EngineTest {
protected:
    CameraToFacility() {
        // Two objects share id 4010 and all three get the same origin, so list order is what tells
        // BusA from BusB.
        for (const auto& [name, id] : {std::pair("Bench", 1001), std::pair("BusA", 4010), std::pair("BusB", 4010)}) {
            const auto object = Make(fmt::format("<Object name=\"{}\"><TileObjectBehaviorController/></Object>", name));
            const auto controller = object->GetComponent<TileObjectBehaviorController>();
            controller->Initialize(id, {0, 0, 0});
            _registry.Objects.push_back(controller);
        }
        // The list becomes null, Bench, BusA, BusB: a search has to step over the empty handle
        // before it reaches a match.
        _registry.Objects.insert(_registry.Objects.begin(), nullptr);
    }
    // The services were given the addresses of members, so they must be withdrawn before those
    // members are destroyed.
    ~CameraToFacility() override {
        SceneServices::Unregister<ITownCamera>(&_camera);
        SceneServices::Unregister<ITileObjectRegistry>(&_registry);
    }

    RecordingCamera _camera;
    ListedObjects _registry;
};

TEST_F(CameraToFacility, GoesToTheFirstPlacedObjectOfTheKindAndLetsGoAtOnce) {
    // Each of these three calls lacks one thing more than the next: both services, then the
    // registry, then a placed object with the id. All must return without touching the camera.
    TownFacilityEntry::FocusTileObject(4010);  // neither service yet
    SceneServices::Register<ITownCamera>(&_camera);
    TownFacilityEntry::FocusTileObject(4010);  // no registry
    SceneServices::Register<ITileObjectRegistry>(&_registry);
    TownFacilityEntry::FocusTileObject(4009);  // none placed
    EXPECT_TRUE(_camera.Calls.empty());

    TownFacilityEntry::FocusTileObject(4010);
    // BusB does not appear although it has the same id, and the release is recorded without a
    // frame having run.
    EXPECT_EQ(_camera.Calls, (std::vector<std::string>{"BusA at 0.45", "off"}));
}

}  // namespace
}  // namespace qm
