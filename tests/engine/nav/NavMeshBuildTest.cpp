// Building navmeshes: the map's ground and obstacles (its colliders), the per-map cache, maps from
// content, and geometry that cannot be used as it stands.
#include <filesystem>
#include <fstream>
#include <random>

#include "NavFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/nav/internal/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace gm::test {
namespace {

using BuildTest = NavTest;

TEST_F(BuildTest, ASecondBuildOfTheSameMapReusesTheCachedMesh) {
    NavMeshSurface* first = StandardMap();
    auto mesh = scene.Service<NavigationWorld>().navMesh();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polyCount(), 0);

    // The map is replaced by a fresh copy of itself, as the next attempt at a level does.
    scene.DestroyImmediate(first->gameObject());
    EXPECT_FALSE(scene.Service<NavigationWorld>().navMesh()) << "the destroyed map's mesh stays in use";
    StandardMap();
    EXPECT_EQ(scene.Service<NavigationWorld>().navMesh(), mesh) << "the cached mesh itself, not a rebuild";

    // Same name, other geometry: built again, not the other map's mesh.
    GameObject* map = NewMap();
    Floor(map);
    Finish(map);
    EXPECT_NE(scene.Service<NavigationWorld>().navMesh(), mesh);
}

TEST_F(BuildTest, AgentsLeftOnADestroyedMapStayPut) {
    NavMeshSurface* surface = StandardMap();
    NavMeshAgent* a = Agent("Knife", {-4, 0, -15});
    a->SetDestination({-4, 0, -5});
    Frames(30);
    scene.DestroyImmediate(surface->gameObject());
    Vec3 at = Pos(a);
    Frames(30);
    EXPECT_EQ(Pos(a), at);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->SetDestination({-4, 0, -5}));

    StandardMap();  // the next map: the agent is placed on it and walks again
    EXPECT_TRUE(a->SetDestination({-4, 0, -5}));
    EXPECT_GT(Run(60 * 10, [&] { return Flat(Pos(a), {-4, 0, -5}) < 0.1f; }), 0);
}

TEST_F(BuildTest, ObstaclesOnlyBlockWhereTheyStandInTheWay) {
    GameObject* map = NewMap();
    Floor(map);
    Box(map, "Block", {-3, 1.5f, -10}, {4, 3, 4}, false);  // taller than an agent: no pocket inside
    Box(map, "Bridge", {3, 2.5f, -10}, {2, 0.5f, 2}, false);  // 2.25 clear of the floor: walk under it
    Box(map, "Step", {0, 0.1f, 10}, {4, 0.2f, 4}, true);       // ground a step up
    GameObject* turned = Box(map, "Turned", {0, 0.75f, 5}, {6, 1.5f, 0.4f}, false);
    turned->transform().SetEulerAngles({0, 90, 0});            // now runs along z, from z 2 to 8
    Finish(map);
    auto& world = scene.Service<NavigationWorld>();
    Vec3 p;
    struct Probe {
        Vec3 point;
        bool onMesh;
        float height;
    };
    const Probe probes[] = {
        {{-3, 0, -10}, false, 0}, {{-3, 3, -10}, false, 0}, {{3, 0, -10}, true, 0}, {{0, 0.2f, 10}, true, 0.2f},
        {{0, 0, 5}, false, 0},    {{3, 0, 5}, true, 0},   {{0, 0, -15}, true, 0},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.point.x << ", " << probe.point.z);
        ASSERT_TRUE(world.NearestPoint(probe.point, p));
        EXPECT_EQ(Flat(p, probe.point) < 0.05f, probe.onMesh);
        if (probe.onMesh) {
            EXPECT_NEAR(p.y, probe.height, 0.12f);
        }
    }
}

