// Every boss of this group dies once (one case, one kill) and releases nothing after its death, even
// from an attack animation that was under way.
#include <functional>

#include "bosses/BossBomber.h"
#include "bosses/BossFixture.h"
#include "bosses/BossFlame.h"
#include "bosses/BossMagic.h"
#include "bosses/BossNinja.h"
#include "bosses/BossNova.h"
#include "bosses/BossNovaSuper.h"
#include "bosses/BossWolverine.h"
#include "combat/BulletAddForce.h"
#include "combat/BulletBomb.h"
#include "combat/BulletController.h"
#include "combat/BulletMagic1.h"
#include "combat/BulletMagic2.h"
#include "combat/Darts.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Spawns each boss of a list before the player, lets its attack begin, strikes it dead twice over,
// then calls its release methods by hand and waits to see that nothing new flies. The pools and
// the kill total carry on from one boss to the next, so every round compares with counts taken at
// its own start. The order matters: projectiles are cleared and counted after the death but before
// the releases.
class BossDeathTest : public bosstest::BossTest {
protected:
    // Adds the projectiles found in the scene to the pooled ones that are out. A used pooled
    // object stays in its pool switched off, so the pool's size would count too many.
    int Projectiles() {
        int n = Count<BulletBomb>() + Count<BulletMagic1>() + Count<BulletMagic2>();
        for (const char* pool : {"Darts", "EnemyBullet", "BulletAddForce"})
            for (auto& e : ObjectPooling::dic_PoolingObject()[pool])
                if (e && e->gameObject()->activeSelf()) ++n;
        return n;
    }
    int Cases() {
        int n = 0;
        for (auto& e : ObjectPooling::dic_PoolingObject()["Vali"])
            if (e && e->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(BossDeathTest, EachBossDiesOnceAndReleasesNothingAfterwards) {
    struct Case {
        const char* path;
        std::function<void(gm::GameObject&)> release;  // every release its animations or routines can call
    };
    // Nova and NovaSuper have no release to call by hand here; for them the wait after the death
    // does the testing.
    const Case cases[] = {
        {"Boss/Bomber", [](gm::GameObject& o) { o.GetComponent<BossBomber>()->CreateBomb(); }},
        {"Boss/Wolverine", [](gm::GameObject& o) { o.GetComponent<BossWolverine>()->CreateBomb(); }},
        {"Boss/Flame",
         [](gm::GameObject& o) {
             o.GetComponent<BossFlame>()->ShotNormal();
             o.GetComponent<BossFlame>()->ShotAddForce();
         }},
        {"Boss/Magic",
         [](gm::GameObject& o) {
             auto* m = o.GetComponent<BossMagic>();
             m->CreateBomb();
             m->CreateBomb2();
             m->CreateBomb3();
         }},
        {"Boss/Ninja", [](gm::GameObject& o) { o.GetComponent<BossNinja>()->Attack(); }},
        {"Boss/Nova", [](gm::GameObject&) {}},
        {"Boss/NovaSuper", [](gm::GameObject&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int kills = Utils::GetTotalEnemyDead();
        const int cases0 = Cases();
        auto* boss = Boss<EnemyController>(c.path, {0, 0, -17});  // in every one's sight range
        ASSERT_TRUE(boss);
        gm::GameObject& obj = *boss->gameObject();
        Seconds(1.5f);  // woken, its attack under way
        boss->TakeDamage(1e6f);
        // The second blow lands on a dead boss and must bring neither another kill nor another
        // case.
        boss->TakeDamage(1e6f);
        EXPECT_TRUE(boss->isDead);
        EXPECT_EQ(Utils::GetTotalEnemyDead(), kills + 1);
        EXPECT_EQ(Cases(), cases0 + 1);
        for (auto& e : ObjectPooling::dic_PoolingObject()["EnemyBullet"]) e->gameObject()->SetActive(false);
        // Live returns a list of its own, so destroying the objects while walking it is harmless.
        for (BulletMagic2* m : Live<BulletMagic2>()) scene.DestroyImmediate(m->gameObject());
        const int before = Projectiles();
        // The dead boss's object stays until kDestroyDelay has passed, so its methods can still be
        // called here.
        c.release(obj);
        Seconds(2);  // a delayed shot or a routine's next step would fire now
        // At most as many, not exactly as many, because a projectile already out may end during
        // the two seconds.
        EXPECT_LE(Projectiles(), before) << "nothing new after the death";
        Seconds(EnemyController::kDestroyDelay);
        EXPECT_EQ(Count<EnemyController>(), 0) << "removed 3 s after its death";
    }
}

} // namespace
