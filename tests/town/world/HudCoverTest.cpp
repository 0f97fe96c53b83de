#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/text/WorldLabel.h"
#include "engine/tilemap/Tilemap.h"
#include "support/EngineTest.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/ZoomSizeLimit.h"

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

/// A signpost keeps the size on the screen that it has in the town's first view however close the camera comes, and
/// grows smaller with the rest of the town as it goes further out.
TEST_F(HudCoverTest, ASignpostGrowsNoLargerThanInTheFirstViewAsTheCameraComesCloser) {
    const auto camera =
        Make(R"(<Camera main="true" position="0 0 -10" orthographicSize="6.5"/>)")->GetComponent<Camera>();
    const auto sign = Make(R"(<Tilemap scale="1.2"><ZoomSizeLimit closestOrthoSize="6.5"/></Tilemap>)");
    for (const auto& [orthoSize, scale] : {std::pair(6.5f, 1.2f), std::pair(3.25f, 0.6f), std::pair(11.f, 1.2f)}) {
        camera->SetOrthographicSize(orthoSize);
        RunFor(0.05f);
        EXPECT_FLOAT_EQ(sign->LocalScale().x, scale) << orthoSize;
        EXPECT_FLOAT_EQ(sign->LocalScale().y, scale) << orthoSize;
    }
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

TEST_F(HudCoverTest, ASignpostThatTheScreensSideOrAButtonCutsLosesItsWordsWhereItIsWriting) {
    Make(R"(<Camera main="true" position="0 0 -10" orthographicSize="5"/>)");
    // The view reaches 2.8 to either side at 9:16: the second and third stand on its right edge.
    const auto sign = [&](std::string_view x, std::string_view keepsClear) {
        return Make(fmt::format(R"(<Tilemap position="{} 0"><FadesUnderHud isWriting="{}"/>
                                     <WorldLabel text="Marktgasse" box="140 36"/></Tilemap>)",
                                x, keepsClear));
    };
    const auto inView = sign("0", "true"), atTheEdge = sign("2.8", "true"), keptWhole = sign("2.8", "false");
    RunFor(0.5f);
    EXPECT_EQ(inView->GetComponentInChildren<WorldLabel>()->Color().A, 1);
    // Its words are gone, and its board, which cannot leave its block, with them: no empty box stands at the edge.
    EXPECT_EQ(atTheEdge->GetComponentInChildren<WorldLabel>()->Color().A, 0);
    EXPECT_EQ(atTheEdge->GetComponent<Tilemap>()->Color().A, 0);
    EXPECT_EQ(keptWhole->GetComponentInChildren<WorldLabel>()->Color().A, 1);

    // A button over one end of the words leaves the other end as unreadable as the screen's edge does.
    const Rect words = inView->GetComponent<FadesUnderHud>()->ScreenBounds();
    const Rect overItsEnd{words.Min, {words.Min.x + 10, words.Max.y}};
    HudCover::Set(std::span(&overItsEnd, 1));
    RunFor(0.5f);
    EXPECT_EQ(inView->GetComponentInChildren<WorldLabel>()->Color().A, 0);
    EXPECT_FLOAT_EQ(inView->GetComponent<Tilemap>()->Color().A, 0.15f);
    HudCover::Clear();
}

TEST_F(HudCoverTest, ANameAtTheScreensSideMovesInWhileItStillNamesItsObjectAndFadesOutBeyond) {
    struct Case {
        float X;
        bool Shown;
    };
    // The view reaches 2.8 to the right: the first is whole, the second's end is cut, the third's middle stands on the
    // edge, so that no place inside the screen keeps its words over it.
    const Case cases[] = {{0, true}, {2.4f, true}, {2.8f, false}};
    std::string names;
    for (const Case& each : cases) {
        names += fmt::format(R"(<Object name="{}" position="{} 0" size="0"><FadesUnderHud isWriting="true"/>
                                  <Label name="Text" text="Peddler's wagon" style="NoteOnColor" size="420 56"/></Object>)",
                             each.X, each.X * 100);
    }
    const auto town =
        Make(fmt::format(R"(<Object><Camera name="Eye" main="true" position="0 0 -10" orthographicSize="5"/>
                                          <Canvas name="Names" mode="World" camera="Eye" scale="0.01">{}</Canvas></Object>)",
                         names));
    const Vec2 screen(Screen::Size());
    RunFor(0.5f);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.X);
        const auto name = town->Find(fmt::format("{}", each.X));
        const auto fades = name->GetComponent<FadesUnderHud>();
        const Rect words = fades->ScreenBounds();
        const Vec2 anchor = fades->ScreenAnchor();
        EXPECT_NEAR(anchor.x, Camera::Main()->WorldToScreenPoint({each.X, 0}).x, 0.5f);
        EXPECT_EQ(name->GetComponent<CanvasGroup>()->Alpha(), each.Shown ? 1 : 0);
        if (!each.Shown) continue;
        EXPECT_LE(words.Max.x, screen.x);
        EXPECT_GE(words.Min.x, 0);
        EXPECT_LT(words.Min.x, anchor.x);
        EXPECT_GT(words.Max.x, anchor.x);
    }
    // Its owner putting it back in view takes it from where it was moved.
    const auto moved = town->Find("2.4");
    moved->SetPosition(Vec2(0, 0));
    RunFor(0.1f);
    EXPECT_NEAR(moved->GetComponent<FadesUnderHud>()->ScreenBounds().Center().x, screen.x / 2, 0.5f);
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
