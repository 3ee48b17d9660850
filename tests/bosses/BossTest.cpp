// The golem, the knife boss and the spear boss on a small map with the player: waking, the golem's
// wind-up and lunge, the melee reaches and their spacing, the spear's stop and its hit box, and the
// one death every boss dies.
#include <cmath>
#include <string>
#include <vector>

#include "bosses/BossGolem.h"
#include "bosses/WindUpMark.h"
#include "bosses/BossKnife.h"
#include "bosses/BossSpear.h"
#include "characters/PlayerController.h"
#include "combat/BulletController.h"
#include "combat/CombatFixture.h"
#include "config/DataConfigFirebase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "base/Utils.h"
#include "ui/UIController.h"

using namespace gunman;

namespace {

using gm::Vec3;

// The player stands at the origin here, so a boss's position on the floor is also its offset from
// him, and the tests read distances straight from positions.
class BossTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        Utils::SetValueHealth(1000);
        Map();
        player = Spawn("Player/Player", {0, 0, 0})->GetComponent<PlayerController>();
    }
    template <class T>
    T* Boss(const std::string& path, Vec3 at, float yaw = 180) {
        return Spawn(path, at, yaw)->GetComponent<T>();
    }
    float Health() const { return Utils::GetCurrentValueHealth(); }
    // The money cases the factory has handed out.
    size_t Cases() { return ObjectPooling::dic_PoolingObject()["Vali"].size(); }
    // Drops the height, so distances are measured on the floor whatever level the two points are
    // at.
    static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
    std::string AnimState(BossController* b) { return b->GetAnimator()->GetCurrentAnimatorStateInfo().name; }

    PlayerController* player = nullptr;
};

TEST_F(BossTest, AGolemWakesWhenThePlayerIsWithinItsSightDistanceAndNotBeyond) {
    // The first pass stands exactly on the limit and the second 0.05 beyond it, which tells <=
    // from <.
    for (float extra : {0.0f, 0.05f}) {
        SCOPED_TRACE(extra);
        auto* golem = Boss<BossGolem>("Boss/Golem", {0, 0, -25});
        Frames(1);
        // Placed on the z axis alone, the golem's distance to the player is its z, with no second
        // coordinate to add a rounding error.
        golem->transform().SetPosition({0, 0, golem->fovDistance + extra});
        Frames(3);
        EXPECT_EQ(golem->Chasing(), extra == 0) << "the test is distance <= fovDistance";
        EXPECT_EQ(golem->state, extra == 0 ? State::Run : State::Idle);
        scene.DestroyImmediate(golem->gameObject());
    }
}

