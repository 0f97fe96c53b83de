/*
 * Tests the pinball board from its layout to what is seen on screen. The first fixture writes
 * small boards in XML and checks the shapes the layout builder reads from them, including faulty
 * ones. The second loads the authored scene and fires balls: the outlet is settled at launch, and
 * playback then steps the ball and reports landings and bumper touches through events. Stepping,
 * interpolation, fading, hiding and the lifetime limit are checked by moving time by hand.
 */
#include <gmock/gmock.h>

#include "engine/Time.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/text/WorldLabel.h"
#include "events/pinball/scene/SummerPinballBoardLayoutBuilder.h"
#include "events/pinball/scene/SummerPinballSceneController.h"
#include "support/PinballScene.h"
#include "support/WindowTest.h"

namespace qm {
namespace {

using namespace SummerPinballBoardLayoutBuilder;

constexpr const char* Pin = "Art/Sprite/LiveOpsEvent/5_SummerPinball/spr_pinball_pin";

/// A board root with pieces written as `<Piece name shape size at rotation scale points/>` lines of XML.
class PinballLayoutBuilder : public WindowTest {
protected:
    // Sliced drawing lets the written size decide the sprite's size, from which the shape is read.
    // `extra` goes on the object and `obstacle` on its component.
    static std::string Obstacle(std::string_view name, std::string_view shape, std::string_view size,
                                std::string_view extra = "", std::string_view obstacle = "") {
        return fmt::format(R"(<Object name="{}" {}><SpriteRenderer sprite="{}" drawMode="Sliced" drawSize="{}"/>)"
                           R"(<SummerPinballObstacle shape="{}" {}/></Object>)",
                           name, extra, Pin, size, shape, obstacle);
    }
    static std::string Outlet(int index, std::string_view extra = "", std::string_view sprite = Pin) {
        return fmt::format(R"(<Object name="Outlet{0}" {1}><SpriteRenderer sprite="{2}" drawMode="Sliced" )"
                           R"(drawSize="1.4 1"/><SummerPinballOutlet outletIndex="{0}"/></Object>)",
                           index, extra, sprite);
    }
    SummerPinballBoardLayout BuildFrom(const std::string& pieces) {
        // Root keeps the board within reach while the handles in Obstacles are examined. Inactive
        // pieces are collected too.
        Root = Make("<Object name=\"Board\">" + pieces + "</Object>");
        const auto outlets = Root->GetComponentsInChildren<SummerPinballOutlet>(Inactive::Include);
        const auto bumpers = Root->GetComponentsInChildren<SummerPinballBumper>(Inactive::Include);
        return Build(Root.Get(), outlets, bumpers, 0.288f, &Obstacles);
    }

