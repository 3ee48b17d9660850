// The two gunners: the standing one never moves and fires only in range; the strafing one's landings.
#include "bosses/BossFixture.h"
#include "bosses/BossNova.h"
#include "bosses/BossNovaSuper.h"
#include "combat/BulletController.h"
#include "combat/Gun.h"
#include "engine/core/Random.h"

using namespace gunman;

namespace {

using gm::Vec3;

// Runs two boss types through simulated frames and judges them by their state, their position and
// the bullets in the shared "EnemyBullet" pool. LiveBullets reads that pool, so it counts live
// shots from the whole scene, not from one gun. The strafing boss is checked in two ways: its
// landing rule as a plain function on fixed inputs, then a long run in which a landing is the
// frame its state leaves Run.
class GunnerBossTest : public bosstest::BossTest {
protected:
    int LiveBullets() {
        int n = 0;
        for (auto& e : ObjectPooling::dic_PoolingObject()["EnemyBullet"])
            if (e && e->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(GunnerBossTest, TheStandingGunnerNeverMovesAndFiresOnlyWhileThePlayerIsInRange) {
    auto* nova = Boss<BossNova>("Boss/Nova", {0, 0, -16});
    ASSERT_TRUE(nova->currentGun) << "its mount handed it the gun";
    EXPECT_FLOAT_EQ(nova->timeDelayAttack, nova->currentGun->fireRate);
    Seconds(4);
    EXPECT_EQ(nova->state, State::Attack);
    EXPECT_GT(LiveBullets(), 0);
    // Three units beyond the sight range, straight along z, so distance alone decides the result.
    PlacePlayer({0, 0, -16 - nova->fovDistance - 3});
    Seconds(0.5f);  // shots already on their way land or fly off
    // Shots fired before the player left would still be counted, so they are switched off first; a
    // live bullet after the next 4 s must then be a new one.
    for (auto& e : ObjectPooling::dic_PoolingObject()["EnemyBullet"]) e->gameObject()->SetActive(false);
    Seconds(4);
    EXPECT_EQ(LiveBullets(), 0) << "out of range: no shot";
    EXPECT_EQ(nova->state, State::Attack) << "it keeps its state";
    PlacePlayer({0, 0, -20});
    // A full delay plus half a second, so a shot falls due wherever the attack timer stood.
    Seconds(nova->timeDelayAttack + 0.5f);
    EXPECT_GT(LiveBullets(), 0) << "back in range: firing again";
    const Vec3 p = nova->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.z, -16);
}

TEST_F(GunnerBossTest, TheStrafingGunnersDestinationRules) {
    struct Case {
        Vec3 from;
        float offset, wander;
        Vec3 to;
    };
    // The offset is added to x and the wander to z, then the limits apply. In the fifth row 5 - 10
    // = -5 is pushed out to -9 and -20 - 5 = -25 is raised to -23; in the fourth -2 + 16 = 14 is
    // cut to 9.
    const Case cases[] = {
        {{0, 0, 0}, 7, 0, {7, 0, 0}},          // x = 0 counts as the left half: it moves right
        {{20, 0, 0}, -7, 0, {-9, 0, 0}},       // from the right it lands at -9 or further left
        {{-9, 0, 0}, 16, 0, {7, 0, 0}},
        {{-2, 0, 0}, 16, 0, {9, 0, 0}},        // never right of 9
        {{5, 0, -20}, -10, -5, {-9, 0, -23}},  // z clamped below
        {{-5, 0, 0}, 8, 3, {3, 0, 2}},         // and above
    };
    for (const Case& c : cases) {
        const Vec3 q = BossNovaSuper::Destination(c.from, c.offset, c.wander);
        EXPECT_FLOAT_EQ(q.x, c.to.x) << c.from.x << " + " << c.offset;
        EXPECT_FLOAT_EQ(q.z, c.to.z) << c.from.z << " + " << c.wander;
    }
}

TEST_F(GunnerBossTest, EveryLandingOfTheStrafingGunnerStaysInsideItsArea) {
    auto* gunner = Boss<BossNovaSuper>("Boss/NovaSuper", {-4, 0, -9});
    ASSERT_TRUE(gunner->currentGun);
    PlacePlayer({0, 0, -20});
    int landings = 0, shotsSeen = 0;
    bool wasRunning = false;
    float minX = 100, maxX = -100;
    for (int i = 0; i < 60 * 60; ++i) {
        const int before = LiveBullets();
        Frames(1);
        // A bullet that ends in the frame another starts hides the rise, so this can undercount;
        // the check on it is therefore a lower bound.
        if (LiveBullets() > before) ++shotsSeen;
        const bool running = gunner->state == State::Run;
        if (wasRunning && !running) {
            ++landings;
            const Vec3 p = gunner->transform().position();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            EXPECT_GE(p.x, -16 - 1e-3f);
            EXPECT_LE(p.x, 9 + 1e-3f);
            EXPECT_GE(p.z, -23 - 1e-3f);
            EXPECT_LE(p.z, 2 + 1e-3f);
        }
        wasRunning = running;
    }
    EXPECT_GE(landings, 10);
    // A jump from the right half lands at -9 or further left, so one crossing is enough to bring
    // the minimum there.
    EXPECT_LT(minX, -9 + 1e-3f) << "it crossed to the left";
    EXPECT_GT(maxX, 0) << "and back to the right";
    // The run may stop between a landing and its shot, so one shot fewer is accepted.
    EXPECT_GE(shotsSeen, landings - 1) << "one shot a cycle, whatever the gun's rate";
}

TEST_F(GunnerBossTest, AStrafingGunnerWithNoSpeedStillStepsAtItsFloor) {
    auto* gunner = Boss<BossNovaSuper>("Boss/NovaSuper", {-4, 0, -9});
    gunner->speedMovement = 0;
    PlacePlayer({0, 0, -20});
    const Vec3 start = gunner->transform().position();
    Seconds(3);
    const Vec3 now = gunner->transform().position();
    // Three seconds at the floor speed would cover 3 * kMinSpeed; half of that is asked for, which
    // leaves room for time spent standing.
    EXPECT_GT(glm::length(now - start), BossNovaSuper::kMinSpeed * 1.5f) << "moving, not stuck for ever or gone";
    // An infinite position would pass the distance check above, so finiteness is tested
    // separately.
    EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.z));
}

} // namespace
