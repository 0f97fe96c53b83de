/*
 * Taps a library tile on both sides of its feature gate. The fixture supplies an unlock table
 * whose one row asks for level 20 and leaves Main on top, so the top window tells whether a tap
 * opened the codex.
 */
#include <gtest/gtest.h>

#include "logic/reddot/RedDotWiring.h"
#include "support/WindowTest.h"
#include "town/facilities/FacilityBehaviors.h"
#include "town/objects/TileObjectBehaviorController.h"

namespace qm {
namespace {

class FacilityTap : public WindowTest {
protected:
    FacilityTap()
        : WindowTest(
              {{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nCodexBook,LevelReached,20\n"}}) {
        AddWindow(WindowIds::CodexBook);
        Open(WindowIds::Main);
        RedDotWiring::Start(Save());
    }
};

TEST_F(FacilityTap, TheLibraryOpensTheCodexOnlyOnceItsFeatureIsOpen) {
    const auto art = Make(R"(
        <Object name="4001">
          <TileObject4001CodexBookBehavior/>
          <Object name="UnlockedStateVisual"/>
          <Object name="LockedStateVisual"/>
        </Object>)");
    const auto controller = art->AddComponent<TileObjectBehaviorController>();
    controller->Initialize(4001, {0, 0, 0});
    Settle();

    // A locked tile still reports the tap as raised; the refusal shows only in Main staying on
    // top.
    EXPECT_TRUE(controller->RaiseTapped());
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_FALSE(art->Find("UnlockedStateVisual")->IsActiveSelf());
    EXPECT_FALSE(controller->IsCatInteractionAllowed());

    // Level 20 meets the row exactly, and with no Settle before the next check the visuals must
    // switch within this call.
    Save().SetLevel(20);
    EXPECT_TRUE(art->Find("UnlockedStateVisual")->IsActiveSelf());
    controller->RaiseTapped();
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CodexBook);
}

}  // namespace
}  // namespace qm