    Handle<SceneObject> Root;
    std::vector<Handle<SummerPinballObstacle>> Obstacles;
};

TEST_F(PinballLayoutBuilder, ReadsEachShapeFromItsSpriteInHierarchyOrder) {
    const auto layout = BuildFrom(
        Outlet(0) + Obstacle("Box", "Box", "2 1") + Obstacle("Round", "Circle", "1.3 1.3", R"(position="1 2")") +
        Obstacle("Turned", "Box", "1 1", R"(rotation="370")") + Obstacle("Back", "Box", "1 1", R"(rotation="190")") +
        "<Object name=\"Hidden\" active=\"false\">" +
        Obstacle("Wedge", "Polygon", "2 2", "", R"(polygonPoints="-0.5 -0.5|0.5 -0.5|0 0.5")") + "</Object>" +
        Obstacle("Second", "Polygon", "1 1", R"(position="3 0")", R"(polygonPoints="-0.5 -0.5|0.5 -0.5|0 0.5")"));
    ASSERT_EQ(layout.Shapes.size(), 6u);
    ASSERT_EQ(Obstacles.size(), 6u);
    const auto& box = layout.Shapes[0];
    EXPECT_EQ(box.Kind, SummerPinballShapeKind::Box);
    EXPECT_EQ(box.HalfExtents, Vec2(1, 0.5f));
    // The distance from the centre to a corner: √(1² + 0.5²).
    EXPECT_FLOAT_EQ(box.BoundingRadius, std::sqrt(1.25f));
    EXPECT_EQ(box.TangentRetention, 1);
    EXPECT_EQ(box.Restitution, SummerPinballSurfaceRestitution::Deflector);
    EXPECT_FLOAT_EQ(layout.Shapes[1].Radius, 0.65f);
    EXPECT_EQ(layout.Shapes[1].Center, Vec2(1, 2));
    // Angles are brought into the half turn on either side of zero: 370° becomes 10° and 190°
    // becomes -170°. The factor turns degrees into radians.
    EXPECT_NEAR(layout.Shapes[2].RotationRadians, 10 * 0.017453292f, 1e-5f);
    EXPECT_NEAR(layout.Shapes[3].RotationRadians, -170 * 0.017453292f, 1e-5f);

    // The inactive wedge is part of the board, and the next polygon's vertices follow its own.
    const auto& wedge = layout.Shapes[4];
    EXPECT_EQ(wedge.SourceIndex, 4);
    EXPECT_EQ(Obstacles[4]->Object().Name(), "Wedge");
    EXPECT_EQ(wedge.PolygonStart, 0);
    ASSERT_EQ(wedge.PolygonCount, 3);
    // The points are fractions of the sprite's size, so at size 2 a half becomes 1.
    EXPECT_THAT(std::vector(layout.PolygonVertices.begin(), layout.PolygonVertices.begin() + 3),
                testing::ElementsAre(Vec2(-1, -1), Vec2(1, -1), Vec2(0, 1)));
    // The centre is the mean of the corners, (-1 - 1 + 1) / 3, and the farthest corner, (0, 1), is
    // 4/3 away from it.
    EXPECT_FLOAT_EQ(wedge.Center.y, -1.f / 3);
    EXPECT_FLOAT_EQ(wedge.BoundingRadius, 4.f / 3);
    EXPECT_EQ(layout.Shapes[5].PolygonStart, 3);
    // Vertices are stored in the board's space, with the position added: 3 - 0.5 = 2.5.
    EXPECT_EQ(layout.PolygonVertices[3], Vec2(2.5f, -0.5f));
}

TEST_F(PinballLayoutBuilder, BuildsWhatItCanOfAFaultyBoardAndSaysWhatIsWrong) {
    const auto layout = BuildFrom(
        Outlet(0) + Outlet(1, R"(position="2 0" rotation="5")") +
        R"(<Object name="Outlet2"><SpriteRenderer/><SummerPinballOutlet outletIndex="2"/></Object>)" +
        Obstacle("Oval", "Circle", "1.3 1.2") + Obstacle("Flat", "Polygon", "1 1", "", R"(polygonPoints="0 0|1 1")") +
        Obstacle("Stray", "Circle", "1 1", "", R"(surface="Bumper")"));
    // The messages are matched by part of their text. A tilted outlet is reported but kept, while
    // an outlet without a size and a polygon of two points are left out.
    EXPECT_TRUE(TestLog::TakeError("이 5.0° 회전돼 있다"));
    EXPECT_TRUE(TestLog::TakeError("출구 Outlet2의 크기를 구할 수 없다"));
    EXPECT_TRUE(TestLog::TakeError("Oval이 Circle인데 스프라이트가 정사각이 아니다"));
    EXPECT_TRUE(TestLog::TakeError("Flat의 폴리곤 정점이 2개다"));
    EXPECT_TRUE(TestLog::TakeError("Stray이 Bumper 표면인데"));
    ASSERT_EQ(layout.Outlets.size(), 2u);
    EXPECT_EQ(layout.Outlets[1].OutletIndex, 1);
    ASSERT_EQ(layout.Shapes.size(), 2u);
    // A circle on an uneven sprite takes half of the shorter side, 1.2.
    EXPECT_FLOAT_EQ(layout.Shapes[0].Radius, 0.6f);
    EXPECT_EQ(layout.Shapes[1].BumperIndex, -1);
    // SourceIndex counts the obstacles as found, including the polygon that was dropped, so it can
    // differ from the index in Shapes.
    EXPECT_EQ(layout.Shapes[1].SourceIndex, 2);

    // Without an outlet there is no board to speak of.
    EXPECT_THROW(BuildFrom(Obstacle("Lonely", "Circle", "1 1")), std::exception);
}

/// The authored board, played back one frame at a time.
class PinballBoardPlayback : public WindowTest {
protected:
    // Members are set up in this order, so the board exists before the watches below attach to it,
    // and the watches are destroyed before the lists they write to.
    Handle<SummerPinballGameBoard> Board = LoadPinballScene();
    std::vector<std::pair<int, int>> Landings;
    std::vector<int> BumperTouches;

    PinballBoardPlayback() {
        Board->Object().SetActive(true);
        Tick();
    }
    Subscription LandingWatch =
        Board->OnOutletResolved.Watch([this](int shot, int outlet) { Landings.emplace_back(shot, outlet); });
    Subscription BumperWatch = Board->OnBumperHit.Watch([this](int bumper) { BumperTouches.push_back(bumper); });
    /// Fires a shot from a point of the sweep.
    std::optional<int> Shoot(int shotId, float sweep) {
        // The launcher must stand still or it would leave the chosen point. A sweep of 0 is the
        // left end at -3.95, 0.5 the middle and 1 the right end.
        Board->Shooter()->SetOscillating(false);
        const auto launcher = Board->Shooter()->Launcher();
        launcher->SetLocalPosition(Vec2(-3.95f + 7.9f * sweep, launcher->LocalPosition().y));
        return Board->TrySpawnBall(shotId);
    }

