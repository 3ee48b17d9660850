// Every boss of this group dies once (one case, one kill) and releases nothing after its death, even
// from an attack animation that was under way; and its body stays down.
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
#include "combat/SpellBolt.h"
#include "combat/SpellMeteor.h"
#include "combat/CombatUtil.h"
#include "combat/Darts.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"

using namespace gunman;

namespace {

class BossDeathTest : public bosstest::BossTest {
protected:
    int Projectiles() {
        int n = Count<BulletBomb>() + Count<SpellBolt>() + Count<SpellMeteor>();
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
        boss->TakeDamage(1e6f);
        EXPECT_TRUE(boss->isDead);
        EXPECT_EQ(Utils::GetTotalEnemyDead(), kills + 1);
        EXPECT_EQ(Cases(), cases0 + 1);
        for (auto& e : ObjectPooling::dic_PoolingObject()["EnemyBullet"]) e->gameObject()->SetActive(false);
        for (SpellMeteor* m : Live<SpellMeteor>()) scene.DestroyImmediate(m->gameObject());
        const int before = Projectiles();
        c.release(obj);
        Seconds(2);  // a delayed shot or a routine's next step would fire now
        EXPECT_LE(Projectiles(), before) << "nothing new after the death";
        Seconds(EnemyController::kDestroyDelay);
        EXPECT_EQ(Count<EnemyController>(), 0) << "removed 3 s after its death";
    }
}

// Killed anywhere in its cycle, a boss's animator stays in "Die" until the body is removed: its
// routines, its animations' own transitions and the player's death after it all leave it there.
TEST_F(BossDeathTest, AKilledBossStaysInItsDeathState) {
    const char* bosses[] = {"Boss/Bomber", "Boss/Wolverine", "Boss/Flame", "Boss/Magic", "Boss/Ninja",
                            "Boss/Nova",   "Boss/NovaSuper", "Boss/Knife", "Boss/Spear", "Boss/Golem"};
    const GameStage stage = CombatUtil::Stage();
    for (const char* path : bosses)
        for (float killAt : {0.4f, 1.5f, 3.2f}) {
            SCOPED_TRACE(std::string(path) + " killed at " + std::to_string(killAt));
            auto* boss = Boss<EnemyController>(path, {0, 0, -17});
            ASSERT_TRUE(boss);
            Seconds(killAt);
            boss->TakeDamage(1e6f);
            gm::Animator* anim = boss->GetAnimator();
            ASSERT_TRUE(anim);
            for (int frame = 0; frame < 150; ++frame) {
                if (frame == 60) boss->OnTargetDeath();  // the player falls to a shot still in flight
                Frames(1);
                const auto heading = anim->IsInTransition() ? anim->GetNextAnimatorStateInfo() : anim->GetCurrentAnimatorStateInfo();
                ASSERT_EQ(heading.name, "Die") << "frame " << frame;
            }
            scene.DestroyImmediate(boss->gameObject());
            CombatUtil::SetStage(stage);
        }
}

} // namespace
