// The regular enemies in a small map: melee reach and pace, the shooter's sight and timing, money
// drops, traps, and the binding to the player.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/EnemyKnifeController.h"
#include "characters/EnemyShooterController.h"
#include "characters/EnemyTankerController.h"
#include "characters/PlayerController.h"
#include "combat/BulletController.h"
#include "combat/CombatFixture.h"
#include "combat/Gun.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/visual/ModelRenderer.h"
#include "base/Utils.h"

using namespace gunman;

namespace {

using gm::Vec3;

// Each test starts from the same place: a player at the origin, saved health of 1000, and one wall
// at z = 6 that only matters to a shooter placed beyond it.
class EnemyTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        // Part of the arithmetic below: the chaser test reads total damage as 1000 minus the
        // health that is left.
        Utils::SetValueHealth(1000);
        Map([this](gm::Transform* map) { Wall({0, 1, 6}, {6, 2, 0.5f}, map); });
        player = Spawn("Player/Player", {0, 0, 0})->GetComponent<PlayerController>();
    }
    template <class T>
    T* Enemy(const std::string& path, Vec3 at) {
        return Spawn(path, at)->GetComponent<T>();
    }
    float Health() const { return Utils::GetCurrentValueHealth(); }
    // Counts only active pool entries, so a bullet that has gone back to the pool no longer shows.
    // Empty entries are skipped.
    int LiveBullets() {
        int n = 0;
        for (auto& e : ObjectPooling::dic_PoolingObject()["EnemyBullet"])
            if (e && e->gameObject()->activeSelf()) ++n;
        return n;
    }
    PlayerController* player = nullptr;
};

TEST_F(EnemyTest, MeleeReachIsASquaredDistanceBelowTheMembersThreshold) {
    struct Case {
        const char* path;
        float squared;
        Vec3 at;  // the thresholds themselves sit where the square comes out exact
        bool strikes;
    };
    // The compare is strict: (1, 1, 1) squares to exactly 3 and (1, 0, 1) to exactly 2, and
    // neither strikes. The square roots put the other two 0.1 below the threshold in squared
    // terms.
    const Case cases[] = {{"Enemy/Tanker", 2.9f, {std::sqrt(2.9f), 0, 0}, true},
                          {"Enemy/Tanker", 3.0f, {1, 1, 1}, false},
                          {"Enemy/Knife", 1.9f, {std::sqrt(1.9f), 0, 0}, true},
                          {"Enemy/Knife", 2.0f, {1, 0, 1}, false}};
    // Without this wait a blow could be refused for coming too early, and a strike case would fail
    // for a reason other than distance.
    Seconds(1);  // past the templates' first-blow times
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.squared));
        // Made out of its sight range, so no refresh of its own strikes before the test's blow.
        EnemyController* e = Enemy<EnemyController>(c.path, {0, 0, -25});
        // Lets the new enemy initialise before it is moved and told to strike.
        Frames(1);
        // Both positions are set right before the blow with no frame between, so no movement can
        // change the distance under test.
        e->transform().SetPosition(c.at);
        player->transform().SetPosition({0, 0, 0});
        const float before = Health();
        e->CheckDistanceAttack();
        EXPECT_FLOAT_EQ(before - Health(), c.strikes ? e->damage : 0);
        // Removed, with a frame to settle, so this enemy cannot add a blow of its own to the next
        // case.
        scene.Destroy(e->gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, AChaserStrikesAtMostOncePerSecondAndOnlyAtItsRefreshes) {
    // Two units away is 4 squared, beyond the knife's threshold of 2, so it has to close in before
    // its first blow.
    auto* knife = Enemy<EnemyKnifeController>("Enemy/Knife", {0, 0, 2});
    std::vector<double> blows;
    float last = Health();
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        // Health is sampled after each frame, so a blow is timed to the frame it lands in.
        if (Health() < last) blows.push_back(gm::Time::timeAsDouble());
        last = Health();
    }
    // Three blows give at least two gaps, without which the loop below would prove little.
    ASSERT_GE(blows.size(), 3u) << "it reached the player and kept striking";
    for (size_t i = 1; i < blows.size(); ++i) EXPECT_GE(blows[i] - blows[i - 1], 1.0 - 1e-3);
    EXPECT_EQ(knife->state, State::Run);
    // Also catches two blows landing in one frame: the list would hold them as one, and the damage
    // would exceed the count.
    EXPECT_FLOAT_EQ(1000 - Health(), knife->damage * blows.size());
}