    /// A ball whose flight takes longer than `steps`.
    int ShootLongFlight(int steps) {
        for (int shot = 1; shot < 200; ++shot) {
            Shoot(shot, static_cast<float>(shot % 40) / 39);
            // The flight is played ahead on a copy, so the board's own ball is still at its start
            // when the shot is returned. Shots that are too short are cleared away, and -1 means
            // that none was long enough.
            SummerPinballBallState copy = *Board->BallState(shot);
            while (!copy.IsResolved) SummerPinballSimulation::Step(*Board->Layout(), Board->SimParams(), copy);
            if (copy.Steps > steps) return shot;
            Board->ClearBalls();
        }
        return -1;
    }
};

TEST_F(PinballBoardPlayback, TheBallShownLandsInTheOutletFixedAtLaunch) {
    std::vector<std::pair<int, int>> fixed;
    int bumperHits = 0;
    for (int shot = 0; shot < 120; ++shot) {
        // Two balls at a time, each fired from its own point of the sweep.
        const auto outlet = Shoot(shot, static_cast<float>(shot * 37 % 120) / 119);
        ASSERT_TRUE(outlet);
        fixed.emplace_back(shot, *outlet);
        // An even shot is left flying so that the next one joins it. After the odd one both must
        // land within 15 seconds.
        if (shot % 2 == 0) continue;
        ASSERT_TRUE(RunUntil([&] { return Board->ActiveBallCount() == 0; }, 15));
    }
    for (const auto& [shot, outlet] : fixed) {
        EXPECT_THAT(Landings, testing::Contains(std::pair(shot, outlet))) << "shot " << shot;
    }
    // Equal counts rule out a ball landing twice.
    EXPECT_EQ(Landings.size(), fixed.size());
    for (const int bumper : BumperTouches) bumperHits += bumper == 0 || bumper == 1 ? 1 : 0;
    EXPECT_GT(bumperHits, 0);
    // Every touch must name bumper 0 or 1; another index makes the counts differ.
    EXPECT_EQ(bumperHits, static_cast<int>(BumperTouches.size()));
}

TEST_F(PinballBoardPlayback, StepsAtMostEightTimesAFrameAndInterpolatesBetween) {
    ASSERT_TRUE(Shoot(1, 0.5f));
    const auto view = Board->BallViews().at(0);
    const Vec2 start(view->Position());
    // A long frame takes eight steps and drops the rest of its time.
    Board->Advance(1);
    EXPECT_EQ(Board->BallState(1)->Steps, 8);
    // The simulated position is in the board's space and the view's is in the world's, so it is
    // converted before comparing.
    const auto worldY = [&] { return Vec2(Board->Object().TransformPoint(Vec3(Board->BallState(1)->Position, 0))).y; };
    const float eighth = worldY();
    const float shownAfterLongFrame = view->Position().y;
    EXPECT_LT(shownAfterLongFrame, start.y);
    // The view trails the newest step, so after eight steps it is still shown above the eighth
    // position.
    EXPECT_GT(shownAfterLongFrame, eighth);
    // A short frame takes no step and moves the view part of the way on.
    Board->Advance(0.5f / 60);
    EXPECT_EQ(Board->BallState(1)->Steps, 8);
    EXPECT_LT(view->Position().y, shownAfterLongFrame);
    EXPECT_GT(view->Position().y, eighth);
    // Half a step was left over, and three quarters more make 1.25, which is enough for one step.
    // Had the long frame kept its surplus, steps would have come sooner.
    Board->Advance(0.75f / 60);
    EXPECT_EQ(Board->BallState(1)->Steps, 9);
}

TEST_F(PinballBoardPlayback, TheBallsGlowFadesWithItAsItDropsIntoItsPool) {
    ASSERT_TRUE(Shoot(1, 0.3f));
    const auto view = Board->BallViews().at(0);
    const auto ball = view->GetComponent<SpriteRenderer>();
    const auto glow = view->Find("Glow")->GetComponent<SpriteRenderer>();
    const float glowAlpha = glow->Color().A;
    ASSERT_GT(glowAlpha, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !Landings.empty(); }, 15));
    float lastBall = 1;
    // The loop ends when the ball or its glow is destroyed, so the last alpha seen tells whether
    // the ball really faded before it went.
    for (Tick(); ball && glow; Tick()) {
        EXPECT_NEAR(glow->Color().A, glowAlpha * ball->Color().A, 1e-4f);
        lastBall = ball->Color().A;
    }
    EXPECT_LT(lastBall, 0.5f);
}