// From the end of the chase: a second of "Skill" when more than a unit away, a strike and no wait
// when closer; then a quarter-second lunge to where the player stood.
TEST_F(BossTest, TheGolemWindsUpOnlyWhenFarAndLungesAQuarterSecond) {
    struct Case {
        float distance;
        bool windUp;
    };
    // The two distances lie on either side of the one unit that decides between winding up and
    // striking at once.
    for (const Case c : {Case{6, true}, Case{0.9f, false}}) {
        SCOPED_TRACE(c.distance);
        auto* golem = Boss<BossGolem>("Boss/Golem", {0, 0, -25});
        golem->timeDelayAttack = 0;  // a one-frame chase
        Frames(1);
        golem->transform().SetPosition({0, 0, c.distance});
        const float before = Health();
        // -1 stands for "not seen yet". Each time is written once, and they fill in order: the
        // attack, then the first step of the lunge, then the first still frame after it.
        double attackAt = -1, lungeAt = -1, stopAt = -1;
        Vec3 last = golem->transform().position();
        std::string anim;
        gm::GameObject* marker = golem->lungeMarker ? golem->lungeMarker->gameObject() : nullptr;
        // The mark must exist even for the case that never shows it, because the loop reads its
        // state every frame.
        ASSERT_TRUE(marker);
        bool marked = false, markedAfterLunge = false;
        // 150 frames are 2.5 s at 60 a second, enough for a wind-up of one second and a lunge of a
        // quarter. The loop ends early once the golem has stopped.
        for (int i = 0; i < 150 && stopAt < 0; ++i) {
            Frames(1);
            const double now = gm::Time::timeAsDouble();
            const Vec3 at = golem->transform().position();
            if (marker->activeInHierarchy()) {
                // The mark lies on the floor where the lunge will end: where the player stands.
                marked = marked || glm::length(Flat(marker->transform().position())) < 0.1f;
                // This runs before `lungeAt` is updated further down, so the frame in which the
                // first step is noticed does not count. Only a mark that is still up on a later
                // frame fails the test.
                markedAfterLunge = markedAfterLunge || lungeAt >= 0;
            }
            // Movement is judged by the floor distance covered in one frame. A lunge of 6 units in
            // a quarter of a second averages 0.4 a frame over its 15 frames, far above the 0.02
            // that counts as a start.
            const float step = glm::length(Flat(at - last));
            last = at;
            if (attackAt < 0 && golem->Attacking()) {
                attackAt = now;
                anim = AnimState(golem);
            }
            // A step is noticed at the end of the frame that made it, so the start is put one
            // frame back.
            if (attackAt >= 0 && lungeAt < 0 && step > 0.02f) lungeAt = now - 1.0 / 60;
            // The first still frame comes one frame after the last moving one, hence the same
            // correction. If the golem moves from S to T, the step is first seen at S + 1/60 and
            // the rest at T + 1/60, so the difference is exactly T - S.
            if (lungeAt >= 0 && stopAt < 0 && step < 1e-4f) stopAt = now - 1.0 / 60;
        }
        ASSERT_GE(attackAt, 0);
        if (c.windUp) {
            EXPECT_EQ(anim, "Skill");
            EXPECT_NEAR(lungeAt - attackAt, BossGolem::kWindUp, 2.5 / 60);
            EXPECT_NEAR(stopAt - lungeAt, BossGolem::kLungeTime, 1.5 / 60);
            EXPECT_TRUE(marked) << "the wind-up marks where it will land";
        } else {
            EXPECT_FALSE(marked) << "a strike at once has no wind-up to mark";
            // Only the beginning of the name is compared, so any state whose name starts with
            // "Attack" passes.
            EXPECT_EQ(anim.rfind("Attack", 0), 0u) << anim;
            // The tolerance of one and a half frames lets the measured gap be zero, one or two
            // whole frames.
            EXPECT_NEAR(lungeAt - attackAt, 1.0 / 60, 1.5 / 60) << "the lunge follows on the next frame";
        }
        EXPECT_FALSE(markedAfterLunge) << "the mark goes as the lunge starts";
        EXPECT_LT(glm::length(Flat(golem->transform().position())), 0.1f) << "it ends where the player stood";
        // At most, not equal: touching an enemy can cost the player health on top of the golem's
        // own damage.
        EXPECT_LE(Health(), before - golem->damage) << "and its body struck him";
        scene.DestroyImmediate(golem->gameObject());
        Frames(1);
    }
}

// The wall is half a unit thick around z = 5, so the face towards the golem at z = 10 lies at
// 5.25. The lunge has to end one radius before that face. The target's height of 3 is there to
// show that it is ignored.
TEST_F(BossTest, TheLungeStopsShortOfTheFirstWallByTheGolemsRadiusAndStaysOnItsLevel) {
    Wall({0, 1, 5}, {8, 2, 0.5f});
    auto* golem = Boss<BossGolem>("Boss/Golem", {0, 0, 10});
    Frames(1);
    const float radius = golem->GetComponent<gm::CapsuleCollider>()->radius;
    const Vec3 from = golem->transform().position();
    const Vec3 end = golem->LungeEnd({0, 3, 0});
    EXPECT_NEAR(end.z, 5.25f + radius, 0.02f);
    EXPECT_NEAR(end.x, 0, 1e-4f);
    EXPECT_FLOAT_EQ(end.y, from.y);
    const Vec3 open = golem->LungeEnd({4.5f, 3, 9});
    EXPECT_NEAR(open.x, 4.5f, 1e-4f) << "no wall on this way: the whole way";
    EXPECT_FLOAT_EQ(open.y, from.y);
}

