// The shipped level maps: every one loads, and each gives the player a floor under his start, walls
// around the arena and an exit lift far enough up the screen, its trigger closed until the map is clear.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "combat/ElevatorController.h"
#include "game/GameManager.h"
#include "characters/MapController.h"

namespace {

// The maps built so far; the rest are to come, and then this covers every map.
constexpr int kPlayable[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 19, 20, 21, 22, 24, 26, 27, 29};

struct Part {
    gm::GameObject* object;
    gm::BoxCollider* box;
};

std::vector<Part> Tagged(gm::GameObject& root, const char* tag) {
    std::vector<gm::BoxCollider*> boxes;
    root.GetComponentsInChildren(boxes, true);
    std::vector<Part> out;
    for (gm::BoxCollider* b : boxes)
        if (b->gameObject()->CompareTag(tag)) out.push_back({b->gameObject(), b});
    return out;
}

TEST(MapTemplatesTest, EveryMapHasAFloorWallsAndALiftUpTheScreenFromTheStart) {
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

        auto ground = Tagged(*map, "Ground");
        ASSERT_EQ(ground.size(), 1u);
        EXPECT_EQ(ground[0].object->layer, gm::Layers::NameToLayer("Ground"));
        EXPECT_FALSE(ground[0].box->isTrigger);
        gm::Bounds floor = ground[0].box->bounds();
        EXPECT_NEAR(floor.max().y, 0, 1e-4) << "the floor's top is at the player's feet";

        auto walls = Tagged(*map, "Block");
        ASSERT_GE(walls.size(), 4u);
        for (const Part& w : walls) {
            EXPECT_EQ(w.object->layer, gm::Layers::NameToLayer("Block")) << w.object->name;
            EXPECT_GE(w.box->bounds().size.y, 1.5f - 1e-4) << w.object->name;
        }
        auto wallAt = [&](auto pred) {
            return std::any_of(walls.begin(), walls.end(), [&](const Part& w) { return pred(w.box->bounds()); });
        };
        EXPECT_TRUE(wallAt([&](const gm::Bounds& b) { return b.max().x <= -7 + 1e-4 && b.min().z < start.z && b.max().z > start.z; }))
            << "a wall on the left";
        EXPECT_TRUE(wallAt([&](const gm::Bounds& b) { return b.min().x >= 7 - 1e-4 && b.min().z < start.z && b.max().z > start.z; }))
            << "a wall on the right";
        EXPECT_TRUE(wallAt([&](const gm::Bounds& b) { return b.max().z < start.z && b.min().x < 0 && b.max().x > 0; }))
            << "a wall behind the start";

        // A playable map: its controller on the root with its enemy container, and the lift's controller.
        if (std::find(std::begin(kPlayable), std::end(kPlayable), n) != std::end(kPlayable)) {
            auto* controller = map->GetComponent<MapController>();
            ASSERT_TRUE(controller) << "no MapController on the map's root";
            gm::GameObject* enemies = controller->transGetChildEnemy.Get();
            ASSERT_TRUE(enemies) << "the MapController names no enemy container";
            EXPECT_TRUE(enemies->transform().IsChildOf(map->transform()));
            EXPECT_GT(enemies->transform().childCount(), 0u) << "the container holds the map's enemies";
            std::vector<ElevatorController*> lifts;
            map->GetComponentsInChildren(lifts, true);
            EXPECT_EQ(lifts.size(), 1u) << "one ElevatorController";
        }

        auto lift = Tagged(*map, "Elevator");
        ASSERT_EQ(lift.size(), 1u);
        EXPECT_TRUE(lift[0].box->isTrigger);
        EXPECT_FALSE(lift[0].box->enabled()) << "opened by the player once the map is clear";
        gm::Vec3 exit = lift[0].box->bounds().center;
        EXPECT_GE(exit.z - start.z, 30);
        EXPECT_LE(exit.z - start.z, 63);
        for (gm::Vec3 p : {start, gm::Vec3(exit.x, 0, exit.z)}) {
            EXPECT_TRUE(p.x > floor.min().x && p.x < floor.max().x && p.z > floor.min().z && p.z < floor.max().z)
                << "on the floor: " << p.x << ", " << p.z;
        }
        gm::Scene::SetActive(nullptr);
    }
}

} // namespace
