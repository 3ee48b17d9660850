// The shipped level maps: every one loads, and each gives the player a floor under his start, walls
// around the arena, a map controller with its enemies, and an exit lift far enough up the screen that
// the navmesh reaches from the start. A fought map's lift stays shut until the map is clear; a
// collection map is never fought (the player's attack step, which opens the lift, is skipped there),
// so its lift stands open from the start and it holds no enemy to clear.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "combat/DoorAnim.h"
#include "combat/ElevatorController.h"
#include "game/GameManager.h"
#include "characters/MapController.h"

using namespace gunman;

namespace {

struct Part {
    gm::GameObject* object;
    gm::BoxCollider* box;
};

std::vector<Part> Tagged(gm::GameObject& root, const char* tag, bool solid) {
    std::vector<gm::BoxCollider*> boxes;
    root.GetComponentsInChildren(boxes, true);
    std::vector<Part> out;
    for (gm::BoxCollider* b : boxes)
        if (b->gameObject()->CompareTag(tag) && b->isTrigger != solid) out.push_back({b->gameObject(), b});
    return out;
}

bool Inside(const gm::Bounds& b, const gm::Vec3& p) {
    return p.x > b.min().x && p.x < b.max().x && p.z > b.min().z && p.z < b.max().z;
}

void EachNode(gm::GameObject& o, const std::function<void(gm::GameObject&)>& f) {
    f(o);
    for (gm::Transform* c : o.transform().children()) EachNode(c->gameObject(), f);
}

TEST(MapTemplatesTest, EveryMapHasAFloorWallsEnemiesAndALiftTheStartReaches) {
    gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
    std::string error;
    ASSERT_TRUE(gm::Resources::LoadLayers(error)) << error;
    const gm::Vec3 start(0, 0, -40);
    for (int n = 0; n <= GameManager::kLastMap; ++n) {
        SCOPED_TRACE(fmt::format("map {}", n));
        gm::Scene scene("map");
        gm::Scene::SetActive(&scene);
        gm::PrefabRef prefab(gm::Resources::Load(GameManager::StagePath(n)));
        ASSERT_TRUE(prefab);
        gm::GameObject* map = gm::Instantiate(prefab, gm::Vec3(0), gm::Quat(1, 0, 0, 0));
        ASSERT_TRUE(map);

        auto ground = Tagged(*map, "Ground", true);
        ASSERT_EQ(ground.size(), 1u);
        EXPECT_EQ(ground[0].object->layer, gm::Layers::NameToLayer("Ground"));
        gm::Bounds floor = ground[0].box->bounds();
        EXPECT_NEAR(floor.max().y, 0, 1e-4) << "the floor's top is at the player's feet";

        // Walls are the solid "Block" boxes; a gas canister is tagged "Block" too, so bullets stop at
        // it, but it is a trigger on the traps' layer that characters walk through.
        auto walls = Tagged(*map, "Block", true);
        ASSERT_GE(walls.size(), 4u);
        for (const Part& w : walls) {
            EXPECT_EQ(w.object->layer, gm::Layers::NameToLayer("Block")) << w.object->name;
            EXPECT_GE(w.box->bounds().size.y, 1.5f - 1e-4) << w.object->name;
        }
        for (const Part& p : Tagged(*map, "Block", false))
            EXPECT_EQ(p.object->layer, gm::Layers::NameToLayer("Obstacle")) << p.object->name << " (a canister)";
        auto wallAt = [&](auto pred) {
            return std::any_of(walls.begin(), walls.end(), [&](const Part& w) { return pred(w.box->bounds()); });
        };
        EXPECT_TRUE(wallAt([&](const gm::Bounds& b) { return b.max().x <= -7 + 1e-4 && b.min().z < start.z && b.max().z > start.z; }))
            << "a wall on the left";
        EXPECT_TRUE(wallAt([&](const gm::Bounds& b) { return b.min().x >= 7 - 1e-4 && b.min().z < start.z && b.max().z > start.z; }))
            << "a wall on the right";
        EXPECT_TRUE(wallAt([&](const gm::Bounds& b) { return b.max().z < start.z && b.min().x < 0 && b.max().x > 0; }))
            << "a wall behind the start";

        auto* controller = map->GetComponent<MapController>();
        ASSERT_TRUE(controller) << "no MapController on the map's root";
        const bool collection = controller->gameMode == GameMode::Collection;
        gm::GameObject* enemies = controller->transGetChildEnemy.Get();
        ASSERT_TRUE(enemies) << "the MapController names no enemy container";
        EXPECT_TRUE(enemies->transform().IsChildOf(map->transform()));
        if (collection) {
            EXPECT_EQ(enemies->transform().childCount(), 0u) << "an enemy on a collection map could never be cleared";
        } else {
            EXPECT_GT(enemies->transform().childCount(), 0u) << "the container holds the map's enemies";
        }
        // A door shuts behind the player for good: an enemy that stands still behind it (a shooter, with
        // no legs to follow him) could never be reached again, and the lift would stay shut.
        float lastDoor = -1e9f;
        std::vector<DoorAnim*> doors;
        map->GetComponentsInChildren(doors, true);
        for (DoorAnim* door : doors)
            lastDoor = std::max(lastDoor, door->transform().position().z);
        for (gm::Transform* child : enemies->transform().children()) {
            gm::GameObject& enemy = child->gameObject();
            if (!enemy.GetComponent<gm::NavMeshAgent>()) {
                EXPECT_GT(enemy.transform().position().z, lastDoor) << enemy.name << " stands behind a door that shuts";
            }
        }
        std::vector<ElevatorController*> lifts;
        map->GetComponentsInChildren(lifts, true);
        EXPECT_EQ(lifts.size(), 1u) << "one ElevatorController";

        auto lift = Tagged(*map, "Elevator", false);
        ASSERT_EQ(lift.size(), 1u);
        if (collection) {
            EXPECT_TRUE(lift[0].box->enabled()) << "a collection map's lift stands open";
        } else {
            EXPECT_FALSE(lift[0].box->enabled()) << "opened by the player once the map is clear";
        }
        if (!lifts.empty()) {
            EXPECT_EQ(lifts[0]->box.Get(), lift[0].box) << "the controller's trigger is the lift's";
        }
        gm::Vec3 exit = lift[0].box->bounds().center;
        EXPECT_GE(exit.z - start.z, 30);
        EXPECT_LE(exit.z - start.z, 63);

        // Everything placed stands on the floor, inside the walls and not buried in one.
        gm::Vec3 lo = walls[0].box->bounds().min(), hi = walls[0].box->bounds().max();
        for (const Part& w : walls) {
            lo = glm::min(lo, w.box->bounds().min());
            hi = glm::max(hi, w.box->bounds().max());
        }
        const gm::Bounds hull{(lo + hi) * 0.5f, hi - lo};
        EachNode(*map, [&](gm::GameObject& o) {
            if (&o == map || o.CompareTag("Ground") || o.CompareTag("Block")) return;
            const gm::Vec3 p = o.transform().position();
            // A grouping node (the enemy container, the spawner) stays at the map's origin; what it holds is checked.
            if (p == gm::Vec3(0) && (o.transform().childCount() > 0 || &o == enemies)) return;
            EXPECT_TRUE(Inside(floor, p) && Inside(hull, p)) << o.name << " off the floor or outside the walls: " << p.x << ", " << p.z;
            // A boss's health bar rides above its head, the tallest thing on a map.
            EXPECT_TRUE(p.y > -0.01f && p.y < 5.5f) << o.name << " at height " << p.y;
            for (const Part& w : walls) {
                if (w.object->transform().IsChildOf(o.transform())) continue;  // a door's own leaf
                const gm::Bounds b = w.box->bounds();
                EXPECT_FALSE(Inside(b, p) && p.y < b.max().y) << o.name << " inside " << w.object->name;
            }
        });

        auto* nav = scene.FindService<gm::NavigationWorld>();
        ASSERT_TRUE(nav && nav->navMesh()) << "no navmesh";
        gm::Vec3 reached;
        ASSERT_TRUE(nav->PathEnd(start, gm::Vec3(exit.x, 0, exit.z), reached)) << "no navmesh at the start or the lift";
        EXPECT_LT(glm::distance(gm::Vec3(reached.x, 0, reached.z), gm::Vec3(exit.x, 0, exit.z)), 1.0f)
            << "the walk from the start ends short of the lift, at " << reached.x << ", " << reached.z;
        gm::Scene::SetActive(nullptr);
    }
}

} // namespace