TEST_F(EnemyTest, AShooterBehindAWallNeitherTurnsNorFires) {
    auto* shooter = Enemy<EnemyShooterController>("Enemy/Shooter", {0, 0, 8});
    // The player lies towards yaw 180 from here, so any turn towards him would show up as a change
    // from 90.
    shooter->transform().SetRotation(gm::math::Euler(0, 90, 0));
    Seconds(2);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_NE(shooter->state, State::Attack);
    EXPECT_NEAR(gm::math::EulerAngles(shooter->transform().rotation()).y, 90, 0.01f);
}

TEST_F(EnemyTest, AShooterInSightFiresAQuarterSecondAfterItsShotStartsThenWaitsItsCooldown) {
    // Along x the wall is not in the way, and facing the player means looking down negative x.
    auto* shooter = Enemy<EnemyShooterController>("Enemy/Shooter", {4, 0, 0});
    ASSERT_TRUE(shooter->currentGun) << "its mount handed it the gun";
    double attackStart = -1, firstShot = -1, secondStart = -1;
    for (int i = 0; i < 60 * 4 && secondStart < 0; ++i) {
        // CanAttack goes from true to false in the frame an attack starts. Reading it on both
        // sides of the frame catches that edge: the first one is the attack timed here, the second
        // ends the loop.
        const bool could = shooter->CanAttack();
        const int bullets = LiveBullets();
        Frames(1);
        if (could && !shooter->CanAttack()) {
            if (attackStart < 0) attackStart = gm::Time::timeAsDouble();
            else secondStart = gm::Time::timeAsDouble();
        }
        if (firstShot < 0 && LiveBullets() > bullets) firstShot = gm::Time::timeAsDouble();
    }
    ASSERT_GE(attackStart, 0);
    ASSERT_GE(firstShot, 0);
    // The shot leaves a quarter second into the attack: not a frame before, at most a frame after.
    EXPECT_GT(firstShot - attackStart, 0.25 - 1.0 / 60 - 1e-4);
    // With a frame of about 0.0167 s, the two bounds allow 0.233 to 0.267 s.
    EXPECT_LT(firstShot - attackStart, 0.25 + 1.0 / 60 + 1e-4);
    ASSERT_GE(secondStart, 0);
    // The cooldown runs from attack start to attack start, not from the moment the bullet leaves.
    EXPECT_NEAR(secondStart - attackStart, shooter->timeDelayAttack, 1.0 / 60 + 1e-4);
    const Vec3 f = shooter->transform().forward();
    EXPECT_LT(f.x, -0.99f) << "turned to the player";
}

TEST_F(EnemyTest, AboutAQuarterOfDeathsDropMoneyAndEachCountsAsAKill) {
    const int deaths = 400;
    for (int i = 0; i < deaths; ++i) {
        auto* e = Enemy<EnemyKnifeController>("Enemy/Knife", {float(i % 20) - 10, 0, 20});
        e->TakeDamage(1000);
        EXPECT_TRUE(e->isDead);
        // No frame runs in this loop, so the drop and the kill count must both happen inside
        // TakeDamage.
        scene.DestroyImmediate(e->gameObject());
    }
    // A quarter of 400 is 100; the bounds let chance move the count between about 76 and 124.
    const auto drops = static_cast<int>(ObjectPooling::dic_PoolingObject()["Money"].size());
    EXPECT_GT(drops, deaths * 0.19);
    EXPECT_LT(drops, deaths * 0.31);
    EXPECT_EQ(Utils::GetTotalEnemyDead(), deaths);
}

