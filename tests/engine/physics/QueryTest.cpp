// Sphere overlaps, rays and sphere casts against every shape: exact shapes, layer masks, trigger
// volumes, creation order, and colliders moved by code since the last physics step.
#include "PhysicsFixture.h"

namespace gm::test {
namespace {

// Keeps the order of the results, so comparing with a list of names checks the order as well as
// which colliders were found.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name);
    return out;
}

// Layer indices, not bits: a mask needs `1u << kEnemy`, while the shape helpers take the index
// itself.
constexpr int kEnemy = 7, kBlock = 8;

TEST_F(PhysicsTest, OverlapSphereFindsTheShapesItTouchesInCreationOrder) {
    // The half diagonal of a unit square is 0.707, so the corner lies at 4 − 0.707 = 3.29, inside
    // the 3.6 reach.
    Box("TurnedBox", {4, 0, 0}, {1, 1, 1})->transform().SetEulerAngles({0, 45, 0});  // a corner points at us
    Sphere("FarSphere", {0, 0, 4.2f}, 0.5f);                                         // 0.1 out of reach
    // The height counts the caps, so the lowest point is at y = 5 − 4/2 = 3.
    CapsuleAt("Capsule", {0, 5, 0}, 0.5f, 4);                                         // its lower cap reaches
    Sphere("NearSphere", {-3, 0, 0}, 0.5f);
    Box("CornerBox", {4, 0, 4}, {2, 2, 2});  // bounds overlap, nearest corner 4.24 away
    Frames(1);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3.6f)),
              (std::vector<std::string>{"TurnedBox", "Capsule", "NearSphere"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, -10, 0}, 1).empty());
}

TEST_F(PhysicsTest, OverlapSphereKeepsToTheMaskAndIncludesTriggersUnlessTold) {
    // All four shapes lie within the radius of 2 used below, so one that is absent from a result
    // was filtered out, not missed.
    Sphere("Enemy", {1, 0, 0}, 0.5f, false, kEnemy);
    Sphere("EnemyZone", {-1, 0, 0}, 0.5f, true, kEnemy);
    Box("Wall", {0, 0, 1}, {1, 1, 1}, false, kBlock);
    auto* off = Sphere("Disabled", {0, 0, -1}, 0.5f, false, kEnemy);
    off->SetEnabled(false);
    Frames(1);
    const LayerMask enemies(1u << kEnemy);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, enemies)), (std::vector<std::string>{"Enemy", "EnemyZone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, enemies, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Enemy"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask(1u << kBlock))), (std::vector<std::string>{"Wall"}));
    // An empty mask selects nothing; it does not stand for "no filter".
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask(0)).empty());
}

TEST_F(PhysicsTest, QueriesSeeCollidersWhereCodeHasJustMovedThem) {
    auto* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    Frames(1);
    ball->transform().SetPosition({20, 0, 0});  // no physics step since
    // The old place is checked as well as the new one: a query using stale positions would still
    // find the ball here.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_EQ(Physics::OverlapSphere({20, 0, 0}, 1).size(), 1u);
    EXPECT_TRUE(Physics::Raycast({20, 0, -5}, {0, 0, 1}, 10));
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10));
}

