// Agents on a built map: paths round walls, holding still, destinations off the mesh, crowding, and
// objects moved behind the agent's back.
#include "NavFixture.h"

#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

using AgentTest = NavTest;

TEST_F(AgentTest, ReachesAGoalBehindTheWallThroughTheGapWithoutCrossingIt) {
    StandardMap();
    NavMeshAgent* a = Agent("Knife", {-4, 0, -10});
    ASSERT_TRUE(a->SetDestination({-4, 0, 10}));
    bool usedGap = false;
    int frames = Run(60 * 30, [&] { return Flat(Pos(a), {-4, 0, 10}) < 0.1f; }, [&] {
        Vec3 p = Pos(a);
        // The wall is 0.4 thick at z = 0 and ends at x = 3.
        if (std::abs(p.z) < 0.2f + Radius) {
            EXPECT_GT(p.x, 3 + WallEdge - Voxel) << "at the wall at z " << p.z;
            usedGap = true;
        }
        EXPECT_NEAR(p.y, 0, 0.05f);
    });
    EXPECT_GT(frames, 0) << "never arrived; stopped at " << Pos(a).x << ", " << Pos(a).z;
    EXPECT_TRUE(usedGap);
    EXPECT_LT(a->remainingDistance(), 0.1f);
    Frames(30);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
}

TEST_F(AgentTest, WalksAtItsSpeedFacingTheWayItGoes) {
    StandardMap();
    NavMeshAgent* turning = Agent("Turning", {-3, 0, -15});
    NavMeshAgent* fixed = Agent("Fixed", {3, 0, -15});
    fixed->updateRotation = false;
    turning->SetDestination({-3, 0, -2});
    fixed->SetDestination({3, 0, -2});
    Frames(90);  // 1.5 s: at full speed (3.5 after 0.44 s of acceleration at 8)
    EXPECT_NEAR(turning->velocity().z, 3.5f, 0.1f);
    EXPECT_NEAR(turning->velocity().x, 0, 0.1f);
    EXPECT_GT(turning->transform().forward().z, 0.99f);
    EXPECT_NEAR(turning->remainingDistance(), -2 - Pos(turning).z, 0.05f);
    EXPECT_NEAR(fixed->transform().forward().z, 1, 1e-4f);  // it started facing +z and was left so

    fixed->SetDestination({8, 0, -15});  // due +x, then beyond the edge: stops at the edge
    turning->SetDestination({8, 0, Pos(turning).z});
    Frames(240);
    EXPECT_GT(turning->transform().forward().x, 0.9f);  // a positive yaw: +z turned towards +x
    EXPECT_NEAR(fixed->transform().forward().z, 1, 1e-4f);
}

// Each way of holding an agent stops it on the spot; all but disabling keep its destination, so
// releasing it walks on.
struct HoldCase {
    const char* name;
    std::function<void(NavMeshAgent&)> hold, release;
    bool keepsPath;
};

TEST_F(AgentTest, SpeedZeroOrIsStoppedHoldsItOnTheSpotUntilReleased) {
    const HoldCase cases[] = {
        {"speed 0", [](NavMeshAgent& a) { a.speed = 0; }, [](NavMeshAgent& a) { a.speed = 3.5f; }, true},
        {"speed not a number", [](NavMeshAgent& a) { a.speed = NAN; }, [](NavMeshAgent& a) { a.speed = 3.5f; }, true},
        {"isStopped", [](NavMeshAgent& a) { a.isStopped = true; }, [](NavMeshAgent& a) { a.isStopped = false; }, true},
        {"disabled", [](NavMeshAgent& a) { a.SetEnabled(false); }, [](NavMeshAgent& a) { a.SetEnabled(true); }, false},
    };
    StandardMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Agent(c.name, {-4, 0, -18});
        ASSERT_TRUE(a->SetDestination({-4, 0, -4}));
        Frames(60);
        ASSERT_GT(glm::length(a->velocity()), 2);
        c.hold(*a);
        Frames(1);
        Vec3 held = Pos(a);
        Frames(60, [&] { EXPECT_LT(Flat(Pos(a), held), 1e-3f); });
        EXPECT_LT(glm::length(a->velocity()), 1e-3f);
        EXPECT_EQ(a->hasPath(), c.keepsPath);
        c.release(*a);
        if (!c.keepsPath) {
            EXPECT_TRUE(a->SetDestination({-4, 0, -4}));
        }
        EXPECT_GT(Run(60 * 10, [&] { return Flat(Pos(a), {-4, 0, -4}) < 0.1f; }), 0);
        scene.DestroyImmediate(a->gameObject());
    }
}

TEST_F(AgentTest, StopsAtItsStoppingDistance) {
    StandardMap();
    NavMeshAgent* a = Agent("Spear", {-4, 0, -15});
    a->stoppingDistance = 2.25f;
    a->SetDestination({-4, 0, -5});
    Frames(60 * 6);
    EXPECT_NEAR(Pos(a).z, -5 - 2.25f, 0.3f);
    EXPECT_LT(glm::length(a->velocity()), 1e-3f);
}

