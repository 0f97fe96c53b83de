#include "app/boot/BootProgressTracker.h"
#include "app/save/SaveNotices.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "support/WindowTest.h"
#include "ui/dialogs/AdTutorialWindow.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/GuideWindow.h"
#include "ui/dialogs/IntroLoadingWindow.h"
#include "ui/dialogs/LoadingWindow.h"
#include "ui/dialogs/ShortCutButtonWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/prompts/CouponPrompts.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/input/UIButtonSound.h"
#include "ui/widgets/layout/BannerAdSpacerConfig.h"

namespace qm {
namespace {

class Dialogs : public WindowTest {
protected:
    static constexpr Vec2 Corner{20, 20};

    Dialogs() {
        AddWindow("Home", R"(<UIWindow><Button name="Ground" anchor="stretch"/></UIWindow>)");
        Open("Home");
    }

    void TapBackground() {
        Tap(Corner);
        Settle();
    }
    static std::string Top() { return UI().GetTopWindowId(); }

    int _runs = 0;
    const std::function<void()> _count = [this] { ++_runs; };
};

TEST_F(Dialogs, AQuestionWaitsForItsOpenerOnConfirmAndForgetsEverythingOnCancel) {
    const auto dialog = Open<ConfirmWindow>(WindowIds::Confirm);
    const EventCounter confirmed(dialog->OnConfirmClicked), cancelled(dialog->OnCancelClicked);
    dialog->SetConfirmButtonText("Sell");
    dialog->SetCancelButtonText("Keep");
    Click("ConfirmButton");
    EXPECT_EQ(Top(), WindowIds::Confirm);
    Tap("CancelButton");
    Click("CancelButton");
    EXPECT_EQ(Top(), "Home");

    Open(WindowIds::Confirm);
    Click("ConfirmButton");
    EXPECT_EQ(std::pair(confirmed.Count, cancelled.Count), std::pair(1, 1));
    EXPECT_EQ(TextOf("ConfirmButton") + TextOf("CancelButton"), "OKCancel");
    EXPECT_EQ(Get<UIButtonSound>("ConfirmButton")->SfxKey(), UIManager::UIButtonConfirmSfxKey);
    EXPECT_EQ(Get<UIButtonSound>("CancelButton")->SfxKey(), UIManager::UIButtonCancelSfxKey);
}

TEST_F(Dialogs, AQuestionWithoutATitleShowsNoEmptyRibbon) {
    const auto dialog = Open<ConfirmWindow>(WindowIds::Confirm);
    dialog->SetDescriptionText("Use a hint?");
    Settle();
    EXPECT_FALSE(dialog->Object().Find("Ribbon"));
    for (const auto& label : dialog->Object().GetComponentsInChildren<Label>()) {
        EXPECT_FALSE(label->Object().IsActive() && label->Text().empty()) << label->Object().Name();
    }
}

TEST_F(Dialogs, TheBackgroundCancelsConfirmsANoticeOrHasItsOwnEvent) {
    for (int mode = 0; mode < 3; ++mode) {
        const auto dialog = Open<ConfirmWindow>(WindowIds::Confirm);
        const EventCounter heard[] = {EventCounter(dialog->OnCancelClicked), EventCounter(dialog->OnConfirmClicked),
                                      EventCounter(dialog->OnBackgroundDismissed)};
        dialog->SetSingleConfirmMode(mode == 1);
        dialog->SetBackgroundDismissSeparated(mode == 2);
        TapBackground();
        for (int event = 0; event < 3; ++event) EXPECT_EQ(heard[event].Count, event == mode ? 1 : 0) << mode;
        EXPECT_EQ(Top(), "Home");
    }
}

TEST_F(Dialogs, AWindowThatANoticesHandlerOpensStaysOpen) {
    AddWindow("Next");
    CouponResultPrompt::OpenAsync(CouponRedeemResultCode::Redeemed, [] { UI().Push("Next").Forget(); });
    Settle();
    Click("ConfirmButton");
    EXPECT_EQ(Top(), "Next");
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Confirm));
}

TEST_F(Dialogs, ANoticeThatItsOpenerClosesTakesNoWindowBeneathWithIt) {
    AddWindow("Beneath");
    Open("Beneath");
    for (const bool closesBeforeItsOwnClose : {true, false}) {
        const auto dialog = Open<ConfirmWindow>(WindowIds::Confirm);
        dialog->SetSingleConfirmMode(true);
        const Subscription closing = dialog->OnConfirmClicked.Watch([&] {
            if (closesBeforeItsOwnClose) ConfirmWindow::PopIfTopAsync().Forget();
        });
        Click("ConfirmButton");
        if (!closesBeforeItsOwnClose) ConfirmWindow::PopIfTopAsync().Forget();
        Settle();
        EXPECT_EQ(Top(), "Beneath") << closesBeforeItsOwnClose;
        EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Confirm));
    }
}

TEST_F(Dialogs, APromptNeverReplacesAnotherAndLeadsOnWhenAccepted) {
    AddWindow(WindowIds::Login);
    CouponSignInPrompt::OpenAsync();
    InsufficientResourceShopPrompt::OpenAsync();
    Settle();
    EXPECT_EQ(TextOf("ConfirmButton"), "Sign in");
    Click("ConfirmButton");
    EXPECT_EQ(Top(), WindowIds::Login);
    EXPECT_EQ(UI().Stack().size(), 2u);

    InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Paint);
    EXPECT_TRUE(TestLog::TakeError("Unsupported shop category: Paint"));
}

TEST_F(Dialogs, ANewToastTakesOverAtOnceAndFingersPassThrough) {
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    Await(SystemMessageWindow::ShowMessageAsync("One"));
    const auto toast = UI().GetWindow(WindowIds::SystemMessage);
    Tap("MessageText");
    EXPECT_EQ(ground.Count, 1);
    RunFor(2.45f);
    EXPECT_LT(toast->WindowGroup()->Alpha(), 1);

    Await(SystemMessageWindow::ShowMessageAsync("Two"));
    RunFor(1.9f);
    EXPECT_EQ(toast->WindowGroup()->Alpha(), 1);
    RunFor(0.5f);
    EXPECT_FALSE(toast->IsVisible());
}