TEST_F(PinballBoardPlayback, ClearsItsBallsWithoutALandingWhenHidden) {
    ASSERT_TRUE(Shoot(1, 0.2f));
    ASSERT_TRUE(Shoot(2, 0.8f));
    RunFor(0.5f);
    Board->Object().SetActive(false);
    // Long enough for a landing to be reported if the hidden balls were still being played.
    RunFor(8);
    EXPECT_TRUE(Landings.empty());
    Board->Object().SetActive(true);
    EXPECT_EQ(Board->ActiveBallCount(), 0);
}

TEST_F(PinballBoardPlayback, SettlesABallStillUpAfterItsLifetimeInTheNearestOutlet) {
    TestLog::AllowErrors();
    // Twenty-two frames of at most 8 steps make 176 steps, so this ball cannot reach its outlet
    // within them.
    const int shot = ShootLongFlight(22 * SummerPinballGameBoard::MaxStepsPerFrame);
    ASSERT_GT(shot, 0);
    // The frames are far apart, so playback falls behind real time until the ball is too old.
    for (int frame = 0; frame < 22 && Landings.empty(); ++frame) {
        // Each frame takes a full second, while eight steps cover less than a seventh of one. The
        // engine's time and the clock are moved on together.
        Clock::Advance(TimeSpan::FromSeconds(1));
        TheEngine().Tick(1);
    }
    ASSERT_EQ(Landings.size(), 1u);
    EXPECT_EQ(Landings[0].first, shot);
    EXPECT_EQ(Board->ActiveBallCount(), 0);
    EXPECT_GE(TestLog::Count(LogLevel::Warning, "비치볼 수명"), 1);
}

TEST_F(PinballLayoutBuilder, TheLauncherStartsLeftAndTakesTwoSecondsToEachEnd) {
    const auto shooter = Make(R"(<SummerPinballShooter shooterTransform="Launcher"><Object name="Launcher" )"
                              R"(position="0 5"/></SummerPinballShooter>)")
                             ->GetComponent<SummerPinballShooter>();
    // With the swing off, Advance alone moves the launcher, by exact amounts.
    shooter->SetOscillating(false);
    Tick();
    const auto launcher = shooter->Launcher();
    EXPECT_FLOAT_EQ(launcher->LocalPosition().x, -3.95f);
    // One crossing takes two seconds, so the launcher is at the right end, then back at the left,
    // and one second later in the middle. Its height must not change.
    for (const auto& [seconds, x] : {std::pair(2.f, 3.95f), std::pair(2.f, -3.95f), std::pair(1.f, 0.f)}) {
        shooter->Advance(seconds);
        EXPECT_NEAR(launcher->LocalPosition().x, x, 1e-4f);
        EXPECT_FLOAT_EQ(launcher->LocalPosition().y, 5);
    }
}

TEST_F(PinballBoardPlayback, PiecesFillAndPopBackToTheirAuthoredState) {
    // The ring shows its share of ten touches, full at most.
    for (const auto& [filled, fill] : {std::pair(3, 0.3f), std::pair(12, 1.f), std::pair(0, 0.f)}) {
        Board->SetBumperGauge(0, filled, 10);
        EXPECT_FLOAT_EQ(Board->Bumpers()[0]->GaugeFill(), fill);
    }
    // A total of zero would mean dividing by it; the call logs an error and the ring stays empty.
    Board->SetBumperGauge(0, 4, 0);
    EXPECT_TRUE(TestLog::TakeError("totalCount가 0다"));
    EXPECT_FLOAT_EQ(Board->Bumpers()[0]->GaugeFill(), 0);

    // The pools show the table's amounts; a second landing restarts the pop instead of stacking on the first.
    const auto& outlet = Board->Outlets()[0];
    EXPECT_EQ(outlet->AmountLabel()->Text(), "50");
    // The pop scales the label's parent, so that is the object whose authored scale must come
    // back.
    const auto label = outlet->AmountLabel()->Object().Parent();
    const Vec3 authored = label->LocalScale();
    Board->PlayOutletLandPop(0, 1.35f, 0.28f);
    RunFor(0.1f);
    // The second pop begins while the first is running. The scale is back at its authored value at
    // once, so the new pop does not take a swollen scale as its base.
    Board->PlayOutletLandPop(0, 1.35f, 0.28f);
    EXPECT_EQ(label->LocalScale(), authored);
    RunFor(0.1f);
    // Hiding the board in the middle of a pop must restore the scale, or the label would stay
    // enlarged when shown again.
    Board->Object().SetActive(false);
    EXPECT_EQ(label->LocalScale(), authored);
    EXPECT_EQ(outlet->Object().LocalScale(), Vec3(1));
}

}  // namespace
}  // namespace qm
