// The four casters: the bomber's singles and fans, the flame boss's bands and its lob, the sorcerer's
// draws, shower and ring, the clawed boss's reach.
#include <cmath>
#include <set>

#include "bosses/BossBomber.h"
#include "bosses/BossFixture.h"
#include "bosses/BossFlame.h"
#include "bosses/BossMagic.h"
#include "bosses/BossMarkers.h"
#include "bosses/BossWolverine.h"
#include "combat/BulletAddForce.h"
#include "combat/BulletBomb.h"
#include "combat/SpellBolt.h"
#include "combat/SpellMeteor.h"
#include "combat/Gun.h"
#include "engine/anim/Animator.h"
#include "engine/content/internal/ContentBuilder.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

using namespace gunman;

namespace {

using gm::Vec3;

class CasterBossTest : public bosstest::BossTest {
protected:
    // During a transition the state being entered is reported, not the one being left. A boss that
    // has just turned from running to attacking thus already reads as attacking. Without an
    // animator the answer is an empty name, which matches no expected state.
    std::string StateOf(EnemyController* boss) {
        gm::Animator* anim = boss->GetAnimator();
        if (!anim) return "";
        return anim->IsInTransition() ? anim->GetNextAnimatorStateInfo().name : anim->GetCurrentAnimatorStateInfo().name;
    }
};

TEST_F(CasterBossTest, TheBomberThrowsThreeOrFourSinglesThenAFan) {
    auto* bomber = Boss<BossBomber>("Boss/Bomber", {0, 0, 30});
    Frames(1);
    // A fixed seed makes each sequence repeatable, and twenty of them give both outcomes of the
    // draw a chance to appear.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        gm::Random::InitState(seed);
        // Starts the count of throws afresh, so every seed begins with a first single.
        bomber->attackTime = 0;
        std::vector<int> thrown;
        for (int i = 0; i < 5; ++i) {
            // No frame passes between the throws, so no bomb can burst and the difference is
            // exactly what this call made.
            const int before = Count<BulletBomb>();
            bomber->CreateBomb();
            thrown.push_back(Count<BulletBomb>() - before);
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(thrown[0], 1);
        EXPECT_EQ(thrown[1], 1);
        EXPECT_EQ(thrown[2], 1);
        // The fourth throw decides. If it is a single, the fifth has to be the fan; if it is the
        // fan, the fifth already belongs to the next round and is not checked.
        if (thrown[3] == 1) {
            EXPECT_EQ(thrown[4], 3) << "a fan at the fifth after four singles";
        } else {
            EXPECT_EQ(thrown[3], 3);
        }
        for (BulletBomb* b : Live<BulletBomb>()) scene.DestroyImmediate(b->gameObject());
    }
}

TEST_F(CasterBossTest, TheBombersFanSpreadsTwentyDegreesEachSideOfTheAim) {
    auto* bomber = Boss<BossBomber>("Boss/Bomber", {0, 0, -5});
    Frames(1);
    bomber->attackTime = 4;  // past any draw: the next release is the fan
    bomber->CreateBomb();
    // A multiset keeps duplicates, so the comparison below also proves that there are exactly
    // three bombs.
    std::multiset<int> yaws;
    for (BulletBomb* b : Live<BulletBomb>()) {
        // Rounded first and then wrapped, so an angle of 359.8 becomes 360 and then 0.
        yaws.insert(static_cast<int>(std::lround(b->transform().eulerAngles().y)) % 360);
        EXPECT_EQ(b->damage, static_cast<int>(bomber->damage));
    }
    // The player is straight down the screen from it: the aim is 180°.
    EXPECT_EQ(yaws, (std::multiset<int>{160, 180, 200}));
}

TEST_F(CasterBossTest, TheBomberStandsAndThrowsFromASquaredDistanceOf500) {
    // 500 = 20² + 10²: exact in floats.
    auto* bomber = Boss<BossBomber>("Boss/Bomber", {20, 0, -15});
    // With the agent off the boss cannot walk, so the squared distance stays at the value set here
    // even while it is in its running state.
    bomber->GetComponent<gm::NavMeshAgent>()->SetEnabled(false);
    // The square root of 500 is about 22.4, well inside 30, so sight plays no part in the result.
    bomber->fovDistance = 30;
    Frames(3);
    EXPECT_EQ(bomber->state, State::Attack);
    EXPECT_EQ(StateOf(bomber), "Attack");
    // Now 20² + 10.05² = 501.0, just over the limit, so it has to give up throwing and run.
    bomber->transform().SetPosition({20, 0, -14.95f});
    Frames(3);
    EXPECT_EQ(bomber->state, State::Run);
    EXPECT_EQ(StateOf(bomber), "Run");
}

TEST_F(CasterBossTest, TheBombersLoopingAttackReleasesOneBombAPass) {
    auto* bomber = Boss<BossBomber>("Boss/Bomber", {0, 0, -15});
    int releases = 0, last = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        // Any change counts as a release, not only a rise, because the counter may also start
        // over.
        if (bomber->attackTime != last) {
            ++releases;
            last = bomber->attackTime;
        }
    }
    EXPECT_EQ(bomber->state, State::Attack);
    EXPECT_GE(releases, 2);
    // Four seconds hold about three passes of 1.3 s. One more or less is allowed for where in a
    // pass the watch begins and ends.
    EXPECT_LE(releases, 4) << "one release per 1.3 s pass";
}

