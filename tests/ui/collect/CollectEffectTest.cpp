/*
 * Plays reward icons that fly from a point to a counter, and checks how many show, when their
 * callbacks run and which counter reacts. The fixture creates the effect manager, and tests open
 * small windows whose counters may hold a collect target. Icons are counted as active children of
 * one shared root, where landed icons stay inactive for reuse until a restart clears them.
 */
#include <algorithm>

#include "support/WindowTest.h"
#include "ui/collect/CollectEffectManager.h"

namespace qm {
namespace {

using enum GameItemType;

class CollectEffectTest : public WindowTest {
protected:
    CollectEffectTest() { Make("<CollectEffectManager/>"); }

    static CollectEffectManager& Effects() { return *CollectEffectManager::Instance(); }
    static auto IconsShown() {
        return std::ranges::count_if(Named("CollectEffectRoot")->ChildList(), &SceneObject::IsActive);
    }
    // The window's name also names its image: "Hud" holds "HudCounter", the path that IsPunched is
    // given.
    void OpenCounter(const std::string& name, std::string_view target) {
        AddWindow(name,
                  fmt::format(R"(<UIWindow><Image name="{}Counter" size="100" at="300 700">{}</Image></UIWindow>)",
                              name, target));
        Open(name);
    }
    static bool IsPunched(std::string_view path) { return Named(path)->LocalScale() != Vec3(1); }
};

TEST_F(CollectEffectTest, TheNumberOfIconsIsLimited) {
    OpenCounter("Hud", "<CollectEffectTarget/>");
    // A limit of 0 leaves the item's own cap: 1000 coins show 20 icons, 25 gems show 10. An
    // override can lower the cap (5) but not raise it (50 still gives 20). No coins show nothing,
    // yet no gems still show one icon.
    const struct {
        GameItem Reward;
        int Limit, Icons;
    } cases[] = {{{Coin, 0}, 0, 0},      {{Coin, 3}, 0, 3},  {{Coin, 1000}, 0, 20}, {{Coin, 1000}, 5, 5},
                 {{Coin, 1000}, 50, 20}, {{Gem, 25}, 0, 10}, {{Gem, 0}, 0, 1},      {{CatBusPass, 7}, 0, 1}};
    for (const auto& each : cases) {
        Effects().PlayCollectEffect(each.Reward, Middle, {.MaxSpawnCountOverride = each.Limit});
        EXPECT_EQ(IconsShown(), each.Icons) << EnumName(each.Reward.Type) << each.Reward.Amount;
        // Long enough for all icons to land, so each case starts with none showing.
        RunFor(3);
        EXPECT_EQ(IconsShown(), 0);
    }
    // The cases show 60 icons in total, but never more than 20 at once.
    EXPECT_EQ(Named("CollectEffectRoot")->ChildCount(), 20) << "icons are reused";
}

TEST_F(CollectEffectTest, TheFirstLandingIsReportedOnceAndPunchesTheTopmostCounter) {
    OpenCounter("Hud", "<CollectEffectTarget/>");
    OpenCounter("Shop", "<CollectEffectTarget/>");
    int arrivals = 0;
    Effects().PlayCollectEffect({Coin, 20}, Middle, {.OnArrived = [&] { ++arrivals; }});
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 3));
    // Most of the twenty are still flying when the arrival is reported, so the callback marks the
    // first landing, not the last.
    EXPECT_GT(IconsShown(), 10);
    EXPECT_TRUE(RunUntil([] { return IsPunched("ShopCounter"); }, 1));
    EXPECT_FALSE(IsPunched("HudCounter"));
    RunFor(3);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(IsPunched("ShopCounter"));
}

// The index must match as well as the type, and closing the window withdraws its target.
TEST_F(CollectEffectTest, ATargetTakesOnlyItsItemAndOnlyWhileItShows) {
    OpenCounter("Event", R"(<CollectEffectTarget rewardType="LiveOpsToken" rewardIndex="3"/>)");
    EXPECT_TRUE(Effects().HasCollectTarget(LiveOpsToken, 3));
    EXPECT_FALSE(Effects().HasCollectTarget(LiveOpsToken, 4));
    Await(UI().Pop());
    EXPECT_FALSE(Effects().HasCollectTarget(LiveOpsToken, 3));
}

// No counter is open here, so the callback must not depend on finding a target.
TEST_F(CollectEffectTest, ASingleIconWithNowhereToGoStillCompletes) {
    bool isDone = false;
    Effects().PlaySingleCollectEffect(Feed, Middle, true, [&] { isDone = true; });
    RunFor(0.2f);
    EXPECT_TRUE(isDone);
}

TEST_F(CollectEffectTest, ARestartEndsFlightsWithoutTheirCallbacks) {
    OpenCounter("Hud", "<CollectEffectTarget/>");
    Effects().PlayCollectEffect({Coin, 5}, Middle, {.OnArrived = [] { ADD_FAILURE(); }});
    Tick(5);
    // Comes five frames into the flight. The coin target is forgotten too, although its window was
    // not closed.
    Effects().ResetForRestart();
    RunFor(3);
    EXPECT_EQ(Named("CollectEffectRoot")->ChildCount(), 0);
    EXPECT_FALSE(Effects().HasCollectTarget(Coin));
}

}  // namespace
}  // namespace qm