/// A notice in two lines stands where the window keeps it clear of what it names: never over a title or a ribbon, its
/// own or that of the window beneath, nor over the tabs and first rows at the top of a full-screen window.
TEST_F(Dialogs, AToastOfTwoLinesStandsClearOfEveryTitleAndOfTheTopOfTheWindow) {
    const std::string twoLines = "Dein erstes Kissen ist ein Geschenk. Tippe darauf!";
    const auto isTitle = [](const std::string& path) {
        return path.ends_with("/Panel/TitleText") || path.find("/Ribbon") != std::string::npos;
    };
    for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260)}) {
        Screen::SetSize(size);
        for (const auto& ids : std::vector<std::vector<const char*>>{{WindowIds::Shop},
                                                                     {WindowIds::CatSkin},
                                                                     {WindowIds::Setting},
                                                                     {WindowIds::Mailbox},
                                                                     {WindowIds::Friend, WindowIds::Login}}) {
            std::vector<Handle<UIWindow>> windows;
            for (const char* id : ids) windows.push_back(Open(id));
            Settle();
            Await(SystemMessageWindow::ShowMessageAsync("Eins"));
            Tick();
            const float oneLine = BoundsOf("SystemMessageWindow/Banner").Size().y;
            Await(SystemMessageWindow::ShowMessageAsync(twoLines));
            Tick();
            const Rect banner = BoundsOf("SystemMessageWindow/Banner");
            const std::string shown = std::string(ids.back()) + " at " + std::to_string(size.y);
            ASSERT_GT(banner.Size().y, 1.3f * oneLine) << shown;
            const Rect screen = Rect::FromSize({0, 0}, Vec2(size)).Expanded(0.5f);
            EXPECT_TRUE(screen.Contains(banner.Min) && screen.Contains(banner.Max))
                << shown << ": " << banner.Min.y << ".." << banner.Max.y;
            for (const auto& window : windows) {
                const bool isFullScreen = static_cast<bool>(window->Object().Find("Header"));
                for (const auto& label : window->Object().GetComponentsInChildren<Label>()) {
                    const std::string path = label->Object().Path();
                    if (!label->Object().IsActive() || label->Text().empty()) continue;
                    const Rect bounds = UIRect::Of(label->Object())->ScreenBounds();
                    // Screen points count y from the bottom: the upper half holds the tabs and the first rows.
                    if (!isTitle(path) && !(isFullScreen && bounds.Min.y > size.y / 2.0f)) continue;
                    EXPECT_FALSE(banner.Overlaps(bounds)) << shown << " " << path;
                }
            }
            Await(SystemMessageWindow::DismissAsync());
            for (size_t i = 0; i < ids.size(); ++i) Await(UI().Pop(false));
        }
    }
}

/// Where a dialog's notice would hang under its panel past the foot of a tall screen, it stands on the banner ad, not
/// behind it: there it says nothing.
TEST_F(Dialogs, AToastAtTheFootOfTheScreenStandsClearOfTheBannerAd) {
    const ScopeGuard noBanner([] { BannerAdSpacerConfig::Clear(); });
    for (const auto [size, banner] : {std::pair(Vec2Int(540, 1260), 150.0f), std::pair(Vec2Int(720, 1280), 150.0f),
                                      std::pair(Vec2Int(540, 960), 0.0f)}) {
        Screen::SetSize(size);
        BannerAdSpacerConfig::SetBannerHeight(banner);
        Open(WindowIds::Friend);
        Settle();
        Await(SystemMessageWindow::ShowMessageAsync("That town could not be visited. Please try again in a moment."));
        Tick();
        const Rect toast = BoundsOf("SystemMessageWindow/Banner");
        const float bannerTop = banner * UI().RootCanvas()->ScaleFactor();
        EXPECT_GE(toast.Min.y, bannerTop - 0.5f) << size.x << "x" << size.y;
        EXPECT_LE(toast.Max.y, static_cast<float>(size.y) + 0.5f) << size.x << "x" << size.y;
        Await(SystemMessageWindow::DismissAsync());
        Await(UI().Pop(false));
    }
}

/// A height that the caller gives counts from the middle of the screen, as the pass's 0 does: there it stands whole,
/// and no height takes it past the screen's edge or under the ad strip.
TEST_F(Dialogs, AToastAtAGivenHeightStandsWholeOnTheScreen) {
    const ScopeGuard strip([] { BannerAdSpacerConfig::Clear(); });
    constexpr float Strip = 150;
    BannerAdSpacerConfig::SetBannerHeight(Strip);
    for (const Vec2Int size : {Vec2Int(720, 1280), Vec2Int(540, 960), Vec2Int(540, 1260)}) {
        Screen::SetSize(size);
        Tick();
        const float pixelsPerUnit = std::min(size.x / 1080.f, size.y / 1920.f);
        for (const float height : {0.f, 5000.f, -5000.f}) {
            const std::string where = fmt::format("{} at {}x{}", height, size.x, size.y);
            Await(SystemMessageWindow::ShowMessageAsync("You have already claimed this reward.", Colors::Ink, 2, true,
                                                        height));
            Tick();
            const Rect toast = BoundsOf("SystemMessageWindow/Banner");
            EXPECT_GE(toast.Min.y, Strip * pixelsPerUnit - 0.5f) << where;
            EXPECT_LE(toast.Max.y, size.y + 0.5f) << where;
            if (height == 0) EXPECT_NEAR(toast.Center().y, size.y / 2.f, 1) << where;
            Await(SystemMessageWindow::DismissAsync());
        }
    }
}