TEST_F(CasterBossTest, TheFlameBossChasesFrom550BoltsUpTo400AndLobsBetween) {
    struct Case {
        Vec3 offset;  // squares on the ground that floats hold exactly
        const char* anim;
    };
    // 551.25 (550 itself is no sum of two float squares), 400, 450 and 510.25.
    const Case cases[] = {{{21, 0, 10.5f}, "Run"}, {{0, 0, 20}, "Shot2"}, {{21, 0, 3}, "Skill"}, {{20, 0, 10.5f}, "Skill"}};
    // The squares in order are 441 + 110.25 = 551.25, 400, 441 + 9 = 450 and 400 + 110.25 =
    // 510.25. So 400 itself still gets a bolt, and the lob covers what lies between the two
    // limits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        auto* flame = Boss<BossFlame>("Boss/Flame", Vec3(0, 0, -25) + c.offset);
        flame->GetComponent<gm::NavMeshAgent>()->SetEnabled(false);  // it keeps its distance exactly
        ASSERT_TRUE(flame->currentGun) << "its poison mount handed it the gun";
        EXPECT_FLOAT_EQ(flame->timeDelayAttack, flame->currentGun->fireRate);
        // Waits out one full delay between attacks, plus a little, so the first attack has begun
        // when the state is read.
        Seconds(flame->timeDelayAttack + 0.2f);
        EXPECT_EQ(StateOf(flame), c.anim);
        scene.DestroyImmediate(flame->gameObject());
    }
}

TEST_F(CasterBossTest, TheLobbedShellLandsNearThePlayerAcrossItsBand) {
    auto* flame = Boss<BossFlame>("Boss/Flame", {0, 0, 0});
    flame->GetComponent<gm::NavMeshAgent>()->SetEnabled(false);
    flame->fovDistance = 0;  // it never wakes: only the test's shots
    Frames(1);
    // Squared, these are about 408, 462 and 543: near both ends of the lobbing band and in its
    // middle.
    for (float d : {20.2f, 21.5f, 23.3f}) {
        SCOPED_TRACE(d);
        PlacePlayer({0, 0, -d});
        flame->transform().LookAt({0, 0, -d});
        flame->ShotAddForce();
        // Shells of earlier passes have burst and are inactive, so the only live one is the shell
        // just fired.
        BulletAddForce* shell = Live<BulletAddForce>().front();
        Vec3 landing(0);
        // The position is stored before each frame, so after the burst `landing` holds the last
        // place the shell had while active. Five seconds is the limit for one that never lands.
        for (int i = 0; i < 60 * 5 && shell->gameObject()->activeSelf(); ++i) {
            landing = shell->transform().position();
            Frames(1);
        }
        EXPECT_FALSE(shell->gameObject()->activeSelf()) << "burst on the floor";
        const float gunZ = flame->currentGun->transform().position().z;
        EXPECT_NEAR(landing.z, -d, 2.5f) << "from a gun at z " << gunZ << " landing y " << landing.y;
    }
}

