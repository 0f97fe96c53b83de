#include "app/boot/BootProgressTracker.h"
#include "app/save/SaveNotices.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PressRule.h"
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
    TapNow(CenterOf("MessageText"));
    EXPECT_EQ(ground.Count, 1);
    RunFor(2.45f);
    EXPECT_LT(toast->WindowGroup()->Alpha(), 1);

    Await(SystemMessageWindow::ShowMessageAsync("Two"));
    RunFor(1.9f);
    EXPECT_EQ(toast->WindowGroup()->Alpha(), 1);
    RunFor(0.5f);
    EXPECT_FALSE(toast->IsVisible());
}

// A notice about a card goes at once when the card is covered, closed or its part of it hidden; one about the game
// as a whole stays over whatever comes up.
TEST_F(Dialogs, AToastAboutACardGoesWithItAndOneAboutTheGameStays) {
    AddWindow("Card", R"(<Dialog><UIWindow/><Button name="Go" size="fill 150"/></Dialog>)");
    AddWindow("Other", R"(<Dialog><UIWindow/></Dialog>)");
    Open("Card");
    const auto shows = [] {
        const auto toast = UI().GetWindow(WindowIds::SystemMessage);
        return toast && toast->IsVisible();
    };
    const struct {
        const char* Name;
        std::function<void()> Away;
        bool Stays;
    } cases[] = {
        {"covered", [&] { Open("Other"); }, false},
        {"closed", [&] { Await(UI().Pop()); }, false},
        {"its button hidden", [&] { Named("Card/Go")->SetActive(false); }, false},
        {"left in sight", [] {}, true},
    };
    for (const auto& how : cases) {
        SCOPED_TRACE(how.Name);
        Await(SystemMessageWindow::ShowMessageAsync("About the card", Colors::White, 2, true, {}, *Named("Card/Go")));
        Tick();
        ASSERT_TRUE(shows());
        how.Away();
        Tick(2);
        EXPECT_EQ(shows(), how.Stays);
        Await(SystemMessageWindow::DismissAsync());
        if (Top() == "Other") Await(UI().Pop());
        if (Top() != "Card") Open("Card");
        Named("Card/Go")->SetActive(true);
        Settle();
    }

    Await(SystemMessageWindow::ShowMessageAsync("About the game"));
    Open("Other");
    Tick(2);
    EXPECT_TRUE(shows());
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

// The toast takes no tap at any moment of its life, as it fades in or out; only the card that raised it, as it goes,
// keeps a tap from the window beneath.
TEST_F(Dialogs, EveryTapDuringAToastReachesTheButtonUnderIt) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    const EventCounter ground(Get<Button>("Ground")->OnClick);
    const struct {
        const char* Moment;
        bool FromACard;
        Seconds After;
        bool Clicks;
    } moments[] = {{"fading in", false, 0.1f, true},
                   {"shown", false, 1.2f, true},
                   {"fading out", false, 2.45f, true},
                   {"card going", true, 0.05f, false},
                   {"card gone", true, 0.75f, true}};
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
        TapNow(Corner);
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
        TapNow(closeAt);
        TapNow(goAt);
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
    TapNow(Corner);
    EXPECT_EQ(std::pair(ground.Count, dismissed.Count), std::pair(1, 0));
    Settle();
    Tap(Corner);
    EXPECT_EQ(ground.Count, 2) << "the card has gone";
}

/// The town's screen with its Play where a result card's Continue stands, and Friends across the screen.
class PressesThroughWindows : public Dialogs {
protected:
    bool OpenTheTown() {
        AddWindow(WindowIds::Main, R"(<UIWindow>
            <Button name="Play" size="400 200"/><Button name="Friends" size="400 200" at="0 -600"/></UIWindow>)");
        AddWindow("Result", R"(<UIWindow transition="Fade"><Button name="Continue" size="500 250"/></UIWindow>)");
        Await(UI().Pop());
        Open(WindowIds::Main);
        return true;
    }

    /// Taps at that pace from now, each press read in the frame after it came down, until `seconds` have passed.
    void TapEvery(Seconds pace, Seconds seconds, Vec2 at) {
        const double from = Time::UnscaledNow();
        for (double moment = from; moment < from + seconds; moment += pace) {
            while (Time::UnscaledNow() < moment) Tick();
            TapNow(at, moment);
        }
    }

    const bool _isTownOpen = OpenTheTown();
    const EventCounter _play{Get<Button>("Play")->OnClick};
    const EventCounter _friends{Get<Button>("Friends")->OnClick};
};

