// Trigger entries: once per pair on both objects, again only after leaving, never between solids,
// in creation order, and nothing from a collider that a handler switched off earlier in the step.
#include <fmt/format.h>

#include "PhysicsFixture.h"

namespace gm::test {
namespace {

using Log = std::vector<std::string>;

TEST_F(PhysicsTest, EntryFiresOnceOnBothSidesAndAgainAfterLeavingAndComingBack) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* ball = Sphere("Ball", {5, 0, 0}, 0.5f);
    Listen(zone);
    Listen(ball);
    Frames(3);
    EXPECT_TRUE(Take().empty());

    ball->transform().SetPosition({1.4f, 0, 0});  // just touching the zone's face
    Step();
    EXPECT_EQ(Take(), (Log{"Zone<-Ball", "Ball<-Zone"}));

    for (float x : {1.0f, 0.0f, -0.5f}) {  // staying inside, moving about
        ball->transform().SetPosition({x, 0, 0});
        Frames(4);
    }
    EXPECT_TRUE(Take().empty());

    ball->transform().SetPosition({0, 3, 0});
    Frames(4);
    EXPECT_TRUE(Take().empty());
    ball->transform().SetPosition({0, 0.5f, 0});
    Frames(4);
    EXPECT_EQ(Take(), (Log{"Zone<-Ball", "Ball<-Zone"}));
}

TEST_F(PhysicsTest, SolidsNeverRaiseEntriesAmongThemselvesButTwoTriggersDo) {
    Listen(Box("Floor", {0, -0.5f, 0}, {20, 1, 20}));
    Listen(Box("Wall", {0, 0.5f, 0}, {1, 2, 1}));    // overlaps the floor
    Listen(Sphere("Rock", {0, 0.5f, 0}, 0.75f));      // overlaps both
    Frames(10);
    EXPECT_TRUE(Take().empty());

    Listen(Sphere("Shot", {0, 5, 0}, 0.2f, true));
    Listen(Box("Gas", {0, 5, 0}, {1, 1, 1}, true));
    Step();
    EXPECT_EQ(Take(), (Log{"Shot<-Gas", "Gas<-Shot"}));
}

TEST_F(PhysicsTest, EntriesOfOneStepComeInCreationOrderOfTheColliders) {
    // Created far from the zone and out of creation order in space; all enter in the same step.
    auto* c = Sphere("C", {-30, 0, 0}, 0.5f);
    auto* a = Sphere("A", {30, 0, 0}, 0.5f);
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* b = Sphere("B", {0, 30, 0}, 0.5f);
    Listen(zone);
    Frames(2);
    b->transform().SetPosition({-1, 0, 0});
    a->transform().SetPosition({1, 0, 0});
    c->transform().SetPosition({0, 1, 0});
    Step();
    // Pairs are ordered by their earlier collider, then the later one: (C,Zone), (A,Zone), (Zone,B).
    EXPECT_EQ(Take(), (Log{"Zone<-C", "Zone<-A", "Zone<-B"}));
}

TEST_F(PhysicsTest, ColliderSwitchedOffByAnEarlierHandlerDeliversNothingMoreInThatStep) {
    auto* first = Sphere("First", {10, 0, 0}, 0.5f);
    auto* second = Sphere("Second", {-10, 0, 0}, 0.5f);
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    Listen(second);
    Listen(zone)->onEnter = [&](Collider& other) {
        if (&other == first) second->SetEnabled(false);
    };
    Frames(2);
    first->transform().SetPosition({1, 0, 0});
    second->transform().SetPosition({-1, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Zone<-First"}));

    // Back on while still inside: it enters anew.
    second->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Log{"Second<-Zone", "Zone<-Second"}));
}

TEST_F(PhysicsTest, HandlersThatDestroyOrDeactivateDoNotUpsetTheStep) {
    auto* zone = Box("Zone", {0, 0, 0}, {6, 2, 2}, true);
    std::vector<Ref<SphereCollider>> shots;
    for (int i = 0; i < 4; ++i) shots.emplace_back(Sphere("Shot" + std::to_string(i), {-2.0f + i * 1.3f, 5, 0}, 0.3f));
    Listen(zone)->onEnter = [&](Collider& other) {
        // The first shot is destroyed at once, the second deactivates the third (which would have
        // destroyed the zone), the fourth destroys the zone itself.
        const std::string name = other.gameObject()->name;
        if (name == "Shot0") scene.DestroyImmediate(other.gameObject());
        if (name == "Shot1") shots[2]->gameObject()->SetActive(false);
        if (name == "Shot2" || name == "Shot3") scene.DestroyImmediate(zone->gameObject());
    };
    Frames(2);
    for (auto& s : shots) s->transform().SetPosition(s->transform().position() - Vec3(0, 5, 0));
    Step();
    EXPECT_EQ(Take(), (Log{"Zone<-Shot0", "Zone<-Shot1", "Zone<-Shot3"}));
    EXPECT_FALSE(shots[0]);
    Frames(5);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, DeactivatedObjectLeavesAndEntersAgainWhenBack) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    Listen(zone);
    Step();
    EXPECT_EQ(Take(), (Log{"Zone<-Ball"}));
    ball->gameObject()->SetActive(false);
    Frames(3);
    ball->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Log{"Zone<-Ball"}));
}

