// The ninja: its path choice, the walk-walk-dash-throw loop, its darts, a short path, and its death.
#include <cmath>
#include <set>

#include "bosses/BossFixture.h"
#include "bosses/BossNinja.h"
#include "combat/Darts.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

using namespace gunman;

namespace {

using gm::Vec3;

// Puts the ninja on a path of plain scene objects built by Ninja(), steps frames and reads its
// state, dashIndex, isAttack and the active entries of the "Darts" pool. PathIndex and Attack are
// also called directly and repeatedly, to collect the full set of random outcomes. The two death
// tests kill it at different points of its loop, mid-walk and in the wind-up, and then watch for
// movement, animation or darts that should no longer come.
class NinjaBossTest : public bosstest::BossTest {
protected:
    // A ninja on a five-point path around (0, -15), as the map lays it out.
    BossNinja* Ninja(int points = 5) {
        auto* ninja = Boss<BossNinja>("Boss/Ninja", {0, 0, -8});
        const Vec3 at[] = {{0, 0, -8}, {5, 0, -12}, {4, 0, -19}, {-4, 0, -19}, {-5, 0, -12}};
        // Drops the points the template may carry, so the path holds just the ones made below.
        ninja->pathMove.clear();
        // The table has five positions, so points must not exceed 5. The ninja is spawned on the
        // first of them.
        for (int i = 0; i < points; ++i) {
            gm::GameObject* p = scene.CreateObject("P" + std::to_string(i));
            p->transform().SetPosition(at[i]);
            ninja->pathMove.emplace_back(p);
        }
        return ninja;
    }
    int LiveDarts() {
        int n = 0;
        for (auto& e : ObjectPooling::dic_PoolingObject()["Darts"])
            if (e && e->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(NinjaBossTest, ThePathIndexWrapsBothWays) {
    BossNinja* ninja = Ninja();
    struct Case {
        int from;
        std::set<int> to;
    };
    // The five points form a ring: from 4 the next is 0 and the previous 3, from 0 they are 1 and
    // 4.
    for (const Case& c : {Case{4, {0, 3}}, Case{0, {1, 4}}, Case{2, {1, 3}}}) {
        std::set<int> seen;
        // Fixed seeds make the picks repeatable. Comparing whole sets means both neighbours must
        // turn up and no other index may.
        for (uint64_t seed = 1; seed <= 16; ++seed) {
            gm::Random::InitState(seed);
            // Set again before each pick, so the start is the same whatever the last call left
            // behind.
            ninja->pointIndex = c.from;
            seen.insert(ninja->PathIndex());
        }
        EXPECT_EQ(seen, c.to) << "from " << c.from;
    }
}

TEST_F(NinjaBossTest, ItWalksTwiceThenDashesThenThrowsAndStartsOver) {
    BossNinja* ninja = Ninja();
    PlacePlayer({0, 0, -20});
    std::vector<int> moves;  // dashIndex at each new move
    int last = ninja->dashIndex;
    double dashEnd = -1, firstDarts = -1;
    State during = State::Idle;
    for (int i = 0; i < 60 * 12; ++i) {
        const State before = ninja->state;
        const int darts = LiveDarts();
        Frames(1);
        // A move shows as a change of dashIndex. The first one is also accepted when isAttack is
        // on and the index has not changed yet.
        if (ninja->dashIndex != last || (moves.empty() && ninja->isAttack)) {
            moves.push_back(ninja->dashIndex);
            last = ninja->dashIndex;
        }
        // The first entry into Attack marks the end of the dash; the dashEnd test keeps later
        // rounds from overwriting it.
        if (before != State::Attack && ninja->state == State::Attack && dashEnd < 0) dashEnd = gm::Time::timeAsDouble();
        if (firstDarts < 0 && LiveDarts() > darts) {
            firstDarts = gm::Time::timeAsDouble();
            during = ninja->state;
        }
    }
    ASSERT_GE(moves.size(), 6u);
    const std::vector<int> loop = {1, 2, 0, 1, 2, 0};
    // Index 1 and 2 are the walks and 0 the dash, so six entries cover two full rounds.
    EXPECT_EQ(std::vector<int>(moves.begin(), moves.begin() + 6), loop);
    ASSERT_GT(dashEnd, 0);
    ASSERT_GT(firstDarts, 0) << "the throw released darts";
    // The millisecond taken off allows for rounding in the summed frame times.
    EXPECT_GT(firstDarts - dashEnd, BossNinja::kThrowWindUp - 1e-3) << "after the wind-up";
    EXPECT_LT(firstDarts - dashEnd, BossNinja::kThrowWindUp + 1.0) << "within the throw";
    EXPECT_EQ(during, State::Attack) << "standing and facing the player";
}

TEST_F(NinjaBossTest, DartsSpreadAFewWholeDegreesAndFlyAtWholeSpeeds) {
    BossNinja* ninja = Ninja();
    Frames(1);
    // Heading 100 keeps the darts between 95 and 104 degrees, far from the 0/360 wrap, so a plain
    // subtraction gives the offset.
    ninja->transform().SetRotation(gm::math::Euler(0, 100, 0));
    std::set<int> offsets, speeds;
    for (int i = 0; i < 60; ++i) {
        // Called directly, without the walk and wind-up, and often enough for every offset and
        // speed to come up.
        ninja->Attack();
        for (auto& e : ObjectPooling::dic_PoolingObject()["Darts"]) {
            auto* d = dynamic_cast<Darts*>(e.Get());
            if (!d || !d->gameObject()->activeSelf()) continue;
            const float off = d->transform().eulerAngles().y - 100;
            EXPECT_NEAR(off, std::round(off), 1e-3f);
            offsets.insert(static_cast<int>(std::lround(off)));
            speeds.insert(static_cast<int>(d->speed));
            EXPECT_EQ(d->tagCheck, "Player");
            EXPECT_FLOAT_EQ(d->damage, ninja->damage);
            // Switched off once read, so the next round doesn't read this dart again.
            d->gameObject()->SetActive(false);
        }
    }
    // The upper ends are left out: offsets run from -5 to 4 and not 5, speeds from 15 to 19 and
    // not 20.
    EXPECT_EQ(offsets, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(speeds, (std::set<int>{15, 16, 17, 18, 19}));
}

TEST_F(NinjaBossTest, WithFewerThanFivePathPointsItStaysIdle) {
    BossNinja* ninja = Ninja(4);
    PlacePlayer({0, 0, -15});
    Seconds(3);
    EXPECT_EQ(ninja->state, State::Idle);
    EXPECT_FALSE(ninja->isAttack);
    const Vec3 p = ninja->transform().position();
    // Still at its spawn z, though the player stood 7 units away for 3 s.
    EXPECT_FLOAT_EQ(p.z, -8);
}

TEST_F(NinjaBossTest, KilledMidWalkItStopsAtOnceAndOnlyItsOwnTweensEnd) {
    BossNinja* ninja = Ninja();
    gm::GameObject* prop = scene.CreateObject("Spinner");
    // At 50 s this tween outlasts the test, so if it stops, the ninja's death stopped it.
    gm::Tweens::DOMoveX(prop->transform(), 100, 50).SetEase(gm::Ease::Linear);
    PlacePlayer({0, 0, -20});
    Seconds(0.6f);  // on its first walk
    ASSERT_TRUE(ninja->isAttack);
    ninja->TakeDamage(1e6f);
    const Vec3 at = ninja->transform().position();
    const float propX = prop->transform().position().x;
    Seconds(2.5f);
    // Exact equality, because even a small drift would mean that a walk tween is still writing the
    // position.
    EXPECT_EQ(ninja->transform().position(), at) << "the walk stopped";
    EXPECT_GT(prop->transform().position().x, propX) << "another object's tween went on";
    EXPECT_EQ(LiveDarts(), 0);
}

TEST_F(NinjaBossTest, KilledInItsThrowWindUpItStaysDownAndThrowsNothing) {
    BossNinja* ninja = Ninja();
    PlacePlayer({0, 0, -20});
    // The state becomes Attack before the darts leave, so the kill below falls inside the wind-up.
    ASSERT_TRUE(RunUntil(12, [&] { return ninja->state == State::Attack; })) << "the first throw's wind-up";
    ninja->TakeDamage(1e6f);
    gm::Animator* anim = ninja->GetAnimator();
    ASSERT_TRUE(anim);
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        // During a blend the current state is still the old one, so the state being entered is
        // read instead. That lets the check hold from the first frame after the kill.
        const auto heading = anim->IsInTransition() ? anim->GetNextAnimatorStateInfo() : anim->GetCurrentAnimatorStateInfo();
        ASSERT_EQ(heading.name, "Die") << "frame " << frame;
    }
    EXPECT_EQ(LiveDarts(), 0);
    EXPECT_FALSE(anim->GetBool("atk")) << "no throw was asked of the corpse";
}

} // namespace