/// Only a full disk asks the player to make room; a folder that takes no file says so, until the save is written.
TEST_F(Dialogs, TheToastOfASaveThatCannotBeWrittenSaysWhy) {
    SaveNotices::Wire();
    const auto folder = Environment::Current().DataDir;
    const std::pair<const char*, std::function<std::shared_ptr<void>()>> failures[] = {
        {"UI/Save/CannotSave", [] { return std::make_shared<FileSizeLimit>(1'000); }},
        {"UI/Save/CannotWrite", [&] { return std::make_shared<ReadOnlyFolder>(folder); }},
    };
    for (const auto& [term, failure] : failures) {
        Save().SetCoin(Save().Coin() + 5);
        {
            const auto failing = failure();
            SaveDataController::Instance()->RequestDurableSave();
            Settle();
            EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize(term)) << term;
            RunFor(SaveDataController::RetrySeconds + 0.5f);
            EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize(term)) << term;
        }
        EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));
        RunFor(SaveDataController::RetrySeconds);
        EXPECT_TRUE(SaveDataController::Instance()->CanSave()) << term;
        EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/Save/SavedAgain")) << term;
        RunFor(SaveDataController::RetrySeconds);
    }
}

// The toast takes no tap at any moment of its life, as it fades in or out; only the card that raised it, as it goes and
// for a moment after, keeps a tap from the window beneath.
TEST_F(Dialogs, EveryTapDuringAToastReachesTheButtonUnderIt) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    const struct {
        const char* Moment;
        bool FromACard;
        Seconds After;
        bool Clicks;
    } moments[] = {{"fading in", false, 0.1f, true},       {"shown", false, 1.2f, true},
                   {"fading out", false, 2.45f, true},     {"card going", true, 0.05f, false},
                   {"card just gone", true, 0.45f, false}, {"card gone", true, 0.75f, true}};
    int clicks = 0;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.Moment);
        if (moment.FromACard) {
            Open("Card");
            SystemMessageWindow::ShowMessageAsync("Sent").Forget();
            UI().Pop().Forget();
        } else {
            SystemMessageWindow::ShowMessageAsync("Sent").Forget();
        }
        RunFor(moment.After);
        ASSERT_TRUE(UI().GetWindow(WindowIds::SystemMessage)->IsVisible());
        Tap(Corner);
        EXPECT_EQ(ground.Count, clicks += moment.Clicks);
        Settle();
        RunFor(3);
    }
}

// A closing card catches every finger until it has gone, where its buttons stood however far it has shrunk and beside
// its panel, so that a quick second tap lands on nothing beneath; and a press begun on it before it closed clicks
// nothing beneath.
TEST_F(Dialogs, AClosingCardCatchesTapsUntilItHasGoneAndNothingBeneathIsClicked) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/><Button name="Go" size="fill 150"/></Dialog>)");
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    Open("Card");
    const Vec2 closeAt = CenterOf("Card/CloseButton"), goAt = CenterOf("Card/Go");
    Settle();
    for (const Seconds after : {0.f, 0.05f, 0.15f}) {
        SCOPED_TRACE(after);
        Open("Card");
        const EventCounter go(Get<Button>("Card/Go")->OnClick);
        UI().Pop().Forget();
        RunFor(after);
        ASSERT_TRUE(UI().GetWindow("Card")->Object().IsActive());
        Tap(closeAt);
        Tap(goAt);
        EXPECT_EQ(go.Count + ground.Count, 0);
        Settle();
    }

    Open("Card");
    Press(goAt);
    UI().Pop().Forget();
    Tick();
    Release();
    Settle();
    EXPECT_EQ(ground.Count, 0);
    EXPECT_EQ(Top(), "Home");
    Tap(goAt);
    EXPECT_EQ(ground.Count, 1) << "the card has gone";

    // Nor does a backdrop that is a button answer as it goes: beside the panel the finger lands on nothing either.
    const auto dialog = Open<ConfirmWindow>(WindowIds::Confirm);
    const EventCounter dismissed(dialog->OnCancelClicked);
    UI().Pop().Forget();
    Tick();
    Tap(Corner);
    EXPECT_EQ(std::pair(ground.Count, dismissed.Count), std::pair(1, 0));
    Settle();
    Tap(Corner);
    EXPECT_EQ(ground.Count, 2) << "the card has gone";
}

// The last taps of a quick burst meant for a card come after it has gone: for a moment what it uncovers takes none,
// and a card that comes up meanwhile none until it has been seen, even one that a tap asked for. A tap half a second
// after the card has gone acts at once.
TEST_F(Dialogs, TheLastTapsOfABurstMeantForAClosedCardActOnNothing) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/><Button name="Go" size="fill 150"/></Dialog>)");
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    for (const bool isRemoved : {false, true}) {
        for (const Seconds after : {0.f, 0.15f, 0.35f}) {
            SCOPED_TRACE(fmt::format("{} s after its {}", after, isRemoved ? "removal" : "pop"));
            Open("Card");
            Await(isRemoved ? UI().RemoveWindow("Card") : UI().Pop());
            RunFor(after);
            EXPECT_FALSE(UI().GetWindow("Home")->IsInteractable());
            Tap(Corner);
            EXPECT_EQ(ground.Count, 0);
        }
    }
    RunFor(0.5f);
    EXPECT_TRUE(UI().GetWindow("Home")->IsInteractable());
    Tap(Corner);
    EXPECT_EQ(ground.Count, 1) << "the card has gone a while";
    Await(SystemMessageWindow::ShowMessageAsync("Sent"));
    Await(UI().RemoveWindow(WindowIds::SystemMessage));
    Tap(Corner);
    EXPECT_EQ(ground.Count, 2) << "a toast holds nothing";

    Open("Card");
    const Vec2 goAt = CenterOf("Card/Go");
    const EventCounter go(Get<Button>("Card/Go")->OnClick);
    Await(UI().Pop());
    Press(goAt);
    Release();
    UI().Push("Card").Forget();
    Tick();
    Tap(goAt);
    EXPECT_EQ(go.Count + ground.Count, 2) << "the card that came up meanwhile has not been seen";
    Settle();
    Tap(goAt);
    EXPECT_EQ(go.Count, 1);

    // A level's screen that a card uncovers waits as the rest do; one that appears is the player's to tap at once.
    AddWindow(WindowIds::PlayArrowCore, R"(<UIWindow><Button name="Board" anchor="stretch"/></UIWindow>)");
    Await(UI().Pop());
    Open(WindowIds::PlayArrowCore);
    Open("Card");
    const EventCounter board(Get<Button>("Board")->OnClick);
    Await(UI().Pop());
    Tap(Corner);
    EXPECT_EQ(board.Count, 0);
    RunFor(0.5f);
    Tap(Corner);
    EXPECT_EQ(board.Count, 1);
    Await(UI().Pop());
    Open("Card");
    Await(UI().Pop());
    Await(UI().Push(WindowIds::PlayArrowCore));
    Tap(Corner);
    EXPECT_EQ(board.Count, 2);
}