TEST_F(PhysicsTest, EveryEnabledComponentHearsAndAnObjectWithTwoCollidersHearsOnce) {
    // The player carries its mover and a body capsule; a pick-up must not count twice.
    GameObject* player = Object("Player", {10, 0, 0});
    player->AddComponent<CharacterController>();
    player->AddComponent<CapsuleCollider>();
    auto* first = player->AddComponent<EntryLog>(log);
    auto* off = player->AddComponent<EntryLog>(log);
    player->AddComponent<EntryLog>(log);
    off->SetEnabled(false);
    auto* pickup = Sphere("Pickup", {0, 0, 0}, 0.5f, true);
    Listen(pickup);
    Frames(2);
    first->onEnter = [](Collider& other) { EXPECT_EQ(other.gameObject()->name, "Pickup"); };
    player->transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Player<-Pickup", "Player<-Pickup", "Pickup<-Player", "Pickup<-Player"}));
}

TEST_F(PhysicsTest, MoverWalkingIntoAVolumeRaisesTheEntry) {
    GameObject* player = Object("Player", {0, 0, -5});
    auto* mover = player->AddComponent<CharacterController>();
    mover->center = {0, 1, 0};
    Listen(mover);
    Box("Exit", {0, 1, 0}, {2, 2, 2}, true);
    for (int i = 0; i < 70; ++i) {
        mover->Move({0, 0, 5 * kDt});
        Frames(1);
    }
    EXPECT_GT(player->transform().position().z, 0.0f);  // a volume does not stop the mover
    EXPECT_EQ(Take(), (Log{"Player<-Exit"}));
}

// Shapes whose bounds overlap while the shapes themselves may not: the entry follows the shapes.
TEST_F(PhysicsTest, EntriesFollowTheExactShapesNotTheirBounds) {
    struct Case {
        const char* name;
        Vec3 position;
        Quat rotation;
        int kind;  // 0 box 1x1x1, 1 sphere r 0.5, 2 capsule r 0.5 h 3
        bool overlaps;
    };
    const Quat turned = math::Euler(0, 45, 0);
    const Quat lying = math::Euler(0, 0, 90);
    // Against a trigger sphere of radius 1 at the origin.
    const Case cases[] = {
        {"box corner near the sphere, not touching", {1.3f, 0, 1.3f}, Quat(1, 0, 0, 0), 0, false},
        {"box face touching", {1.45f, 0, 0}, Quat(1, 0, 0, 0), 0, true},
        {"turned box corner pointing at it", {1.65f, 0, 0}, turned, 0, true},
        {"turned box, diagonal gap", {1.2f, 0, 1.2f}, turned, 0, false},
        {"sphere just apart", {1.51f, 0, 0}, Quat(1, 0, 0, 0), 1, false},
        {"sphere just touching", {1.49f, 0, 0}, Quat(1, 0, 0, 0), 1, true},
        {"upright capsule beside, in reach of its side", {1.4f, 1.0f, 0}, Quat(1, 0, 0, 0), 2, true},
        {"upright capsule above, its cap apart", {0, 2.6f, 0}, Quat(1, 0, 0, 0), 2, false},
        {"lying capsule, its cap reaching", {2.4f, 0, 0}, lying, 2, true},
        {"lying capsule, corner of its bounds only", {2.2f, 0.9f, 0.9f}, lying, 2, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = fmt::format("Shape{}", i++);
        auto* probe = Sphere(fmt::format("Probe{}", i), {100.0f * i, 50, 0}, 1.0f, true);
        GameObject* o = Object(name, {100.0f * i, 0, 0});
        o->transform().SetRotation(c.rotation);
        if (c.kind == 0) o->AddComponent<BoxCollider>();
        if (c.kind == 1) o->AddComponent<SphereCollider>();
        if (c.kind == 2) o->AddComponent<CapsuleCollider>()->height = 3;
        Listen(probe);
        Step();
        Take();
        probe->transform().SetPosition(o->transform().position() - c.position);
        Step();
        EXPECT_EQ(Take().size(), c.overlaps ? 1u : 0u);
    }
}

} // namespace
} // namespace gm::test

namespace gm::test {

// Colliders made dormant and filled before their first activation, as the content loader makes
// them, must meet like any others.
TEST_F(PhysicsTest, CollidersFilledBeforeTheirFirstActivationStillMeet) {
    GameObject* zone = scene.CreateDormant("Zone", nullptr, true);
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = Vec3(2);
    box->isTrigger = true;
    zone->AddComponent<EntryLog>(log);
    GameObject* ball = scene.CreateDormant("Ball", nullptr, true);
    ball->transform().SetPosition(Vec3(5, 0, 0));
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    scene.FinishCreation(*zone);
    scene.FinishCreation(*ball);
    Step();
    ball->transform().SetPosition(Vec3(0, 0, 0));
    Step();
    EXPECT_EQ(Take(), std::vector<std::string>{"Zone<-Ball"});
}

} // namespace gm::test