TEST_F(EnemyTest, ATrapKillsAnEnemyOutrightWhateverItsHealth) {
    auto* tanker = Enemy<EnemyTankerController>("Enemy/Tanker", {-6, 0, 0});
    Box("Trap", "Obstacle", "Obstacle", {-6, 0.5f, 0}, {2, 1, 2}, true);
    Frames(3);
    EXPECT_TRUE(tanker->isDead);
    EXPECT_EQ(tanker->state, State::Die);
    EXPECT_FLOAT_EQ(tanker->GetCurrentValue(), 0);
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 1);
    gm::Transform& body = tanker->GetComponentInChildren<gm::ModelRenderer>()->transform();
    // Taken before the body starts to sink, as the height both later checks compare with.
    const float standing = body.position().y;
    // A body lies 1.8 s, then sinks over the last 1.2 s of its 3 s.
    Seconds(1.7f);
    EXPECT_FLOAT_EQ(body.position().y, standing) << "the body lies a while first";
    // Now 2.9 s after the trap frames, so the sinking that began at 1.8 s is nearly done but the
    // object still exists.
    Seconds(1.2f);
    EXPECT_LT(body.position().y, standing - 0.5f) << "then sinks into the floor rather than vanish";
    EXPECT_NE(scene.FindObjectOfType<EnemyTankerController>(), nullptr) << "still there just before 3 s";
    Seconds(0.2f);
    EXPECT_EQ(scene.FindObjectOfType<EnemyTankerController>(), nullptr) << "removed 3 s after its death";
}

TEST_F(EnemyTest, ChasersGetTheirSpeedBonusOnceAndDifficultyScalesAtCreation) {
    // The knife's bonus is drawn from 0..7.5, the tanker's from 0.25..2: many draws fill each range
    // to near its ends and never leave it.
    struct Range {
        // The extremes start inverted, so the first Add sets both.
        float low = 1e9f, high = -1e9f;
        void Add(float v) { low = std::min(low, v); high = std::max(high, v); }
    } knifeBonus, tankerBonus;
    EnemyKnifeController* knife = nullptr;
    // With even draws, one knife bonus in 15 falls below 0.5, so 150 draws all missing that end
    // has a chance of about 3 in 100,000.
    for (int i = 0; i < 150; ++i) {
        knife = Enemy<EnemyKnifeController>("Enemy/Knife", {float(i % 15) - 7, 0, -5});
        // The bonus is recovered as the agent's speed minus the base speed. No frame has run since
        // the spawn, so it must already be applied at creation.
        knifeBonus.Add(knife->GetComponent<gm::NavMeshAgent>()->speed - knife->speedMovement);
        auto* tanker = Enemy<EnemyTankerController>("Enemy/Tanker", {float(i % 15) - 7, 0, 5});
        tankerBonus.Add(tanker->GetComponent<gm::NavMeshAgent>()->speed - tanker->speedMovement);
    }
    EXPECT_GE(knifeBonus.low, 0.0f);
    EXPECT_LT(knifeBonus.low, 0.5f);
    EXPECT_GT(knifeBonus.high, 7.0f);
    EXPECT_LE(knifeBonus.high, 7.5f + 1e-4f);
    EXPECT_GE(tankerBonus.low, 0.25f - 1e-4f);
    EXPECT_LT(tankerBonus.low, 0.4f);
    EXPECT_GT(tankerBonus.high, 1.85f);
    EXPECT_LE(tankerBonus.high, 2.0f + 1e-4f);
    Frames(1);
    EXPECT_FLOAT_EQ(knife->GetCurrentValue(), knife->GetMaxValue()) << "full at Init";
}

} // namespace