// A mode that takes the main screen over, left by its back or by its own button, and the level's screen closing onto
// the town hold what they uncover as a card does.
TEST_F(Dialogs, TheLastTapsOfABurstMeantForAModeThatHasEndedActOnNothing) {
    AddWindow(WindowIds::Main, R"(<UIWindow><Button name="Friends" anchor="stretch"/></UIWindow>)");
    Await(UI().Pop());
    Open(WindowIds::Main);
    EventCounter friends(Get<Button>("Friends")->OnClick);
    for (const char* id : {WindowIds::TownEdit, WindowIds::ManagementMode, WindowIds::PaintMode,
                           WindowIds::PeddlerResellMode, WindowIds::PlayArrowCore}) {
        AddWindow(id);
        for (const bool isRemoved : {false, true}) {
            SCOPED_TRACE(fmt::format("{} {}", id, isRemoved ? "removed" : "popped"));
            Open(id);
            Await(isRemoved ? UI().RemoveWindow(id) : UI().Pop());
            // Three taps 0.15 s apart.
            double lastTapAt = 0;
            for (int tap = 0; tap < 3; ++tap) {
                lastTapAt = Time::UnscaledNow();
                Tap(Corner);
                RunFor(0.15f - 2 * FrameTime);
            }
            EXPECT_EQ(friends.Count, 0);
            RunFor(0.5f - static_cast<float>(Time::UnscaledNow() - lastTapAt));
            Tap(Corner);
            EXPECT_EQ(friends.Count, 1) << "half a second after the last tap";
            friends.Count = 0;
        }
    }
}

// On a busy machine a frame may outlast a mode's fade: the hold after it counts from the frame that ended it, however
// long that frame was and however quick the ones after it, so the next tap of the burst on Done lands on nothing
// rather than on Friends, which stands where Done stood.
TEST_F(Dialogs, TheHoldAfterAModeCountsFromItsEndThroughSlowFrames) {
    AddWindow(WindowIds::Main, R"(<UIWindow><Button name="Friends" anchor="stretch"/></UIWindow>)");
    AddWindow(WindowIds::TownEdit, R"(<UIWindow transition="Fade"><Button name="Done" anchor="stretch"/></UIWindow>)");
    Await(UI().Pop());
    Open(WindowIds::Main);
    EventCounter friends(Get<Button>("Friends")->OnClick);
    constexpr Seconds SlowFrame = 0.3f;
    for (const Seconds quickFrame : {FrameTime, 0.05f, 0.1f}) {
        SCOPED_TRACE(fmt::format("frames of {} s after a slow one", quickFrame));
        Open(WindowIds::TownEdit);
        const Subscription done =
            Get<Button>("Done")->OnClick.Watch([] { return UIManager::Instance()->PopIfTop(WindowIds::TownEdit); });
        InputFeed::Press(Corner);
        Tick(1, SlowFrame);
        InputFeed::Release();
        Tick(1, SlowFrame);
        // The fade ends in a slow frame, this one or the next.
        if (!UI().IsHoldingInput()) Tick(1, SlowFrame);
        ASSERT_FALSE(UI().IsWindowInStack(WindowIds::TownEdit));
        ASSERT_TRUE(UI().IsHoldingInput());
        const double gone = Time::UnscaledNow();
        while (Time::UnscaledNow() - gone < UIManager::UncoveredHoldSeconds - quickFrame) {
            InputFeed::Press(Corner);
            Tick(1, quickFrame);
            InputFeed::Release();
            Tick(1, quickFrame);
        }
        EXPECT_EQ(friends.Count, 0);
        // Each of those taps lengthened the hold.
        RunFor(UIManager::UncoveredHoldSeconds + 0.1f);
        Tap(Corner);
        EXPECT_EQ(friends.Count, 1) << "the hold has ended";
        friends.Count = 0;
    }
}

// A card that the player's tap closes may take a while to go under load: the hold after it lasts while their burst may
// go on, so the burst's last taps reach nothing, and a single tap half a second after their last press is their next.
TEST_F(Dialogs, TheHoldAfterACardThatATapClosedEndsHalfASecondAfterTheLastPress) {
    AddWindow(WindowIds::Main, R"(<UIWindow><Button name="Friends" anchor="stretch"/></UIWindow>)");
    AddWindow("Card", R"(<UIWindow transition="Fade"><Button name="Close" anchor="stretch"/></UIWindow>)");
    Await(UI().Pop());
    Open(WindowIds::Main);
    EventCounter friends(Get<Button>("Friends")->OnClick);
    for (const int taps : {1, 3}) {
        SCOPED_TRACE(fmt::format("{} taps 0.2 s apart", taps));
        Open("Card");
        RunFor(0.5f);
        const Subscription close =
            Get<Button>("Close")->OnClick.Watch([] { return UIManager::Instance()->PopIfTop("Card"); });
        double lastPressAt = 0;
        for (int tap = 0; tap < taps; ++tap) {
            lastPressAt = Time::UnscaledNow() + FrameTime;
            Tap(Corner);
            RunFor(0.2f - 2 * FrameTime);
        }
        ASSERT_FALSE(UI().IsWindowInStack("Card"));
        EXPECT_EQ(friends.Count, 0) << "the burst reached what the card uncovered";
        RunFor(UIManager::BurstGapSeconds - static_cast<float>(Time::UnscaledNow() - lastPressAt));
        Tap(Corner);
        EXPECT_EQ(friends.Count, 1) << "half a second after the last press";
        friends.Count = 0;
    }

    // Closed by the game, with no press meant for it, the card keeps the whole hold after it.
    Tap(Corner);
    friends.Count = 0;
    Open("Card");
    Await(UI().Pop());
    RunFor(UIManager::UncoveredHoldSeconds - 0.1f);
    Tap(Corner);
    EXPECT_EQ(friends.Count, 0);
}

