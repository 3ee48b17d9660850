// What a player reads before a boss strikes: every boss with a wind-up glows and shows its floor mark
// through it, the mark goes once the attack has landed, and a boss killed mid wind-up leaves neither.
#include <algorithm>
#include <string>
#include <vector>

#include "bosses/BossController.h"
#include "bosses/BossFixture.h"
#include "bosses/BossNinja.h"
#include "bosses/LandingMark.h"
#include "bosses/WindUpMark.h"
#include "combat/BulletBomb.h"

using namespace gunman;

namespace {

using gm::Vec3;

struct Case {
    const char* boss;
    Vec3 at;
    const char* mark;
};
// Each boss where its wind-up comes soon, with the mark it shows (the player stands at (0, 0, -25)).
const Case kCases[] = {
    {"Golem", {0, 0, -12.5f}, "LungeMarker"},   // a lunge's end
    {"Knife", {0, 0, -18}, "ReachMark"},        // its reach, while its next blow is ready
    {"Spear", {0, 0, -16}, "ThrustMark"},       // the thrust's line
    {"Bomber", {0, 0, -13}, "LandingDisc"},     // where each bomb comes down
    {"Wolverine", {0, 0, -13}, "LandingDisc"},
    {"Flame", {0, 0, -4}, "LobMark"},           // the shell's landing, in the lobbing band
    {"Flame", {0, 0, -10}, "BoltMark"},         // the bolt's way, closer in
    {"Ninja", {0, 0, -12}, "DashMark"},         // a dash's end
    {"NovaSuper", {6, 0, -15}, "StepMark"},     // a side-step's end
    {"Nova", {0, 0, -17}, "AimMark"},           // a standing shotgun's aim
    {"Magic", {0, 0, -15}, nullptr},            // bolt, ring or shower: the draw decides
};

class BossTelegraphTest : public bosstest::BossTest {
protected:
    static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
    // A boss of the shipped templates; the ninja gets a five-point path round its start, as its map lays one.
    BossController* Make(const std::string& name, Vec3 at) {
        auto* boss = Boss<BossController>("Boss/" + name, at);
        if (auto* ninja = dynamic_cast<BossNinja*>(boss)) {
            const Vec3 path[] = {{0, 0, 0}, {5, 0, -4}, {4, 0, -11}, {-4, 0, -11}, {-5, 0, -4}};
            ninja->pathMove.clear();
            for (const Vec3& p : path) {
                gm::GameObject* point = scene.CreateObject("P");
                point->transform().SetPosition(at + p);
                ninja->pathMove.emplace_back(point);
            }
        }
        return boss;
    }
    // The marks shown now: the boss's own, or every one in the scene (a bomb in flight carries its own).
    std::vector<std::string> Marks(BossController* own = nullptr) {
        std::vector<std::string> out;
        for (WindUpMark* m : scene.FindObjectsOfType<WindUpMark>(true)) {
            if (!m->Shown()) continue;
            if (own && !m->transform().IsChildOf(own->transform())) continue;
            out.push_back(m->gameObject()->name);
        }
        return out;
    }
    // The first mark of that name shown now, or null.
    WindUpMark* Showing(const std::string& mark) {
        for (WindUpMark* m : scene.FindObjectsOfType<WindUpMark>(true))
            if (m->Shown() && m->gameObject()->name == mark) return m;
        return nullptr;
    }
};

TEST_F(BossTelegraphTest, EveryBossWindUpGlowsAndMarksTheFloorUntilTheAttackLands) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.boss) + " " + (c.mark ? c.mark : "glow"));
        BossController* boss = Make(c.boss, c.at);
        ASSERT_TRUE(boss);
        bool glowed = false;
        gm::Ref<WindUpMark> mark;  // a bomb's goes with the bomb
        const bool marked = RunUntil(12, [&] {
            glowed = glowed || boss->Glowing();
            if (c.mark && !mark) mark = gm::Ref<WindUpMark>(Showing(c.mark));
            return glowed && (!c.mark || mark);
        });
        ASSERT_TRUE(marked) << "glowed " << glowed;
        // That wind-up's mark goes with its attack: none lingers for good.
        if (c.mark) {
            EXPECT_TRUE(RunUntil(6, [&] { return !mark || !mark->Shown(); }));
        }
        scene.DestroyImmediate(boss->gameObject());
        for (BulletBomb* b : scene.FindObjectsOfType<BulletBomb>(true)) scene.DestroyImmediate(b->gameObject());
        Frames(1);
    }
}

TEST_F(BossTelegraphTest, ABossKilledMidWindUpLeavesNoMarkAndNoGlow) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.boss);
        BossController* boss = Make(c.boss, c.at);
        ASSERT_TRUE(RunUntil(12, [&] { return boss->Glowing() || !Marks(boss).empty(); }));
        boss->CharacterDestroy();
        Frames(1);
        EXPECT_FALSE(boss->Glowing());
        EXPECT_TRUE(Marks(boss).empty()) << Marks(boss).front();
        Seconds(1);
        EXPECT_TRUE(Marks(boss).empty()) << "and nothing shows it again";
        scene.DestroyImmediate(boss->gameObject());
        for (BulletBomb* b : scene.FindObjectsOfType<BulletBomb>(true)) scene.DestroyImmediate(b->gameObject());
        Frames(1);
    }
}

// A bomb's disc shows from the throw: in its fall, where it will come down; once it rolls, under it,
// where it will burst.
TEST_F(BossTelegraphTest, ABombsDiscShowsWhereItComesDownAndRidesUnderItUntilItBursts) {
    PlacePlayer({6, 0, 19});
    Make("Bomber", {0, 0, 8});
    BulletBomb* bomb = nullptr;
    ASSERT_TRUE(RunUntil(6, [&] {
        auto live = Live<BulletBomb>();
        bomb = live.empty() ? nullptr : live.front();
        return bomb != nullptr;
    }));
    const gm::Ref<BulletBomb> live(bomb);
    auto* landing = bomb->GetComponent<LandingMark>();
    ASSERT_TRUE(landing && landing->mark);
    WindUpMark* disc = landing->mark.Get();
    Frames(1);
    ASSERT_TRUE(disc->Shown());
    const Vec3 foretold = disc->transform().position();
    EXPECT_NEAR(foretold.y, 0, 0.05f) << "on the floor";
    bool down = false;
    int frames = 0, shown = 0;
    for (; frames < 600 && live; ++frames) {
        const Vec3 at = bomb->transform().position();
        if (!down && at.y < 0.32f) {
            down = true;
            EXPECT_LT(glm::length(Flat(at - foretold)), 0.3f) << "it came down where the disc lay";
        }
        if (disc->Shown()) ++shown;
        if (down) {
            EXPECT_LT(glm::length(Flat(disc->transform().position() - at)), 0.2f) << "rolling, under it";
        }
        Frames(1);
    }
    ASSERT_LT(frames, 600) << "the bomb burst";
    EXPECT_TRUE(down);
    EXPECT_EQ(shown, frames) << "shown through its whole life";
}

} // namespace