// The chase is already running when the player dies, so this covers dropping a chase under way as
// well as not beginning a new one.
TEST_F(BossTest, AfterThePlayersDeathTheGolemNeitherChasesNorLunges) {
    auto* golem = Boss<BossGolem>("Boss/Golem", {0, 0, 6});
    ASSERT_TRUE(RunUntil(2, [&] { return golem->Chasing(); }));
    // 2000 is more than the 1000 health the fixture gives him, so one hit ends the game.
    player->TakeDamage(2000);
    ASSERT_EQ(manager->gameStage, GameStage::GameOver);
    Frames(2);
    // Taken two frames after the death, so the last check measures only what the golem drifts from
    // then on.
    const Vec3 at = golem->transform().position();
    Seconds(6);
    EXPECT_FALSE(golem->Chasing());
    EXPECT_FALSE(golem->Attacking());
    EXPECT_LT(glm::length(Flat(golem->transform().position() - at)), 0.3f) << "at most the agent's coasting";
}

TEST_F(BossTest, TheKnifeBossStrikesBelowASquaredDistanceOf25AtMostOnceASecond) {
    auto* knife = Boss<BossKnife>("Boss/Knife", {0, 0, -25});
    Seconds(1.1f);  // past the template's first-strike time
    struct Case {
        Vec3 at;
        bool strikes;
    };
    // The offset (3, 4) gives 9 + 16 = 25 exactly, which must not strike, while 24.9 must. The
    // miss comes first because a strike starts the one-second wait, which would hold back the case
    // after it.
    for (const Case c : {Case{{3, 0, 4}, false}, Case{{std::sqrt(24.9f), 0, 0}, true}}) {
        knife->transform().SetPosition(c.at);
        const float before = Health();
        // Called directly, with no frame in between, so the change in health belongs to this
        // position alone.
        knife->CheckDistanceAttack();
        EXPECT_FLOAT_EQ(before - Health(), c.strikes ? knife->damage : 0) << c.at.x;
    }
    EXPECT_EQ(knife->state, State::Attack);
    const float before = Health();
    knife->CheckDistanceAttack();
    EXPECT_FLOAT_EQ(Health(), before) << "within a second of the last strike";
    // Left to itself it keeps striking, a second or more apart.
    std::vector<double> strikes;
    float last = Health();
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        // A drop in health since the previous frame is taken as one strike, so strikes are timed
        // to the frame.
        if (Health() < last) strikes.push_back(gm::Time::timeAsDouble());
        last = Health();
    }
    ASSERT_GE(strikes.size(), 3u);
    // The thousandth of a second allows for rounding in the summed frame times.
    for (size_t i = 1; i < strikes.size(); ++i) EXPECT_GE(strikes[i] - strikes[i - 1], 1.0 - 1e-3);
}

TEST_F(BossTest, TheSpearBossStopsShortByTwiceThePlayersRadiusAndHalfItsThreshold) {
    auto* spear = Boss<BossSpear>("Boss/Spear", {0, 0, 10});
    Frames(1);
    const Vec3 d = spear->ChaseDestination(player->transform().position());
    // Twice the radius of 0.4 plus half the threshold of 0.5 is 0.8 + 0.25 = 1.05 units between
    // the goal and the player.
    EXPECT_NEAR(glm::length(Flat(d - player->transform().position())), 2 * 0.4f + 0.5f * 0.5f, 1e-4f);
    Frames(2);  // its first refresh
    auto* agent = spear->GetComponent<gm::NavMeshAgent>();
    // With the player at the origin, the length of the destination is the gap itself, so the same
    // 1.05 is expected of the agent.
    EXPECT_NEAR(glm::length(Flat(agent->destination())), 1.05f, 0.05f) << "where its chase heads";
}

TEST_F(BossTest, ABulletIntoTheSpearsHitBoxDamagesTheBoss) {
    player->transform().SetPosition({0, 0, -28});  // out of its sight: it stands
    auto* spear = Boss<BossSpear>("Boss/Spear", {0, 0, 10}, 0);
    Frames(2);
    const gm::Transform& box = spear->hitBoxAttack->transform();
    auto* bullet = factory->CreateBullet<BulletController>(Template("Bullet/Bullet"), box, nullptr);
    // Tag, damage and position are all set before a frame runs, so the first contact already uses
    // these values.
    bullet->tagCheck = "Enemy";
    bullet->damage = 12;
    bullet->transform().SetPosition(box.position() + Vec3(0, 0, 0.4f));
    Frames(2);
    // Exactly 12 is gone, so the bullet counted once, even though the boss has more than one
    // collider it might meet.
    EXPECT_FLOAT_EQ(spear->GetCurrentValue(), spear->GetMaxValue() - 12);
    EXPECT_FALSE(bullet->gameObject()->activeSelf()) << "used up";
}