// A card that the game opens in a slow frame is drawn only as that frame ends: a press made meanwhile, read as the
// next frame begins, came before the player could see it and reaches nothing; the third of a second in sight counts
// from there.
TEST_F(Dialogs, ACardOpenedInASlowFrameIsHeldFromItsFirstDrawing) {
    AddWindow("Card", R"(<UIWindow><Button name="Ok" anchor="stretch"/></UIWindow>)");
    const auto card = Open("Card");
    const EventCounter ok(Get<Button>("Ok")->OnClick);
    card->HoldInputUntilSeen();
    InputFeed::Press(Corner);
    Tick(1, 0.4f);
    InputFeed::Release();
    Tick(1);
    EXPECT_EQ(ok.Count, 0);
    RunFor(UIWindow::SeenAfterSeconds);
    Tap(Corner);
    EXPECT_EQ(ok.Count, 1);
}

// A press that came down inside a hold is refused however late a slow frame reads it, be the hold the one after a card
// has gone or a card's own; one that the window layer gives no moment counts from the frame that reads it, as before.
TEST_F(Dialogs, APressIsJudgedAtTheMomentItCameDownNotByTheFrameThatReadsIt) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/><Button name="Ok" size="fill 150"/></Dialog>)");
    EventCounter ground(Get<Button>("Ground")->OnClick);
    for (const bool isCardsOwn : {false, true}) {
        for (const bool hasMoment : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {}", isCardsOwn ? "the card's own hold" : "the hold after the card",
                                     hasMoment ? "with its moment" : "without one"));
            const auto card = Open("Card");
            const Vec2 at = isCardsOwn ? CenterOf("Card/Ok") : Corner;
            const EventCounter ok(Get<Button>("Card/Ok")->OnClick);
            if (isCardsOwn) {
                card->HoldInputUntilSeen();
            } else {
                Await(UI().Pop());
            }
            RunFor(0.25f);
            const double downAt = Time::UnscaledNow();
            InputFeed::Press(at, 0, hasMoment ? std::optional(downAt) : std::nullopt);
            // The frame that reads it begins well after the hold would have ended.
            Tick(1, 0.4f);
            InputFeed::Release();
            Tick();
            EXPECT_EQ(ok.Count + ground.Count, hasMoment ? 0 : 1);
            ground.Count = 0;
            if (isCardsOwn) Await(UI().Pop());
            RunFor(UIWindow::LongestHoldSeconds);
        }
    }
}

// Every tap that a hold refuses lengthens it by its own length from that tap, so a finger that keeps on tapping does
// not get through on its third or fourth tap; but no hold outlasts its longest, however long the finger keeps on.
TEST_F(Dialogs, ARefusedTapLengthensItsHoldUpToTheLongest) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/><Button name="Ok" size="fill 150"/></Dialog>)");
    EventCounter ground(Get<Button>("Ground")->OnClick);
    for (const bool isCardsOwn : {false, true}) {
        SCOPED_TRACE(isCardsOwn ? "the card's own hold" : "the hold after the card");
        const auto card = Open("Card");
        const Vec2 at = isCardsOwn ? CenterOf("Card/Ok") : Corner;
        const EventCounter ok(Get<Button>("Card/Ok")->OnClick);
        if (isCardsOwn) {
            card->HoldInputUntilSeen();
        } else {
            Await(UI().Pop());
        }
        const double beganAt = Time::UnscaledNow();
        int refused = 0;
        while (Time::UnscaledNow() - beganAt < UIWindow::LongestHoldSeconds - 0.1) {
            Tap(at);
            if (ok.Count + ground.Count > 0) break;
            ++refused;
            RunFor(0.2f - 2 * FrameTime);
        }
        EXPECT_EQ(ok.Count + ground.Count, 0) << "taken after " << refused << " refused taps";
        RunFor(UIWindow::LongestHoldSeconds - static_cast<float>(Time::UnscaledNow() - beganAt));
        Tap(at);
        EXPECT_EQ(ok.Count + ground.Count, 1) << "the longest hold has ended";
        ground.Count = 0;
        if (isCardsOwn) Await(UI().Pop());
        RunFor(UIWindow::LongestHoldSeconds);
    }
}

// Only a finger coming down is a press that a hold turns away and lengthens for: keys, typing and the wheel during the
// hold leave it its own length.
TEST_F(Dialogs, KeysAndTheWheelDoNotLengthenAHold) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    Open("Card");
    Await(UI().Pop());
    const double goneAt = Time::UnscaledNow();
    while (Time::UnscaledNow() - goneAt < UIManager::UncoveredHoldSeconds - 0.05) {
        InputFeed::Wheel(Corner, 1);
        InputFeed::Type("a");
        InputFeed::Edit({TextEdit::Action::Backspace});
        Tick();
    }
    RunFor(UIManager::UncoveredHoldSeconds + 0.02f - static_cast<float>(Time::UnscaledNow() - goneAt));
    Tap(Corner);
    EXPECT_EQ(ground.Count, 1);
}

/// Decorate's workshop button: the press ends one mode and enters another.
Task<> EnterWorkshopFromDecorate() {
    co_await UIManager::Instance()->PopIfTop(WindowIds::TownEdit);
    co_await UIManager::Instance()->Push(WindowIds::ManagementMode, true, true);
}

