/*
 * Checks a peddler's wagon before and after its region opens. The fixture builds the tile under an
 * unlock row that asks for region 2 and leaves it locked, so a test that wants it open calls
 * OpenTheRoad before Tap.
 */
#include <gtest/gtest.h>

#include "framework/core/SceneServices.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "support/TestSupport.h"
#include "support/WindowTest.h"
#include "town/facilities/PeddlerWagonBehavior.h"
#include "town/objects/TileObjectBehaviorController.h"

namespace qm {
namespace {

class PeddlerWagon : public WindowTest {
protected:
    PeddlerWagon()
        : WindowTest(
              {{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nPeddler,RegionUnlocked,2\n"}}) {
        AddWindow(WindowIds::PeddlerResellMode);
        Open(WindowIds::Main);
        _art = Make(R"(
            <Object name="4008" position="3 4">
              <TileObject4008PeddlerBehavior/>
              <Object name="UnlockedStateVisual"/>
              <Object name="LockedStateVisual"/>
            </Object>)");
        _controller = _art->AddComponent<TileObjectBehaviorController>();
        _controller->Initialize(4008, {0, 0, 0});
        Settle();
    }

    void OpenTheRoad() {
        // Region 2 in this list is what meets the row's condition.
        Save().Town().SetUnlockedRegionIndices({0, 1, 2});
        Save().MarkDirty();
        Settle();
    }
    void Tap() {
        _controller->RaiseTapped();
        Settle();
    }

    Handle<SceneObject> _art;
    Handle<TileObjectBehaviorController> _controller;
};

TEST_F(PeddlerWagon, StaysShutUntilHisRegionOpensAndStillShowsWhereHeWillStand) {
    EXPECT_FALSE(_art->Find("UnlockedStateVisual")->IsActiveSelf());
    EXPECT_FALSE(_controller->IsCatInteractionAllowed());
    Tap();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    // Exactly one line is expected for the one tap, matched by its text, so rewording the log
    // message fails this test.
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "잠김 상태에서 입력이 들어왔습니다. Source=TileTap, State=Locked"), 1);
    const auto wagon = SceneServices::TryGet<IPeddlerWagonFocus>();
    ASSERT_TRUE(wagon);
    // The 3 and 4 come from the art's own position, not from the zeros given to Initialize, and
    // are readable while the wagon is still locked.
    EXPECT_EQ(wagon->TryGetWagonWorldPosition(), Vec3(3, 4, 0));

    // No Settle follows, so the focus service must be gone as soon as the art is inactive.
    _art->SetActive(false);
    EXPECT_FALSE(SceneServices::TryGet<IPeddlerWagonFocus>()) << "only while he is there";
}

TEST_F(PeddlerWagon, OnceHisRegionOpensATapOpensHisTrade) {
    OpenTheRoad();
    EXPECT_TRUE(_art->Find("UnlockedStateVisual")->IsActiveSelf());
    EXPECT_FALSE(_art->Find("LockedStateVisual")->IsActiveSelf());
    // The resell window is expected with the buy tutorial already done, so this must succeed
    // before the tap.
    ASSERT_TRUE(GameLogic::TutorialProgress().TryCompletePeddlerBuyTutorial());
    Tap();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::PeddlerResellMode);
}

}  // namespace
}  // namespace qm
