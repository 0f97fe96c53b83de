#include <gtest/gtest.h>

#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "support/WindowTest.h"
#include "town/poop/ICatPoopQuery.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/windows/care/CatPoopGuidePresenter.h"

namespace qm {
namespace {

/// The town's poop, as far as the presenter hears of it.
class SweptPoop final : public Component, public ICatPoopQuery {
public:
    bool IsCatDisgusted(const std::string&) const override { return false; }
    // Raises the event directly with the count left afterwards; 0 stands for the last poop.
    void Sweep(int remaining) { OnPoopRemoved.Raise(CatPoopRemovedInfo{.RemainingPoopCount = remaining}); }

private:
    // Registration follows the enabled state, so the service can be found just as long as the
    // component is switched on.
    void OnEnable() override { SceneServices::Register<ICatPoopQuery>(this); }
    void OnDisable() override { SceneServices::Unregister<ICatPoopQuery>(this); }
};

class CatPoopGuidePresenterTest : public WindowTest {
protected:
    // The presenter starts with no poop service registered, so each test decides when the town's
    // poop arrives.
    CatPoopGuidePresenterTest() {
        Open(WindowIds::Main);
        _presenter = SceneObject::Create("CatPoopGuide")->AddComponent<CatPoopGuidePresenter>();
        Tick();
    }

    // The tick gives the new service time to register and the presenter time to notice it; a sweep
    // raised earlier could go unheard.
    Handle<SweptPoop> ArrivePoop() {
        const auto poop = SceneObject::Create("CatPoop")->AddComponent<SweptPoop>();
        Tick();
        return poop;
    }
    static bool IsShown(std::string_view id) {
        const auto window = UI().GetWindowInStack(id);
        return window && window->IsVisible();
    }
    static bool SaysAllClear() {
        const auto message = UI().GetWindow(WindowIds::SystemMessage);
        return message && message->IsVisible();
    }

    Handle<CatPoopGuidePresenter> _presenter;
};

TEST_F(CatPoopGuidePresenterTest, TheFirstSweepOpensTheGuideAndLaterLastOnesSayAllClear) {
    EXPECT_FALSE(_presenter->IsSubscribed()) << "the town has no poop yet";
    const auto poop = ArrivePoop();
    EXPECT_TRUE(_presenter->IsSubscribed());

    poop->Sweep(0);
    Settle();
    EXPECT_TRUE(IsShown(WindowIds::Guide));
    EXPECT_TRUE(FirstEntryGuide::HasConsumed(CatPoopGuidePresenter::GuideShownKey));
    EXPECT_FALSE(SaysAllClear()) << "the guide speaks instead";
    // Forget drops the pending close without waiting; the Settle after it lets the guide leave
    // before the next sweep is judged.
    UI().Pop().Forget();
    Settle();

    // Two are left and the guide's flag is spent, so neither window has a reason to appear.
    poop->Sweep(2);
    Settle();
    EXPECT_FALSE(IsShown(WindowIds::Guide));
    EXPECT_FALSE(SaysAllClear());
    poop->Sweep(0);
    Settle();
    EXPECT_FALSE(IsShown(WindowIds::Guide));
    EXPECT_TRUE(SaysAllClear());
}

TEST_F(CatPoopGuidePresenterTest, TheTutorialsSweepsLeaveTheGuideForLater) {
    // With no tutorial completed the first-launch tutorial counts as active; the assert below
    // makes sure the test really starts from there.
    Save().Progress().SetCompletedTutorialIndices({});
    ASSERT_TRUE(GameLogic::TutorialProgress().IsFirstLaunchTutorialActive());
    const auto poop = ArrivePoop();
    poop->Sweep(0);
    Settle();
    EXPECT_FALSE(IsShown(WindowIds::Guide));
    // The flag must stay unspent, or the sweep after the tutorial could no longer open the guide.
    EXPECT_FALSE(FirstEntryGuide::HasConsumed(CatPoopGuidePresenter::GuideShownKey));

    Save().Progress().TryMarkTutorialCompleted(1);
    poop->Sweep(0);
    Settle();
    EXPECT_TRUE(IsShown(WindowIds::Guide));
}

TEST_F(CatPoopGuidePresenterTest, ItListensAgainAfterBeingSwitchedOff) {
    const auto poop = ArrivePoop();
    _presenter->SetEnabled(false);
    EXPECT_FALSE(_presenter->IsSubscribed());
    // Counting on the event itself catches a leftover handler: it must go to 0 and come back to
    // exactly 1, as 2 would mean every sweep is handled twice.
    EXPECT_EQ(poop->OnPoopRemoved.SubscriberCount(), 0u);
    _presenter->SetEnabled(true);
    Tick();
    EXPECT_EQ(poop->OnPoopRemoved.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace qm
