#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIRect.h"
#include "engine/text/WorldLabel.h"
#include "engine/tilemap/Tilemap.h"
#include "support/EngineTest.h"
#include "town/worldui/HudCover.h"

namespace qm {
namespace {

using HudCoverTest = EngineTest;

TEST_F(HudCoverTest, ASignpostFadesWhileTheCountersLieOverItAndComesBackAfter) {
    Make(R"(<Camera main="true" position="0 0 -10" orthographicSize="5"/>)");
    const auto sign = Make(R"(
        <Tilemap name="Sign"><FadesUnderHud/><WorldLabel name="RegionName" text="Market Lane" box="140 36"/></Tilemap>)");
    const auto label = sign->GetComponentInChildren<WorldLabel>();
    const auto post = sign->GetComponent<Tilemap>();

    const Rect elsewhere{{0, 0}, {10, 10}};
    HudCover::Set(std::span(&elsewhere, 1));
    RunFor(0.5f);
    EXPECT_EQ(label->Color().A, 1);

    const Rect everywhere{{-1e4f, -1e4f}, {1e4f, 1e4f}};
    HudCover::Set(std::span(&everywhere, 1));
    RunFor(0.05f);
    EXPECT_GT(label->Color().A, 0.15f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(label->Color().A, 0.15f);
    EXPECT_FLOAT_EQ(post->Color().A, 0.15f);

    HudCover::Clear();
    RunFor(0.5f);
    EXPECT_EQ(label->Color().A, 1);
}

TEST_F(HudCoverTest, ANameFadesByItsWordsAloneNotByItsWiderBox) {
    Make(R"(<Camera main="true" position="0 0 -10" orthographicSize="5"/>)");
    const auto name = Make(R"(
        <Canvas><Object name="Name" size="0"><FadesUnderHud/><Label name="NameText" text="Well" size="420 56"/></Object>
        </Canvas>)")
                          ->Find("Name");
    const auto group = name->GetComponent<CanvasGroup>();
    RunFor(0.1f);
    const Rect box = UIRect::Of(*name->Find("NameText"))->ScreenBounds();
    // A button over the box's empty end, well beside the short word at its middle.
    const Rect beside{{box.Min.x, box.Min.y}, {box.Min.x + 40, box.Max.y}};
    HudCover::Set(std::span(&beside, 1));
    RunFor(0.5f);
    EXPECT_EQ(group->Alpha(), 1);
    const Rect over = Rect::FromCenter(box.Center(), {4, 4});
    HudCover::Set(std::span(&over, 1));
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.15f);
    EXPECT_FALSE(group->IsInteractable());
    HudCover::Clear();
}

TEST_F(HudCoverTest, ASignpostThatTheScreensSideCutsFadesWhereItIsMadeTo) {
    Make(R"(<Camera main="true" position="0 0 -10" orthographicSize="5"/>)");
    // The view reaches 2.8 to either side at 9:16: the second and third stand on its right edge.
    const auto sign = [&](std::string_view x, std::string_view fades) {
        return Make(fmt::format(R"(<Tilemap position="{} 0"><FadesUnderHud fadesAtScreenEdge="{}"/>
                                     <WorldLabel text="Marktgasse" box="140 36"/></Tilemap>)",
                                x, fades))
            ->GetComponentInChildren<WorldLabel>();
    };
    const auto inView = sign("0", "true"), atTheEdge = sign("2.8", "true"), keptWhole = sign("2.8", "false");
    RunFor(0.5f);
    EXPECT_EQ(inView->Color().A, 1);
    EXPECT_FLOAT_EQ(atTheEdge->Color().A, 0.15f);
    EXPECT_EQ(keptWhole->Color().A, 1);
}

TEST_F(HudCoverTest, EachScreenOverTheTownSpeaksForItsOwnButtonsOnly) {
    const int mainScreen = 0, catFocus = 0;
    const Rect top{{0, 900}, {100, 960}}, bottom{{0, 0}, {100, 60}};
    HudCover::Set(std::span(&top, 1), &mainScreen);
    HudCover::Set(std::span(&bottom, 1), &catFocus);
    EXPECT_TRUE(HudCover::Overlaps(Rect::FromCenter({50, 930}, {4, 4})));
    EXPECT_TRUE(HudCover::Overlaps(Rect::FromCenter({50, 30}, {4, 4})));
    // The hidden main screen clears its own, whichever of the two speaks first in a frame.
    HudCover::Clear(&mainScreen);
    EXPECT_FALSE(HudCover::Overlaps(Rect::FromCenter({50, 930}, {4, 4})));
    EXPECT_TRUE(HudCover::Overlaps(Rect::FromCenter({50, 30}, {4, 4})));
    HudCover::Clear(&catFocus);
    EXPECT_FALSE(HudCover::Overlaps(Rect::FromCenter({50, 30}, {4, 4})));
}

}  // namespace
}  // namespace qm