// A mode that the press which ended another opened is the player's to tap as soon as it shows, as one entered from the
// main screen is; what the first mode's end uncovers holds, and so does a card that the game opens by itself meanwhile.
TEST_F(Dialogs, AModeThatThePressEndingAnotherOpensTakesATapAtOnce) {
    AddWindow(WindowIds::Main, R"(<UIWindow><Button name="Friends" anchor="stretch"/></UIWindow>)");
    AddWindow(WindowIds::TownEdit, R"(<UIWindow><Button name="Workshop" anchor="stretch"/></UIWindow>)");
    AddWindow(WindowIds::ManagementMode, R"(<UIWindow><Button name="Building" anchor="stretch"/></UIWindow>)");
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/><Button name="Go" size="fill 150"/></Dialog>)");
    Await(UI().Pop());
    Open(WindowIds::Main);
    const EventCounter friends(Get<Button>("Friends")->OnClick);

    Open(WindowIds::TownEdit);
    const Subscription workshop = Get<Button>("Workshop")->OnClick.Watch(&EnterWorkshopFromDecorate);
    Tap("Workshop");
    ASSERT_TRUE(RunUntil([] { return Top() == WindowIds::ManagementMode && !UI().IsNavigating(); }));
    ASSERT_TRUE(UI().IsHoldingInput()) << "the hold after Decorate's end still runs";
    const EventCounter building(Get<Button>("Building")->OnClick);
    Tap(Corner);
    EXPECT_EQ(std::pair(building.Count, friends.Count), std::pair(1, 0));

    Await(UI().Pop());
    Open(WindowIds::TownEdit);
    Await(UI().Pop());
    UI().Push("Card").Forget();
    ASSERT_TRUE(RunUntil([] { return Top() == "Card" && !UI().IsNavigating(); }));
    const EventCounter go(Get<Button>("Card/Go")->OnClick);
    Tap("Card/Go");
    EXPECT_EQ(go.Count + friends.Count, 0) << "a card that the game opened by itself";
    Settle();
    Tap("Card/Go");
    EXPECT_EQ(go.Count, 1);

    // A mode that the game opens by itself as a card goes, as the edit mode for a theme waiting to be placed.
    Await(UI().Pop());
    UI().Push(WindowIds::TownEdit, true, true).Forget();
    ASSERT_TRUE(RunUntil([] { return Top() == WindowIds::TownEdit && !UI().IsNavigating(); }));
    ASSERT_TRUE(UI().IsHoldingInput()) << "the hold after the card still runs";
    const EventCounter workshopTaps(Get<Button>("Workshop")->OnClick);
    Tap(Corner);
    EXPECT_EQ(workshopTaps.Count, 0) << "a mode that the game opened after a card";
    RunFor(0.5f);
    Tap(Corner);
    EXPECT_EQ(workshopTaps.Count, 1);
    ASSERT_TRUE(RunUntil([] { return Top() == WindowIds::ManagementMode && !UI().IsNavigating(); }));
}

// A card that opens by itself, as a loss or a result does, under a finger that was busy with what lay there before,
// takes no tap until it has been seen, and neither does what lies beneath it; one that the player's tap asked for takes
// the next tap at once.
TEST_F(Dialogs, ACardThatOpensByItselfTakesNoTapUntilItHasBeenSeen) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/><Button name="Go" size="fill 150"/></Dialog>)");
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    Open("Card");
    const Vec2 goAt = CenterOf("Card/Go");
    const EventCounter go(Get<Button>("Card/Go")->OnClick);
    UI().Pop().Forget();
    Settle();

    UI().Push("Card").Forget();
    for (const Seconds after : {0.f, 0.1f}) {
        SCOPED_TRACE(after);
        RunFor(after);
        Tap(goAt);
        Tap(Corner);
        EXPECT_EQ(go.Count + ground.Count, 0);
    }
    RunFor(UIWindow::SeenAfterSeconds);
    Tap(goAt);
    EXPECT_EQ(go.Count, 1) << "it has been seen";
    UI().Pop().Forget();
    Settle();

    const auto opens = Get<Button>("Ground")->OnClick.Watch([] { UI().Push("Card").Forget(); });
    Tap(Corner);
    Tick();
    Tap(goAt);
    EXPECT_EQ(go.Count, 2) << "asked for by a tap";
}

/// A card's button whose answer the game puts in the card's place, as naming a cat brings the welcome: the answer is
/// pushed first and the card tapped goes from under it.
Task<> AnswerInThePlaceOf(std::string tapped, bool animate) {
    co_await UIManager::Instance()->Push("Answer", animate);
    co_await UIManager::Instance()->RemoveWindow(tapped, false);
}

/// The same, the card tapped going only as some finger next lifts.
Task<> AnswerInThePlaceOfAtTheNextLift(std::string tapped) {
    co_await UIManager::Instance()->Push("Answer");
    const auto isLifted = [](const Touch& touch) { return touch.Phase == TouchPhase::Ended; };
    co_await WaitUntil([=] { return std::ranges::any_of(Input::Touches(), isLifted); });
    co_await UIManager::Instance()->RemoveWindow(tapped, false);
}