// The spear halts where its first thrust began, a few units off; the thrust's box reaches the player
// there and the player's contact rule takes the blow. With no reach the box never gets to him.
TEST_F(BossTest, TheSpearsThrustHurtsFromWhereItHalts) {
    for (bool reaches : {true, false}) {
        SCOPED_TRACE(reaches);
        // The pass that reaches him costs the player health, so each pass starts from the full
        // 1000 that the check below compares with.
        Utils::SetValueHealth(1000);
        Seconds(1.1f);  // past the template's first-thrust time, so the first refresh thrusts
        auto* spear = Boss<BossSpear>("Boss/Spear", {0, 0, 6});
        // Changed before the next frames run, so no thrust is made with the template's own reach.
        if (!reaches) spear->thrustReach = 0;
        Seconds(3);
        EXPECT_EQ(Health() < 1000, reaches);
        // It started 6 units away, so it has come less than 1.5 nearer. The damage is therefore
        // the thrust's and not that of a body touching him.
        EXPECT_GT(glm::length(Flat(spear->transform().position())), 4.5f) << "it stops at its first thrust";
        scene.DestroyImmediate(spear->gameObject());
        Frames(1);
    }
}

// However many things strike a dead boss, it died once: one case, one kill, nothing left to hit or
// touch.
TEST_F(BossTest, ABossDiesOnceEveryColliderOffOneCaseOneKill) {
    const char* paths[] = {"Boss/Golem", "Boss/Knife", "Boss/Spear"};
    // Both counters live outside the loop because the cases and the kill count add up over the
    // bosses. Each pass may raise them by one only, despite its three calls that would kill.
    size_t cases = 0;
    int kills = 0;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        auto* boss = Boss<BossController>(path, {0, 0, 20});
        Frames(1);
        boss->TakeDamage(100000);
        boss->TakeDamage(10);
        boss->CharacterDestroy();  // a trap under the corpse
        EXPECT_TRUE(boss->isDead);
        EXPECT_EQ(boss->state, State::Die);
        EXPECT_EQ(Cases(), ++cases);
        EXPECT_EQ(Utils::GetTotalEnemyDead(), ++kills);
        std::vector<gm::Collider*> colliders;
        // The `true` takes in inactive children too, so a collider on a switched-off object is
        // checked as well.
        boss->gameObject()->GetComponentsInChildren<gm::Collider>(colliders, true);
        // With an empty list the loop below would pass without checking anything.
        ASSERT_FALSE(colliders.empty());
        for (gm::Collider* c : colliders) EXPECT_FALSE(c->enabled()) << c->gameObject()->name;
        // Walked into: the golem's body no longer hurts.
        const float before = Health();
        player->transform().SetPosition(boss->transform().position());
        Frames(3);
        EXPECT_FLOAT_EQ(Health(), before);
        // He goes back to the origin so that the next boss meets him at the same distance.
        player->transform().SetPosition({0, 0, 0});
        Seconds(BossController::kDestroyDelay + 0.1f);
        EXPECT_EQ(scene.FindObjectOfType<BossController>(), nullptr) << "removed 3 s after its death";
    }
}

// The HUD is built by hand from the few nodes it needs: a strip, and inside it the image whose
// fill shows the health. The HUD has to switch the strip by way of that image, since it is given
// nothing else.
TEST_F(BossTest, TheHudsBossStripShowsTheBossesHealthWhileItLivesAndHidesAtItsDeath) {
    gm::GameObject* canvas = scene.CreateObject("Canvas");
    // The canvas stays inactive while it is put together, so the controller does not wake before
    // `bossHealth` is set.
    canvas->SetActive(false);
    auto* hud = canvas->AddComponent<UIController>();
    gm::GameObject* strip = scene.CreateObject("Health", &canvas->transform());
    strip->AddComponent<gm::RectTransform>();
    // It starts hidden, so finding it active later shows that the HUD turned it on.
    strip->SetActive(false);
    gm::GameObject* fill = scene.CreateObject("Fill", &strip->transform());
    fill->AddComponent<gm::RectTransform>();
    hud->bossHealth = fill->AddComponent<gm::Image>();
    canvas->SetActive(true);

    auto* knife = Boss<BossKnife>("Boss/Knife", {0, 0, 25});
    Frames(1);  // its start fills its health
    knife->TakeDamage(knife->GetMaxValue() / 4);
    Frames(2);
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_FLOAT_EQ(hud->bossHealth->fillAmount(), 0.75f);
    // Three quarters of the health are left, so a hit of the full maximum surely kills.
    knife->TakeDamage(knife->GetMaxValue());
    Frames(2);
    EXPECT_FALSE(strip->activeSelf());
}