TEST_F(PhysicsTest, RaycastReportsTheNearestEntryPointNormalAndDistance) {
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float distance;
        Vec3 normal;
    };
    // One shape of each kind along +z; each ray meets one of them first.
    Box("Box", {0, 0, 10}, {2, 2, 2});
    Sphere("Sphere", {5, 0, 10}, 1);
    CapsuleAt("Capsule", {-5, 0, 10}, 1, 4);
    Box("Turned", {10, 0, 10}, {2, 2, 2})->transform().SetEulerAngles({0, 45, 0});
    Frames(1);
    // Each non-zero component of a unit normal turned 45° between two axes, about 0.707.
    const float s = std::sqrt(0.5f);
    // Distances are in world units whatever the direction's length: from y = 10 down to the box's
    // top at y = 1 is 9, not the 3 multiples of (0, −3, 0). The capsule is met from below at y =
    // −2, half its full height of 4, hence 8. The turned box's edge stands half a diagonal, √2,
    // before its centre.
    const Case cases[] = {
        {"box face", {0, 0, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"box from above, direction not unit", {0, 10, 10}, {0, -3, 0}, 9, {0, 1, 0}},
        {"sphere front", {5, 0, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"capsule side", {-5, 0.5f, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"capsule cap from below", {-5, -10, 10}, {0, 1, 0}, 8, {0, -1, 0}},
        {"turned box edge", {10, 0, 0}, {0, 0, 1}, 10 - std::sqrt(2.0f), {-s, 0, -s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 100, LayerMask::Everything(), &hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_TRUE(Near(hit.point, c.origin + glm::normalize(c.direction) * c.distance));
        // The turned box's edge belongs to two faces; either normal is right.
        if (std::string(c.name) != "turned box edge") {
            EXPECT_TRUE(Near(hit.normal, c.normal));
        }
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, 100, LayerMask::Everything(), &hit));
    EXPECT_EQ(hit.transform()->gameObject().name, "Box");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f));  // short of the box
    // A zero vector cannot be normalised, so it has to count as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));   // no direction
}

TEST_F(PhysicsTest, RayPassesThroughTriggersMaskedLayersAndShapesItStartsIn) {
    Box("Exit", {0, 0, 3}, {2, 2, 2}, true);
    Box("Enemy", {0, 0, 6}, {2, 2, 2}, false, kEnemy);
    Box("Wall", {0, 0, 9}, {2, 2, 2}, false, kBlock);
    // Shares its layer with Wall, so the mask for kBlock below does not remove it; it is passed
    // over only because the ray starts inside.
    Box("Around", {0, 0, 0}, {4, 4, 4}, false, kBlock);  // the ray starts inside it
    Frames(1);
    RaycastHit hit;
    // Rays skip triggers by default, whereas OverlapSphere includes them; Exit is nearer but is
    // reported only when Collide is passed, as in the last cast.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), &hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Enemy");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask(1u << kBlock), &hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), &hit, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Exit");
}

TEST_F(PhysicsTest, SphereCastMeetsEachShapeWhereTheSphereFirstTouchesIt) {
    Box("Box", {0, 0, 10}, {2, 2, 2});
    Sphere("Sphere", {5, 0, 10}, 1);
    CapsuleAt("Capsule", {-5, 0, 10}, 1, 4);
    Box("Corner", {10, 0, 10}, {2, 2, 2});
    Frames(1);
    struct Case {
        const char* name;
        Vec3 origin;
        float distance;  // < 0: no contact within 20
    };
    const float r = 0.5f;
    // Off a corner the first touch is on its rounded edge: x 0.3 beyond the face, so 0.4 further in.
    const float edge = 9 - r + r - std::sqrt(r * r - 0.3f * 0.3f);
    // The distance is how far the sphere's centre travels, so a face at 9 is met at 8.5. Spheres
    // touch with centres 1.5 apart: 1.4 off centre leaves √(2.25 − 1.96) ≈ 0.54 along z, giving
    // 9.46. The grazed edge gives 9 − 0.4 = 8.6; at x = 11.6 the box is 0.6 away, more than the
    // radius. A sphere already touching counts as a hit at 0, unlike a ray that starts inside a
    // shape.
    const Case cases[] = {
        {"box face", {0, 0, 0}, 9 - r},
        {"sphere front", {5, 0, 0}, 9 - r},
        {"sphere grazed off centre", {5 + 1.4f, 0, 0}, 10 - std::sqrt(1.5f * 1.5f - 1.4f * 1.4f)},
        {"capsule side", {-5, 0.5f, 0}, 9 - r},
        {"box edge grazed", {11.3f, 0, 0}, edge},
        {"box passed by", {11.6f, 0, 0}, -1},
        {"already touching", {0, 0, 8.7f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction has length 3 on purpose: neither the range of 20 nor the distances may
        // scale with it.
        std::vector<RaycastHit> hits = Physics::SphereCastAll(c.origin, r, {0, 0, 3}, 20);
        if (c.distance < 0) {
            EXPECT_TRUE(hits.empty());
            continue;
        }
        ASSERT_FALSE(hits.empty());
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-3f);
        // `point` is the centre of the sphere at first touch, not the spot on the surface: z = 8.5
        // for the box face, not 9.
        EXPECT_TRUE(Near(hits[0].point, c.origin + Vec3(0, 0, c.distance)));
    }
}

TEST_F(PhysicsTest, SphereCastListsEverythingOnItsWayNearestFirst) {
    // Created first but farthest of the three expected hits, so creation order cannot pass for
    // nearest first. Contact comes at 1.88 for Zone, 5.48 for Enemy and 8.63 for Wall.
    Box("Wall", {0, 0, 9}, {4, 4, 0.5f}, false, kBlock);
    Sphere("Zone", {0, 0, 3}, 1, true);
    CapsuleAt("Enemy", {0, 0, 6}, 0.4f, 2, false, kEnemy);
    // Its near face is at z = 29, past the cast's range of 10.
    Box("Beyond", {0, 0, 30}, {2, 2, 2});
    Frames(1);
    std::vector<std::string> names;
    for (const RaycastHit& h : Physics::SphereCastAll({0, 0, 0}, 0.12f, {0, 0, 1}, 10)) names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Enemy", "Wall"}));
    names.clear();
    for (const RaycastHit& h : Physics::SphereCastAll({0, 0, 0}, 0.12f, {0, 0, 1}, 10, LayerMask(1u << kEnemy | 1u << kBlock),
                                                      QueryTriggerInteraction::Ignore))
        names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Enemy", "Wall"}));
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.12f, {0, 0, 0}, 10).empty()) << "no direction";
}

TEST_F(PhysicsTest, SphereQueryThenRayGivesLineOfSight) {
    // A character at the origin looks for players within 12 and keeps those no wall hides.
    constexpr int kPlayer = 6;
    const LayerMask targets(1u << kPlayer), obstacles(1u << kBlock);
    CapsuleAt("Hidden", {0, 1, 8}, 0.5f, 2, false, kPlayer);
    CapsuleAt("Seen", {6, 1, 0}, 0.5f, 2, false, kPlayer);
    // Its nearest side is about 12.5 away, just outside the search radius of 12.
    CapsuleAt("TooFar", {-13, 1, 0}, 0.5f, 2, false, kPlayer);
    Box("Wall", {0, 1, 4}, {4, 4, 0.2f}, false, kBlock);
    Box("Pickup", {3, 1.5f, 0}, {1, 1, 1}, true, kBlock);  // a volume on the way does not hide
    Frames(1);
    const Vec3 eye(0, 0, 0);
    std::vector<std::string> visible;
    for (Collider* c : Physics::OverlapSphere(eye, 12, targets)) {
        Vec3 p = c->transform().position();
        // Start and end are both raised by 1.5, so the ray runs parallel to the line from eye to
        // target. Towards Seen it enters Pickup at about y = 1.92, and passes because rays skip
        // triggers by default. The mask holds only kBlock, so the target's own capsule cannot hide
        // it.
        if (!Physics::Raycast(eye + Vec3(0, 1.5f, 0), p - eye, glm::length(p - eye), obstacles))
            visible.push_back(c->gameObject()->name);
    }
    EXPECT_EQ(visible, (std::vector<std::string>{"Seen"}));
}

} // namespace
} // namespace gm::test
