// The character mover: slides along walls, never passes through them even at dash speed, stands on
// ground, and ignores trigger volumes and its own object's colliders.
#include <cmath>

#include "PhysicsFixture.h"

namespace gm::test {
namespace {

class MoverTest : public PhysicsTest {
protected:
    CharacterController* Mover(const Vec3& position) {
        GameObject* o = Object("Player", position);
        auto* cc = o->AddComponent<CharacterController>();
        cc->radius = 0.5f;
        cc->height = 2;
        cc->center = {0, 1, 0};
        return cc;
    }
    // Moves at `velocity` through the controller once a frame for `seconds`.
    void Walk(CharacterController* cc, const Vec3& velocity, float seconds) {
        for (int i = 0; i < int(std::round(seconds / kDt)); ++i) {
            cc->Move(velocity * kDt);
            Frames(1);
        }
    }
};

TEST_F(MoverTest, SlidesAlongAWallInsteadOfStopping) {
    Box("Wall", {0, 1, 5}, {40, 2, 1});  // face at z = 4.5
    auto* cc = Mover({0, 0, 0});
    Walk(cc, {3, 0, 3}, 3);  // diagonally into the wall
    Vec3 p = cc->transform().position();
    EXPECT_NEAR(p.z, 4.0f, 0.02f);  // resting against the face
    EXPECT_GT(p.x, 8.5f);           // and still moved along it (9 without the wall)
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_TRUE(Any(cc->collisionFlags(), CollisionFlags::Sides));
}

TEST_F(MoverTest, NeverPassesThroughAThinWallAtDashSpeed) {
    struct Case {
        const char* name;
        float heading;  // degrees from +z towards +x
        float wallTurn;
        float speed;
    };
    const Case cases[] = {
        {"head on", 0, 0, 20},
        {"glancing", 60, 0, 20},
        {"into a turned wall", 0, 30, 20},
        {"far faster than a dash", 10, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float x = 1000.0f * (&c - cases);  // a wall and a mover of their own for each case
        auto* wall = Box("Wall", {x, 1, 3}, {100, 2, 0.2f});
        wall->transform().SetEulerAngles({0, c.wallTurn, 0});
        auto* cc = Mover({x, 0, 0});
        const Vec3 dir(std::sin(c.heading * math::Deg2Rad), 0, std::cos(c.heading * math::Deg2Rad));
        for (int i = 0; i < 60; ++i) {
            cc->Move(dir * c.speed * kDt);
            Frames(1);
            // The centre stays on the near side of the wall's middle plane, at least a radius away.
            Vec3 local = wall->transform().InverseTransformPoint(cc->transform().position() + Vec3(0, 1, 0));
            ASSERT_LT(local.z, -0.1f - 0.5f + 0.02f) << "frame " << i;
        }
    }
}

TEST_F(MoverTest, GoesThroughAGapWiderThanItselfAndNeverThroughANarrowerOne) {
    struct Case {
        const char* name;
        float gap;      // between the two blocks; the mover is 1 wide
        float heading;  // degrees from +z towards +x
        float speed;
        float depth;  // of the blocks along the way
        bool passes;
    };
    const Case cases[] = {
        {"a doorway", 1.4f, 0, 5, 2, true},
        {"a narrow gap head on", 0.6f, 0, 5, 2, false},
        {"a narrow gap at a dash", 0.6f, 0, 20, 2, false},
        {"a narrow gap from the side", 0.6f, 35, 5, 2, false},
        {"a sliver", 0.1f, 10, 20, 2, false},
        {"beside a thin door leaf", 0.6f, 0, 5, 0.15f, false},
        {"beside a thin door leaf at a slant", 0.6f, 25, 5, 0.15f, false},
        {"beside a thin door leaf at a dash", 0.6f, 15, 20, 0.15f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float x = 1000.0f * (&c - cases);
        // Two blocks, their facing ends c.gap apart, across the mover's way from z = 3.
        Box("Left", {x - c.gap / 2 - 5, 1, 3 + c.depth / 2}, {10, 2, c.depth});
        Box("Right", {x + c.gap / 2 + 5, 1, 3 + c.depth / 2}, {10, 2, c.depth});
        const float back = std::tan(c.heading * math::Deg2Rad) * 3;  // aimed at the gap
        auto* cc = Mover({x - back, 0, 0});
        const Vec3 dir(std::sin(c.heading * math::Deg2Rad), 0, std::cos(c.heading * math::Deg2Rad));
        Walk(cc, dir * c.speed, 2);
        const float z = cc->transform().position().z;
        if (c.passes) EXPECT_GT(z, 3 + c.depth + 0.5f);
        else EXPECT_LT(z, 3.0f - 0.5f + 0.12f) << "held at the blocks' near face (its round end dips into the gap)";
    }
}

TEST_F(MoverTest, StandsOnTheGroundAndIgnoresVolumesAndItsOwnColliders) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    Box("Zone", {0, 1, 3}, {4, 4, 1}, true);
    auto* cc = Mover({0, 0.5f, 0});
    cc->gameObject()->AddComponent<CapsuleCollider>()->center = {0, 1, 0};  // the body collider beside it
    cc->Move({0, -1, 0});  // falls onto the ground
    EXPECT_NEAR(cc->transform().position().y, 0.0f, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
    Walk(cc, {0, 0, 4}, 1.5f);
    EXPECT_NEAR(cc->transform().position().z, 6.0f, 0.01f);  // through the volume, not held by its own capsule
    EXPECT_TRUE(cc->isGrounded());
    cc->Move({0, 3, 0});
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(MoverTest, IsPushedOutOfAnotherCharacter) {
    CapsuleAt("Enemy", {0, 1, 2}, 0.5f, 2);
    auto* cc = Mover({0, 0, 0});
    Walk(cc, {0, 0, 4}, 1);
    EXPECT_LT(cc->transform().position().z, 1.0f + 0.02f);  // two radii from the enemy's centre line
    auto* off = Mover({5, 0, 0});
    off->SetEnabled(false);
    EXPECT_EQ(off->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(off->transform().position(), Vec3(5, 0, 0));  // a switched-off mover stays put
}

} // namespace
} // namespace gm::test