// The map's solid colliders are its geometry; what moves or only senses is not. Each piece stands
// on its own spot of the floor, and a probe there says whether it blocks.
TEST_F(BuildTest, SolidCollidersBlockAndMovingOrSensingOnesDoNot) {
    GameObject* map = NewMap();
    auto piece = [&](const char* name, Vec3 at) {
        GameObject* o = scene.CreateObject(name, &map->transform());
        o->transform().SetPosition(at);
        return o;
    };
    GameObject* floor = piece("Floor", {0, -0.5f, 0});
    floor->tag = "Ground";
    floor->AddComponent<BoxCollider>()->size = {14, 1, 40};
    piece("Pillar", {-4, 1, -15})->AddComponent<SphereCollider>()->radius = 1;
    GameObject* log = piece("Log", {-4, 0.5f, -5});
    log->transform().SetEulerAngles({0, 0, 90});  // lying along x, from x −6 to −2
    log->AddComponent<CapsuleCollider>()->height = 4;
    piece("Coin", {4, 0.5f, -15})->AddComponent<SphereCollider>()->isTrigger = true;
    GameObject* crate = piece("Crate", {4, 0.5f, -5});
    crate->AddComponent<Rigidbody>()->useGravity = false;
    crate->AddComponent<BoxCollider>();
    piece("Player", {4, 1, 5})->AddComponent<CharacterController>();
    piece("Off", {4, 0.5f, 15})->AddComponent<BoxCollider>()->SetEnabled(false);
    piece("Sign", {-4, 0.5f, 15})->AddComponent<BoxCollider>();  // on a layer the surface leaves out
    map->transform().Find("Sign")->gameObject().layer = 5;
    NavMeshSurface* surface = map->AddComponent<NavMeshSurface>();
    surface->layerMask = LayerMask(~(1u << 5));
    ASSERT_TRUE(surface->BuildNavMesh());

    const std::pair<Vec3, bool> probes[] = {
        {{-4, 0, -15}, false}, {{-2.5f, 0, -5}, false}, {{-5.5f, 0, -5}, false}, {{-4, 0, -3.5f}, true},
        {{4, 0, -15}, true},   {{4, 0, -5}, true},      {{4, 0, 5}, true},       {{4, 0, 15}, true},
        {{-4, 0, 15}, true},
    };
    Vec3 p;
    for (const auto& [point, open] : probes) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.z);
        ASSERT_TRUE(scene.Service<NavigationWorld>().NearestPoint(point, p));
        EXPECT_EQ(Flat(p, point) < 0.05f, open);
    }
}

