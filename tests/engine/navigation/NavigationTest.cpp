/*
 * Checks the walkable mesh, the paths found on it, the surface that builds it from tilemaps, and
 * the agents that walk it. The mesh is shared through Navigation: setting or building one replaces
 * what queries and agents already use, so tests swap it in the middle of a walk. Expected places
 * lie about 0.1 inside the drawn edges, because the mesh keeps that margin from borders and
 * obstacles.
 */
#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/tilemap/Tilemap.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

NavGeometry::Quad Box(Vec2 min, Vec2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

class NavigationTest : public EngineTest {
protected:
    /// A yard of 10 by 6.
    static void Build(std::vector<NavGeometry::Quad> obstacles = {}) {
        Navigation::SetMesh(std::make_shared<NavMesh>(NavGeometry{{Box({0, 0}, {10, 6})}, std::move(obstacles)}));
    }
    static Handle<NavAgent> Agent(Vec2 position) {
        const auto object = SceneObject::Create("Cat");
        // The depth of 3 is there to show that walking on the flat mesh leaves it alone.
        object->SetPosition(Vec3(position, 3));
        return object->AddComponent<NavAgent>();
    }
    static Vec2 At(const Handle<NavAgent>& agent) { return agent->Object().Position(); }

    // It reaches up to 4 in a yard 6 high, so the only way past is over its top.
    const NavGeometry::Quad _wall = Box({4, 0}, {5, 4});
};

TEST_F(NavigationTest, FindsPointsAndEdges) {
    EXPECT_FALSE(Navigation::SamplePosition({1, 1, 0}, 5));
    Build({_wall});
    EXPECT_LT(glm::distance(*Navigation::SamplePosition({1, 1, 7}, 0.1f), Vec3(1, 1, 7)), 1e-4f);
    EXPECT_FALSE(Navigation::SamplePosition({4.4f, 2, 0}, 0.3f));
    // The point is inside the wall and the nearest free ground, at 3.9, is 0.5 away: out of reach
    // for 0.3 above, within reach for 1.
    EXPECT_NEAR(Navigation::SamplePosition({4.4f, 2, 0}, 1)->x, 3.9f, 0.06f);
    EXPECT_NEAR(Navigation::ClosestEdge({50, 3, 0})->x, 9.9f, 0.06f);
    EXPECT_FALSE(Navigation::SamplePosition({NAN, 0, 0}, 1));

    // The obstacle covers the whole yard, which leaves a mesh with no ground and so no edge.
    Build({Box({-1, -1}, {11, 7})});
    EXPECT_FALSE(Navigation::ClosestEdge({1, 1, 0}));
    EXPECT_THROW(NavMesh({{Box({0, 0}, {1e6f, 1e6f})}}), Error);
}

TEST_F(NavigationTest, PathsAreCompletePartialOrInvalid) {
    Build({_wall});
    const NavPath round = Navigation::CalculatePath({1, 1}, {9, 1});
    EXPECT_EQ(round.Status, NavPathStatus::Complete);
    EXPECT_NEAR(std::ranges::max(round.Corners, {}, [](Vec2 corner) { return corner.y; }).y, 4.1f, 0.1f);
    // A goal off the mesh gives Invalid; one on the mesh but cut off, as below, gives Partial and
    // a path to the nearest reachable spot.
    EXPECT_EQ(Navigation::CalculatePath({1, 1}, {30, 1}).Status, NavPathStatus::Invalid);

    Build({Box({4, 0}, {5, 6})});
    const NavPath cut = Navigation::CalculatePath({1, 1}, {9, 1});
    EXPECT_EQ(cut.Status, NavPathStatus::Partial);
    EXPECT_NEAR(cut.Corners.back().x, 3.9f, 0.06f);
}

TEST_F(NavigationTest, ASurfaceFollowsItsTilemaps) {
    const auto town = Make(R"(<Grid><NavSurface ground="Ground" obstacles="Objects"/>
        <Tilemap name="Ground"/><Tilemap name="Objects"/></Grid>)");
    const auto surface = town->GetComponent<NavSurface>();
    const auto ground = town->Find("Ground")->GetComponent<Tilemap>();
    const auto objects = town->Find("Objects")->GetComponent<Tilemap>();
    // Fills 9 by 9 cells, row by row; the objects then close column 4 from end to end, between the
    // cells 1 and 7 that `across` joins.
    for (int i = 0; i < 81; ++i) ground->SetTile({i % 9, i / 9, 0}, {});
    for (int y = 0; y < 9; ++y) objects->SetTile({4, y, 0}, {});
    const auto across = [&] {
        return Navigation::CalculatePath(ground->GetCellCenterWorld({1, 1, 0}), ground->GetCellCenterWorld({7, 1, 0}))
            .Status;
    };
    surface->Build();
    EXPECT_EQ(across(), NavPathStatus::Partial);

    objects->RemoveTile({4, 6, 0});
    const Task<> opening = surface->UpdateAsync();
    // The old mesh stays in use until the update has finished.
    EXPECT_EQ(across(), NavPathStatus::Partial);
    Await(opening);
    EXPECT_EQ(across(), NavPathStatus::Complete);

    const Task<> overtaken = surface->UpdateAsync();
    objects->SetTile({4, 6, 0}, {});
    // The update begun while the gap was open must not replace this newer mesh when it ends.
    surface->Build();
    Await(overtaken);
    EXPECT_EQ(across(), NavPathStatus::Partial);

    const Task<> orphaned = surface->UpdateAsync();
    town->DestroyNow();
    // The update outlives its surface: it must still finish, and must not bring back a mesh.
    Await(orphaned);
    EXPECT_FALSE(Navigation::Mesh());
}

TEST_F(NavigationTest, AnAgentWalksStopsAndGoesRoundWhatIsBuiltInItsWay) {
    Build();
    const auto cat = Agent({1, 1});
    ASSERT_TRUE(cat->SetDestination({9, 1}));
    EXPECT_NEAR(cat->RemainingDistance(), 8, 0.01f);
    RunFor(1s);
    EXPECT_NEAR(cat->Velocity().x, cat->Speed(), 0.01f);

    cat->SetStopped(true);
    RunFor(500ms);
    // Half a second is given to come to rest, so that the next half can be compared exactly.
    const Vec2 halt = At(cat);
    RunFor(500ms);
    EXPECT_EQ(At(cat), halt);

    Build({_wall});
    cat->SetStopped(false);
    // Leaving the mesh ends the wait too; the distance check below tells that from an arrival.
    EXPECT_TRUE(RunUntil([&] { return !cat->HasPath() || !cat->IsOnMesh(); }, 11s));
    EXPECT_LT(glm::distance(cat->Object().Position(), Vec3(9, 1, 3)), 0.01f);
    EXPECT_EQ(cat->Velocity(), Vec2(0));

    cat->SetDestination({1, 1});
    // The spot is inside the wall, so the agent is set on the mesh nearby and the path just asked
    // for is dropped.
    EXPECT_TRUE(cat->Warp({4.9f, 1}));
    EXPECT_TRUE(cat->IsOnMesh() && !cat->HasPath());
    cat->SetDrivesPosition(false);
    cat->Object().SetPosition(Vec2(4.5f, 1));
    Tick();
    EXPECT_EQ(At(cat), Vec2(4.5f, 1));
}

TEST_F(NavigationTest, TheLessImportantAgentMakesWay) {
    Build();
    const auto queen = Agent({1, 3});
    const auto page = Agent({9, 3});
    // The lower number matters more: the queen must hold her line at y 3 while the page steps
    // aside.
    queen->SetAvoidancePriority(10);
    queen->SetDestination({9, 3});
    page->SetDestination({1, 3});
    float closest = Infinity;
    EXPECT_TRUE(RunUntil(
        [&] {
            closest = std::min(closest, glm::distance(At(queen), At(page)));
            EXPECT_NEAR(At(queen).y, 3, 0.001f);
            return !queen->HasPath() && !page->HasPath();
        },
        9s));
    EXPECT_GT(closest, 0.15f);
}

TEST_F(NavigationTest, ACrowdGetsThroughOneGate) {
    // The gate is 0.45 high, which the margins narrow to about 0.25.
    Build({Box({4, 0}, {5, 2.8f}), Box({4, 3.25f}, {5, 6})});
    std::vector<Handle<NavAgent>> cats;
    for (int i = 0; i < 20; ++i) {
        // Odd cats start on the left and go right, even ones the other way, at heights from 0.5 to
        // 5.25.
        cats.push_back(Agent({i % 2 ? 1 : 9, 0.5f + 0.25f * i}));
        cats.back()->SetDestination({i % 2 ? 8 : 2, 3});
    }
    EXPECT_TRUE(
        RunUntil([&] { return std::ranges::none_of(cats, [](const auto& cat) { return cat->HasPath(); }); }, 20s));
    for (size_t i = 0; i < cats.size(); ++i) EXPECT_EQ(At(cats[i]).x > 5, i % 2 == 1);
}

}  // namespace
}  // namespace qm