// A card that a tap on another card's button puts in that card's place stands under the rest of the player's burst: it
// waits to be seen as a card that opens by itself does, and so does what lies beneath it. One opened over the card
// tapped, which stays, is the player's own and takes the next tap at once, and so is a page that a book's tab swaps in
// with no show.
TEST_F(Dialogs, ACardPutInThePlaceOfTheCardTappedWaitsToBeSeen) {
    constexpr std::string_view Card =
        R"(<Dialog><UIWindow transition="Popup"/><Button name="Go" size="fill 150"/></Dialog>)";
    AddWindow("Card", Card);
    AddWindow("Answer", Card);
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    struct Case {
        const char* Name;
        bool Replaces;
        bool Animates;
        bool IsHeld;
    };
    for (const auto& [name, replaces, animates, isHeld] :
         {Case{"in its place", true, true, true}, Case{"over it", false, true, false},
          Case{"a page swapped in", true, false, false}}) {
        SCOPED_TRACE(name);
        Open("Card");
        const Vec2 goAt = CenterOf("Card/Go");
        const Subscription answers = Get<Button>("Card/Go")->OnClick.Watch(
            [=] { replaces ? AnswerInThePlaceOf("Card", animates).Forget() : UI().Push("Answer", animates).Forget(); });
        Tap(goAt);
        ASSERT_TRUE(RunUntil([] { return Top() == "Answer" && !UI().IsNavigating(); }));
        ASSERT_EQ(UI().IsWindowInStack("Card"), !replaces);
        const EventCounter answered(Get<Button>("Answer/Go")->OnClick);
        // The second and third taps of the rhythm, 0.15 and 0.3 s after the first.
        for (int tap = 0; tap < 2; ++tap) {
            RunFor(0.15f - 3 * FrameTime);
            Tap(goAt);
        }
        EXPECT_EQ(answered.Count, isHeld ? 0 : 2);
        EXPECT_EQ(ground.Count, 0);
        Settle();
        Tap(goAt);
        EXPECT_EQ(answered.Count, isHeld ? 1 : 3) << "it has been seen";
        Await(UI().RemoveWindow("Answer"));
        if (!replaces) Await(UI().RemoveWindow("Card"));
        Settle();
    }

    // The card tapped may also go in answer to a later tap, on the card over it, which stays the player's own.
    Open("Card");
    const Vec2 goAt = CenterOf("Card/Go");
    const Subscription opens = Get<Button>("Card/Go")->OnClick.Watch([] { UI().Push("Answer").Forget(); });
    Tap(goAt);
    ASSERT_TRUE(RunUntil([] { return Top() == "Answer" && !UI().IsNavigating(); }));
    const EventCounter answered(Get<Button>("Answer/Go")->OnClick);
    const Subscription closes = Get<Button>("Answer/Go")->OnClick.Watch([] { UI().RemoveWindow("Card").Forget(); });
    Tap(goAt);
    RunFor(0.1f);
    Tap(goAt);
    EXPECT_EQ(answered.Count, 2);
    Await(UI().RemoveWindow("Answer"));
    Settle();

    // The card tapped goes late, as a later tap of the burst lifts; that tap came down as the answer came up, so it
    // was not on the answer, and the answer still waits to be seen.
    Open("Card");
    const Subscription lateAnswers =
        Get<Button>("Card/Go")->OnClick.Watch([] { AnswerInThePlaceOfAtTheNextLift("Card").Forget(); });
    Press(goAt);
    InputFeed::Release(0);
    InputFeed::Press(Corner, 1);
    Tick();
    ASSERT_EQ(Top(), "Answer");
    Release(1);
    ASSERT_FALSE(UI().IsWindowInStack("Card"));
    Tap(goAt);
    EXPECT_EQ(answered.Count, 2) << "the burst's next tap";
    Settle();
    Tap(goAt);
    EXPECT_EQ(answered.Count, 3) << "it has been seen";
    Await(UI().RemoveWindow("Answer"));
    Settle();

    // On a busy machine the burst's next tap comes down in the first of two slow frames after the answer's, as it
    // shows, and lifts in the second, once its wait has run out; it was not on the answer and does not close it.
    Open("Card");
    const Subscription replaces =
        Get<Button>("Card/Go")->OnClick.Watch([] { AnswerInThePlaceOf("Card", true).Forget(); });
    Tap(goAt);
    ASSERT_EQ(Top(), "Answer");
    for (const bool isDown : {true, false}) {
        isDown ? InputFeed::Press(goAt) : InputFeed::Release();
        TheEngine().Tick(0.4f);
    }
    EXPECT_EQ(answered.Count, 3) << "a tap begun in a slow frame";
    Settle();
    Tap(goAt);
    EXPECT_EQ(answered.Count, 4) << "it has been seen";
}

TEST_F(Dialogs, AToastLiesOnFeltThatItsTextStandsOutAgainst) {
    Await(SystemMessageWindow::ShowMessageAsync("Locked", Color::FromHex(0x11131A)));
    EXPECT_EQ(Get<Image>("Banner")->Sprite(), Sprite::Load("UI/Felt/butter/Large"));
    Await(SystemMessageWindow::ShowMessageAsync("No ad"));
    EXPECT_EQ(Get<Image>("Banner")->Sprite(), Sprite::Load("UI/Felt/night/Large"));
}

TEST_F(Dialogs, AToastSurvivesTheQueuedRemovalOfTheLast) {
    Open(WindowIds::Confirm);
    Await(SystemMessageWindow::ShowMessageAsync("One"));
    UI().Pop().Forget();
    SystemMessageWindow::DismissAsync().Forget();
    SystemMessageWindow::ShowMessageAsync("Two").Forget();
    RunFor(1);
    EXPECT_EQ(TextOf("MessageText"), "Two");
}

TEST_F(Dialogs, TheBubblePointsAtItsSpotFromTheRoomierSide) {
    const auto tooltip = Open<TooltipBubbleWindow>(WindowIds::TooltipBubble);
    for (const Vec2 spot : {Vec2(120, 300), Vec2(900, 1700)}) {
        tooltip->SetContent("A message that is a good deal too long to fit on one line of any screen.", spot);
        const Rect bubble = BoundsOf("Bubble");
        EXPECT_NEAR(spot.y < Middle.y ? bubble.Min.y - spot.y : spot.y - bubble.Max.y, 24, 0.1f);
        EXPECT_NEAR(CenterOf("Tail").x, spot.x, 0.1f);
        EXPECT_TRUE(bubble.Min.x >= 0 && bubble.Max.x <= Canvas::ReferenceSize.x);
    }
    tooltip->SetContent("Low", {500, 30}, Vec2(0, 0.6f));
    EXPECT_NEAR(BoundsOf("Bubble").Min.y, 24, 0.1f);
}