// Each limit is tested on both sides. Out of 100 draws, 1 to 50 give the bolt, 51 to 80 the shower
// and 81 to 100 the ring, which is 50, 30 and 20 per cent.
TEST_F(CasterBossTest, TheSorcerersDrawPicksBoltShowerOrRing) {
    EXPECT_EQ(BossMagic::SpellOf(1), 1);
    EXPECT_EQ(BossMagic::SpellOf(50), 1);
    EXPECT_EQ(BossMagic::SpellOf(51), 2);
    EXPECT_EQ(BossMagic::SpellOf(80), 2);
    EXPECT_EQ(BossMagic::SpellOf(81), 3);
    EXPECT_EQ(BossMagic::SpellOf(100), 3);
}

TEST_F(CasterBossTest, MeteorsFallInsideTheArenasSquareWhereverTheSorcererStands) {
    // Two places well apart, the second outside the square, show that the meteors do not follow
    // the sorcerer.
    for (Vec3 at : {Vec3(12, 0, 20), Vec3(-14, 0, -28)}) {
        auto* magic = Boss<BossMagic>("Boss/Magic", at);
        Frames(1);
        // Each call drops five meteors, so forty calls make the 200 expected below.
        for (int i = 0; i < 40; ++i) magic->CreateBomb2();
        const auto meteors = Live<SpellMeteor>();
        EXPECT_EQ(meteors.size(), 200u);
        // Each axis has 20 whole values. If they are drawn evenly, 200 meteors miss a given end
        // only about once in 30,000 runs, so asking for both ends is reasonable.
        std::set<int> xs, zs;
        for (SpellMeteor* m : meteors) {
            const Vec3 p = m->transform().position();
            EXPECT_GE(p.x, -10);
            EXPECT_LE(p.x, 9);
            EXPECT_GE(p.z, -30);
            EXPECT_LE(p.z, -11);
            EXPECT_FLOAT_EQ(p.y, 0.1f);
            xs.insert(static_cast<int>(p.x));
            zs.insert(static_cast<int>(p.z));
            EXPECT_EQ(m->damage, static_cast<int>(magic->damage));
            // `meteors` is a list of its own, so destroying objects here does not disturb the
            // loop.
            scene.DestroyImmediate(m->gameObject());
        }
        EXPECT_TRUE(xs.count(-10) && xs.count(9) && zs.count(-30) && zs.count(-11))
            << "both ends are drawn: x " << *xs.begin() << ".." << *xs.rbegin() << ", z " << *zs.begin() << ".." << *zs.rbegin();
        scene.DestroyImmediate(magic->gameObject());
    }
}

// Ten steps of 36° close the circle without repeating the first direction. The boss faces 180°,
// itself five steps, so the same set results whether the steps count from its yaw or from zero.
TEST_F(CasterBossTest, TheRingIsTenBoltsAt36DegreeStepsARaisedUnitUp) {
    auto* magic = Boss<BossMagic>("Boss/Magic", {3, 0, 5});
    Frames(1);
    magic->CreateBomb3();
    std::set<int> yaws;
    for (SpellBolt* b : Live<SpellBolt>()) {
        yaws.insert(static_cast<int>(std::lround(b->transform().eulerAngles().y)) % 360);
        EXPECT_NEAR(b->transform().position().y, 1, 1e-4f);
    }
    EXPECT_EQ(yaws, (std::set<int>{0, 36, 72, 108, 144, 180, 216, 252, 288, 324}));
}

TEST_F(CasterBossTest, TheSorcerersBoltDelayNeverDropsBelowHalfASecond) {
    auto* magic = Boss<BossMagic>("Boss/Magic", {0, 0, -15});
    magic->timeDelayAttack = 0.2f;  // content refuses this; a value set in code still cannot flood
    magic->delayTime = 0;
    Frames(2);
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        if (magic->CanAttack()) {
            // The delay may run below zero by the length of one frame before the cast resets it,
            // and by no more.
            EXPECT_GE(magic->delayTime, -1.0f / 60) << "never spent at once";
        }
    }
    // A shower is five meteors but one cast, hence the division. A ring is one cast too, yet
    // counts here as ten bolts.
    int casts = Count<SpellBolt>() + Count<SpellMeteor>() / 5;
    // Two casts a second for six seconds make 12, and the extra ten leave room for the bolts of a
    // ring.
    EXPECT_LE(casts, 6 * 2 + 10) << "no flood of spells";
}