TEST_F(BuildTest, APathAroundAWallTurnsAtItsGap) {
    NavMeshSurface* surface = StandardMap();
    ASSERT_TRUE(surface->BuildNavMesh());
    NavigationWorld& world = scene.Service<NavigationWorld>();
    std::vector<Vec3> corners;
    // From behind the wall to the other side of it: the walk bends through the gap (x 3 to 7).
    ASSERT_TRUE(world.PathCorners({-4, 0, -5}, {-4, 0, 5}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_GT(corners[1].x, 2.5f) << "the first turn is at the gap";
    EXPECT_LT(Flat(corners.back(), {-4, 0, 5}), 0.1f) << "and the walk ends at the goal";
    // A goal inside the wall is looked for nearby; a goal far off the floor is not there at all.
    ASSERT_TRUE(world.PathCorners({-4, 0, -5}, {-4, 0, 0}, corners));
    EXPECT_LT(Flat(corners.back(), {-4, 0, 0}), 1.5f);
    EXPECT_FALSE(world.PathCorners({-4, 0, -5}, {200, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
}

TEST_F(BuildTest, UnusableGeometryIsLoggedAndLeftOut) {
    LogCapture log;
    NavMeshSettings settings;
    std::vector<NavBox> boxes = {{{0, -0.5f, 0}, {7, 0.5f, 20}, Quat(1, 0, 0, 0), true},
                                 {{NAN, 0, 0}, {1, 1, 1}, Quat(1, 0, 0, 0), false}};
    EXPECT_TRUE(NavMeshBuilder::Build(boxes, settings));
    EXPECT_TRUE(log.Contains("non-finite"));

    // A floor far too big for its voxels is built coarser rather than with billions of cells.
    boxes = {{{0, -0.5f, 0}, {50000, 0.5f, 50000}, Quat(1, 0, 0, 0), true}};
    EXPECT_TRUE(NavMeshBuilder::Build(boxes, settings));
    EXPECT_TRUE(log.Contains("voxels widened"));

    NavMeshSettings nonsense;
    nonsense.voxelSize = -1;
    nonsense.agentHeight = NAN;
    boxes = {{{0, -0.5f, 0}, {7, 0.5f, 20}, Quat(1, 0, 0, 0), true}};
    EXPECT_TRUE(NavMeshBuilder::Build(boxes, nonsense));
    EXPECT_TRUE(log.Contains("voxelSize -1 is not usable"));

    std::string error;
    boxes = {{{0, -0.5f, 0}, {7, 0.5f, 20}, Quat(1, 0, 0, 0), false}};
    EXPECT_FALSE(NavMeshBuilder::Build(boxes, settings, &error));
    EXPECT_EQ(error, "no walkable ground");
    // Ground entirely under a block: nothing left to walk on.
    boxes.push_back({{0, 0.5f, 0}, {8, 1.5f, 21}, Quat(1, 0, 0, 0), false});
    boxes[0].walkable = true;
    EXPECT_FALSE(NavMeshBuilder::Build(boxes, settings, &error));
    EXPECT_FALSE(error.empty());
}

// A map template as content writes it, loaded twice; its enemy walks the navmesh it brings. The
// enemy's own capsule is no obstacle.
TEST_F(BuildTest, AMapFromContentBuildsOnceAndItsAgentsWalk) {
    test::TempContent content;
    content.Write("layers.json", R"({"layers": ["Default", "", "", "", "", "UI", "Player", "Enemy", "Block"]})");
    content.Write("resources/Level/Stage 7.json", R"({
      "name": "Stage 7",
      "components": [ { "type": "NavMeshSurface", "agentRadius": 0.45 } ],
      "children": [
        { "name": "Floor", "tag": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [14, 1, 40] } ] },
        { "name": "Wall", "layer": "Block", "position": [-2, 0.75, 0],
          "components": [ { "type": "BoxCollider", "size": [10, 1.5, 0.4] } ] },
        { "name": "Knife", "layer": "Enemy", "position": [-4, 0, -10],
          "components": [ { "type": "CapsuleCollider", "radius": 0.45, "height": 1.8, "center": [0, 0.9, 0] },
                         { "type": "NavMeshAgent", "speed": 5, "angularSpeed": 360, "acceleration": 20,
                           "stoppingDistance": 1, "radius": 0.45, "height": 1.8 } ] }
      ] })");
    std::string error;
    ASSERT_TRUE(ContentLoader::Install(error)) << error;

    PrefabRef stage(Resources::Load("Level/Stage 7"));
    GameObject* map = Instantiate(stage);
    ASSERT_TRUE(map);
    auto* knife = map->transform().Find("Knife")->gameObject().GetComponent<NavMeshAgent>();
    ASSERT_TRUE(knife);
    EXPECT_EQ(knife->speed, 5);
    EXPECT_EQ(knife->radius, 0.45f);
    Vec3 p;
    ASSERT_TRUE(scene.Service<NavigationWorld>().NearestPoint({-4, 0, 0}, p));
    EXPECT_GT(Flat(p, {-4, 0, 0}), 0.5f) << "the wall is no obstacle";
    ASSERT_TRUE(knife->SetDestination({-4, 0, 10}));
    EXPECT_GT(Run(60 * 20, [&] { return Flat(Pos(knife), {-4, 0, 10}) <= 1.05f; }), 0);
    EXPECT_NEAR(knife->remainingDistance(), 1, 0.1f);
    auto mesh = scene.Service<NavigationWorld>().navMesh();

    scene.DestroyImmediate(map);
    ASSERT_TRUE(Instantiate(stage));
    EXPECT_EQ(scene.Service<NavigationWorld>().navMesh(), mesh) << "the reloaded map reuses the cached mesh";
}

} // namespace
} // namespace gm::test