// A result card's Continue, tapped by a finger that keeps on, closes the card; the taps that follow land where the
// town's Play came and start nothing, whatever the pace, until the finger pauses or aims; a single tap after a pause
// acts, and a tap across the screen acts once its target has stood a quarter second.
TEST_F(PressesThroughWindows, AResultCardsTapBurstNeverReachesTheTownsPlay) {
    for (const Seconds pace : {0.15f, 0.2f, 0.3f, 0.4f, 0.45f}) {
        SCOPED_TRACE(fmt::format("taps every {} s", pace));
        Open("Result");
        const Subscription closes =
            Get<Button>("Continue")->OnClick.Watch([] { return UIManager::Instance()->PopIfTop("Result"); });
        TapEvery(pace, 1.2f, CenterOf("Result/Continue"));
        EXPECT_FALSE(UI().IsWindowInStack("Result"));
        EXPECT_EQ(_play.Count, 0);
        RunFor(PressRule::AimSeconds);
    }

    Open("Result");
    const Subscription closes =
        Get<Button>("Continue")->OnClick.Watch([] { return UIManager::Instance()->PopIfTop("Result"); });
    TapNow(CenterOf("Result/Continue"));
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    TapNow(CenterOf("Friends"));
    EXPECT_EQ(_friends.Count, 1) << "aimed across the screen once it stood";
    RunFor(PressRule::RunGapSeconds);
    TapNow(CenterOf("Play"));
    EXPECT_EQ(_play.Count, 1) << "a single tap after a pause";
}

// A window that the player's tap asked for takes none of that tap's run, not while it is on its way nor once it is
// up, though its button stands where they tapped; a pause, and it takes the next.
TEST_F(PressesThroughWindows, TheWindowAskedForTakesNothingOfTheRunThatAskedForIt) {
    AddWindow("Shop", R"(<UIWindow transition="Fade"><Button name="Buy" size="400 200"/></UIWindow>)");
    const Subscription opens = Get<Button>("Play")->OnClick.Watch([] { UIManager::Instance()->Push("Shop").Forget(); });
    TapNow(CenterOf("Play"));
    ASSERT_TRUE(RunUntil([] { return UI().GetTopWindowId() == "Shop"; }, 1));
    const EventCounter bought(Get<Button>("Shop/Buy")->OnClick);
    TapEvery(0.15f, 0.9f, CenterOf("Shop/Buy"));
    EXPECT_EQ(bought.Count, 0);
    EXPECT_EQ(_play.Count, 1);
    RunFor(PressRule::RunGapSeconds);
    TapNow(CenterOf("Shop/Buy"));
    EXPECT_EQ(bought.Count, 1) << "the finger paused";
}

// A press is judged on what the screen showed at its moment: a card that came up after the finger was down, read by a
// late frame, takes nothing from it, and neither does what lies beneath; a press that the window layer gives no moment
// counts from the frame that reads it.
TEST_F(PressesThroughWindows, AWindowThatCameUpAfterAPressTakesNothingFromIt) {
    AddWindow("Card", R"(<UIWindow><Button name="Ok" anchor="stretch"/></UIWindow>)");
    for (const bool hasMoment : {true, false}) {
        SCOPED_TRACE(hasMoment ? "with its moment" : "without one");
        const double downAt = Time::UnscaledNow();
        InputFeed::Press(CenterOf("Play"), 0, hasMoment ? std::optional(downAt) : std::nullopt);
        UI().Push("Card").Forget();
        // The frame that reads the press comes long after, and the card has come in it.
        Tick(1, 0.5f);
        const EventCounter ok(Get<Button>("Card/Ok")->OnClick);
        InputFeed::Release();
        Tick();
        EXPECT_EQ(ok.Count + _play.Count, 0);
        Await(UI().Pop());
        Settle();
    }
}

// A card that the game opens by itself takes no tap until it has stood a quarter second, and the window beneath none
// either; after that a single tap acts at once.
TEST_F(PressesThroughWindows, ACardThatOpensByItselfTakesNoTapUntilItHasStood) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/><Button name="Go" size="fill 150"/></Dialog>)");
    UI().Push("Card").Forget();
    Tick();
    const Vec2 goAt = CenterOf("Card/Go");
    const EventCounter go(Get<Button>("Card/Go")->OnClick);
    const double came = PressRule::StandSince(UI().GetWindow("Card")->Object());
    RunFor(0.1f);
    TapNow(goAt);
    TapNow(CenterOf("Play"));
    EXPECT_EQ(go.Count + _play.Count, 0);
    RunFor(static_cast<float>(came + PressRule::StandSeconds - Time::UnscaledNow()) + FrameTime);
    EXPECT_TRUE(PressRule::WouldTakeAt(goAt));
    TapNow(goAt);
    EXPECT_EQ(go.Count, 1) << "it has stood";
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