TEST_F(Dialogs, TheBubblesButtonsAndBackgroundDoAsTheyWereTold) {
    const auto tooltip = Open<TooltipBubbleWindow>(WindowIds::TooltipBubble);
    tooltip->SetContent({{"Stay", _count, true}}, Middle);
    Tick();
    Tap(CenterOf("ButtonRoot"));
    tooltip->SetDismissPassThrough(true);
    TapBackground();
    EXPECT_EQ(Top(), WindowIds::TooltipBubble);

    tooltip->SetContent("Go", Middle);
    tooltip->SetDismissAsButton({"", _count});
    TapBackground();
    EXPECT_EQ(_runs, 2);
    EXPECT_EQ(Top(), "Home");
}

TEST_F(Dialogs, TheShortcutRunsOnItsButtonAndGoesAfterAPressElsewhere) {
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    Await(ShortCutButtonWindow::ShowAsync("Go", _count));
    Tick();
    Click("ShortcutButton");
    EXPECT_FALSE(UI().IsAnyPassThroughOverlayVisible());

    Await(ShortCutButtonWindow::ShowAsync("Go", _count));
    Tap(Corner);
    EXPECT_TRUE(UI().IsAnyPassThroughOverlayVisible());
    Tick();
    EXPECT_FALSE(UI().IsAnyPassThroughOverlayVisible());
    EXPECT_EQ(std::pair(_runs, ground.Count), std::pair(1, 1));
}

TEST_F(Dialogs, AGuideClosesOnlyOnceItsStepsAreIn) {
    AddWindow("TestGuide", R"(<Guide><GuideStep name="A"/><GuideStep name="B"/><GuideStep name="C"/></Guide>)");
    Open<GuideWindow>(WindowIds::Guide, "TestGuide")->SetClosedCallbackOnce(_count);
    Click("CloseButton");
    EXPECT_EQ(Top(), WindowIds::Guide);
    RunFor(0.5f);
    Click("CloseButton");
    EXPECT_EQ(_runs, 1);
    EXPECT_EQ(Top(), "Home");
}

TEST_F(Dialogs, TheAdTutorialShowsOnceAndStartsTheAdOnce) {
    ASSERT_TRUE(AdTutorialWindow::TryShowBeforeRewardedAd(_count));
    Settle();
    EXPECT_EQ(_runs, 0);
    Tap("ContinueButton");
    Click("ContinueButton");
    EXPECT_FALSE(AdTutorialWindow::TryShowBeforeRewardedAd(_count));
    EXPECT_EQ(_runs, 1);
}

// It is shown once per installation, so only its one button puts it away: the back key, which the game offers to no
// card, neither closes it nor starts the ad.
TEST_F(Dialogs, TheBackKeyLeavesTheAdTutorialUp) {
    ASSERT_TRUE(AdTutorialWindow::TryShowBeforeRewardedAd(_count));
    Settle();
    for (int press = 0; press < 2; ++press) {
        InputFeed::Back();
        Tick();
    }
    Settle();
    EXPECT_EQ(Top(), WindowIds::AdTutorial);
    EXPECT_EQ(_runs, 0);
    Click("ContinueButton");
    Settle();
    EXPECT_EQ(Top(), "Home");
    EXPECT_EQ(_runs, 1);
}

TEST_F(Dialogs, AnAdButtonShowsTicketsOnlyWhereTheyCount) {
    const auto marks = R"(<Label name="AdCouponContent"/><Object name="NotReadyContainer"/>)";
    Show(fmt::format(R"(<AdReadyButton name="Reward" adCouponCountText="AdCouponContent">{0}</AdReadyButton>
                        <AdReadyButton name="Break" adType="Interstitial">{0}</AdReadyButton>)",
                     marks));
    EXPECT_FALSE(Named("Reward/AdCouponContent")->IsActive());
    Save().Currency().SetAdSkipTicket(2);
    EXPECT_EQ(TextOf("Reward/AdCouponContent"), "x2");
    EXPECT_FALSE(Named("Reward/NotReadyContainer")->IsActive());
    EXPECT_FALSE(Named("Break/AdCouponContent")->IsActive());
}

TEST_F(Dialogs, TheIntroBarCatchesUpAndNeverFallsBack) {
    const auto intro = Open<IntroLoadingWindow>(WindowIds::IntroLoading);
    BootProgressTracker::SetStepCount(4);
    BootProgressTracker::ReportStepCompleted();
    Await(intro->WaitForProgressFilledAsync(0.5f));
    BootProgressTracker::Reset();
    Tick();
    EXPECT_EQ(TextOf("ProgressText"), "25%");
    BootProgressTracker::Complete();
    RunFor(0.3f);
    EXPECT_FALSE(intro->IsProgressFilled());
    RunFor(0.1f);
    EXPECT_TRUE(intro->IsProgressFilled());
}

TEST_F(Dialogs, TheCurtainClosesBeforeItsMessageShowsAndThenOffersATip) {
    const auto loading = Await(UI().Push<LoadingWindow>(WindowIds::Loading));
    loading->SetMessage("Off we go");
    RunFor(0.15f);
    EXPECT_LT(BoundsOf("CurtainLeft").Max.x, Middle.x);
    EXPECT_EQ(Get<Label>("Txt - Ment")->Alpha(), 0);
    RunFor(0.5f);
    EXPECT_TRUE(IsAt("CurtainRight", {540, 0}, {540, 1920}));
    EXPECT_EQ(Get<Label>("Txt - Ment")->Alpha(), 1);

    for (int pose = 0; pose < 4; ++pose) {
        EXPECT_TRUE(SkeletonData::Load("Cats/Cat")->FindAnimation(fmt::format("behavior@sit_{}_loop", pose)));
    }

    Await(UI().RemoveWindow(WindowIds::Loading));
    Open(WindowIds::Loading);
    EXPECT_GT(TextOf("Txt - Ment").size(), std::string("Off we go").size());
}

}  // namespace
}  // namespace qm