TEST_F(BossTest, TrapsKillTheKnifeAndSpearBossesButNotTheGolem) {
    struct Case {
        const char* path;
        bool dies;
    };
    for (const Case c : {Case{"Boss/Golem", false}, Case{"Boss/Knife", true}, Case{"Boss/Spear", true}}) {
        SCOPED_TRACE(c.path);
        // The player is kept far off, so that no chase draws the boss away from the trap.
        player->transform().SetPosition({0, 0, -28});
        auto* boss = Boss<BossController>(c.path, {8, 0, 20});
        // The trap has the same centre on the floor as the boss, so contact is certain and only
        // the boss's own rule decides whether it dies.
        gm::GameObject* trap = Box("Trap", "Obstacle", "Obstacle", {8, 0.5f, 20}, {2, 1, 2}, true);
        Frames(3);
        EXPECT_EQ(boss->isDead, c.dies);
        scene.DestroyImmediate(trap);
        scene.DestroyImmediate(boss->gameObject());
        Frames(1);
    }
}

// The player is removed before any boss is created, so they start with nobody to find.
TEST_F(BossTest, WithoutAPlayerBossesStandAndStillDieOnce) {
    scene.DestroyImmediate(player->gameObject());
    for (const char* path : {"Boss/Golem", "Boss/Knife", "Boss/Spear"}) {
        SCOPED_TRACE(path);
        auto* boss = Boss<BossController>(path, {0, 0, 5});
        const Vec3 at = boss->transform().position();
        // The attack check is also called by hand, since it has to cope with a missing player even
        // if the boss's own update would not reach it.
        boss->CheckDistanceAttack();
        Seconds(3);
        EXPECT_EQ(boss->state, State::Idle);
        EXPECT_LT(glm::length(boss->transform().position() - at), 0.01f);
        boss->TakeDamage(100000);
        EXPECT_TRUE(boss->isDead);
        scene.DestroyImmediate(boss->gameObject());
    }
}

// The settings are read when a boss is made: the plain one is made at 0 and keeps its values when
// they rise to 50. A setting of 50 adds half, so a value of 10 becomes 15.
TEST_F(BossTest, BossesScaleByTheDifficultyWhenCreated) {
    const char* paths[] = {"Boss/Golem", "Boss/Knife", "Boss/Spear"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Set back to zero on every pass, because the previous one left all three at 50.
        DataConfigFirebase::SetValueDamageEnemyConfigFirebase(0);
        DataConfigFirebase::SetValueHealthEnemyConfigFirebase(0);
        DataConfigFirebase::SetValueSpeedEnemyConfigFirebase(0);
        auto* plain = Boss<BossController>(path, {-5, 0, 25});
        DataConfigFirebase::SetValueDamageEnemyConfigFirebase(50);
        DataConfigFirebase::SetValueHealthEnemyConfigFirebase(50);
        DataConfigFirebase::SetValueSpeedEnemyConfigFirebase(50);
        auto* hard = Boss<BossController>(path, {5, 0, 25});
        EXPECT_FLOAT_EQ(hard->damage, plain->damage * 1.5f);
        EXPECT_FLOAT_EQ(hard->GetMaxValue(), plain->GetMaxValue() * 1.5f);
        EXPECT_FLOAT_EQ(hard->speedMovement, plain->speedMovement * 1.5f);
        scene.DestroyImmediate(plain->gameObject());
        scene.DestroyImmediate(hard->gameObject());
    }
}

} // namespace