TEST_F(CasterBossTest, ContentRefusesASorcererWithLessThanASecondBetweenSpells) {
    auto bad = std::make_shared<gm::Prefab>();
    bad->path = "Boss/BadMagic";
    bad->file = "Boss/BadMagic (test)";
    bad->root = gm::Json::parse(R"({"name": "Bad", "components": [{"type": "BossMagic", "timeDelayAttack": 0.5}]})");
    gm::ContentBuilder builder(scene);
    // The fields are set only if the objects were built, and a refusal at either step leaves
    // `built` false.
    const bool built = builder.Build(bad, bad->root, nullptr) && builder.SetFields();
    EXPECT_FALSE(built);
    // The message has to name the field, or a failure for some unrelated reason would pass as the
    // expected refusal.
    EXPECT_NE(builder.error().find("timeDelayAttack"), std::string::npos) << builder.error();
    builder.Discard();
}

// At z = -20 it is 5 units from the player, a square of 25, which still claws. At -19.95 the
// square is 5.05² = 25.5, and it runs and throws instead. The knife boss differs: for it exactly
// 25 is already too far.
TEST_F(CasterBossTest, TheClawedBossClawsAt25AndRunsThrowingJustAbove) {
    auto* wolverine = Boss<BossWolverine>("Boss/Wolverine", {0, 0, -20});
    wolverine->GetComponent<gm::NavMeshAgent>()->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(wolverine->state, State::Attack);
    // Either claw state will do, as the test does not fix which of the two is picked.
    EXPECT_TRUE(StateOf(wolverine) == "Attack1" || StateOf(wolverine) == "Attack2") << StateOf(wolverine);
    wolverine->transform().SetPosition({0, 0, -19.95f});
    Frames(2);
    EXPECT_EQ(wolverine->state, State::Run);
    EXPECT_EQ(StateOf(wolverine), "RunAttack");
}

TEST_F(CasterBossTest, TheClawedBossHurtsOnTouchAndATrapDoesNotKillIt) {
    auto* wolverine = Boss<BossWolverine>("Boss/Wolverine", {0, 0, -10});
    wolverine->GetComponent<gm::NavMeshAgent>()->SetEnabled(false);
    wolverine->fovDistance = 0;  // it never wakes: no bombs, only the touch
    Box("Trap", "Obstacle", "Obstacle", {0, 0.5f, -10}, {2, 1, 2}, true);
    Frames(3);
    EXPECT_FALSE(wolverine->isDead);
    const float before = Health();
    // Half a unit from the player, close enough for the bodies to overlap. The health was read
    // just before, so the trap's frames do not count.
    wolverine->transform().SetPosition({0, 0, -25.5f});
    Frames(3);
    // Its own hit, once for the player's two colliders, and the player's rule for touching an enemy.
    EXPECT_FLOAT_EQ(before - Health(), wolverine->damage + 1);
}

TEST_F(CasterBossTest, EachFlameBossGetsItsOwnGunAndTwoLoseTheirMarkers) {
    // Made together, as a map holds them.
    auto pair = InMemory("TwoFlames", R"({"name": "TwoFlames", "children": [
        {"name": "A", "template": "Boss/Flame", "position": [-5, 0, 20]},
        {"name": "B", "template": "Boss/Flame", "position": [5, 0, 20]}]})");
    gm::GameObject* both = gm::Instantiate(pair);
    ASSERT_TRUE(both);
    auto* a = both->transform().Find("A")->gameObject().GetComponent<BossFlame>();
    auto* b = both->transform().Find("B")->gameObject().GetComponent<BossFlame>();
    ASSERT_TRUE(a->currentGun && b->currentGun);
    // The guns must be two separate objects, each under its own boss. A shared one would fire from
    // the wrong place and tie the two attacks together.
    EXPECT_NE(a->currentGun.Get(), b->currentGun.Get());
    EXPECT_TRUE(b->currentGun->transform().IsChildOf(b->transform()));
    // The markers are counted only after a frame, which gives the bosses time to start and notice
    // each other.
    Frames(1);
    EXPECT_EQ(Count<Flame>(), 0) << "two flame bosses: neither keeps its marker";
}

} // namespace