struct OffMeshCase {
    const char* name;
    Vec3 destination;
    Vec3 expected;  // the nearest reachable point
};

TEST_F(AgentTest, ADestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    const OffMeshCase cases[] = {
        {"beside the floor", {30, 0, -10}, {7 - DropEdge, 0, -10}},
        {"past the far end", {-2, 0, 35}, {-2, 0, 20 - DropEdge}},
        {"in the air", {-2, 3, -12}, {-2, 0, -12}},
        {"inside the wall", {-3, 0.75f, 0}, {-3, 0, -0.2f - WallEdge}},
        {"on a platform out of reach", {12, 0, -10}, {7 - DropEdge, 0, -10}},
    };
    GameObject* map = NewMap();
    Floor(map);
    WallWithGap(map);
    Box(map, "Platform", {12, -0.5f, -10}, {3, 1, 3}, true);  // 3.5 beyond the floor's edge
    Finish(map);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Agent(c.name, {-2, 0, -15});
        ASSERT_TRUE(a->SetDestination(c.destination));
        Frames(60 * 12);
        EXPECT_NEAR(Pos(a).x, c.expected.x, Voxel);
        EXPECT_NEAR(Pos(a).z, c.expected.z, Voxel);
        EXPECT_NEAR(Pos(a).y, c.expected.y, 0.15f);
        scene.DestroyImmediate(a->gameObject());
    }
    NavMeshAgent* a = Agent("Lost", {-2, 0, -15});
    EXPECT_FALSE(a->SetDestination({500, 0, 0})) << "nothing of the navmesh near";
    EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));
}

struct CrowdCase {
    const char* name;
    Vec3 startA, goalA, startB, goalB;
    bool bothArrive;
};

TEST_F(AgentTest, TwoAgentsNeverOverlap) {
    const CrowdCase cases[] = {
        {"head on", {-3, 0, -16}, {-3, 0, -4}, {-3, 0, -4}, {-3, 0, -16}, true},
        {"same goal", {-5, 0, -16}, {0, 0, -8}, {5, 0, -16}, {0, 0, -8}, false},
        {"one walks into one standing", {-3, 0, -16}, {-3, 0, -8}, {-3, 0, -8}, {-3, 0, -8}, false},
    };
    StandardMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Agent("A", c.startA);
        NavMeshAgent* b = Agent("B", c.startB);
        a->SetDestination(c.goalA);
        b->SetDestination(c.goalB);
        float closest = 1e9f;
        Frames(60 * 8, [&] { closest = std::min(closest, Flat(Pos(a), Pos(b))); });
        // Radii 0.5 each; the crowd resolves contacts over a frame or two, so allow a little.
        EXPECT_GT(closest, 0.9f);
        if (c.bothArrive) {  // they steered round each other rather than pushing head to head
            EXPECT_LT(Flat(Pos(a), c.goalA), 0.2f);
            EXPECT_LT(Flat(Pos(b), c.goalB), 0.2f);
        }
        scene.DestroyImmediate(a->gameObject());
        scene.DestroyImmediate(b->gameObject());
    }
}

TEST_F(AgentTest, AnObjectMovedByCodeIsWalkedOnFromWhereItWasPut) {
    StandardMap();
    NavMeshAgent* a = Agent("Golem", {-4, 0, -10});
    a->SetDestination({-4, 0, -2});
    Frames(30);
    a->transform().SetPosition({5, 0, 12});  // behind the wall now: the path has to go back through the gap
    Frames(1);
    EXPECT_LT(Flat(Pos(a), {5, 0, 12}), 0.2f) << "snapped back to where the agent was";
    bool usedGap = false;
    int frames = Run(60 * 20, [&] { return Flat(Pos(a), {-4, 0, -2}) < 0.1f; }, [&] {
        if (std::abs(Pos(a).z) < 0.2f + Radius) usedGap |= Pos(a).x > 3 + WallEdge - Voxel;
    });
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(usedGap);

    // Turning the object from code is not a move: the agent keeps its pace.
    a->SetDestination({-4, 0, -18});
    Frames(60);
    float pace = glm::length(a->velocity());
    a->transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(a->velocity()), pace, 0.2f);

    EXPECT_TRUE(a->Warp({30, 0, -10}));
    EXPECT_NEAR(Pos(a).x, 7 - DropEdge, Voxel);
}

TEST_F(AgentTest, WithoutGroundThereIsNoNavmeshAndAgentsStayPut) {
    LogCapture log;
    GameObject* map = NewMap("Stage Void");
    WallWithGap(map);
    NavMeshSurface* surface = Finish(map);
    EXPECT_FALSE(surface->hasNavMesh());
    NavMeshAgent* a = Agent("Knife", {0, 0, -10});
    EXPECT_FALSE(a->SetDestination({0, 0, 10}));
    a->transform().SetPosition({1, 0, -9});
    Frames(60);
    EXPECT_EQ(Pos(a), Vec3(1, 0, -9));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(log.CountContaining("no navmesh"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
} // namespace gm::test
