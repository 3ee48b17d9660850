// Guns and mounts: which projectiles a shot releases and where they head, that every gun's round
// stops at a body or a wall however fast it flies, the twin pistols, and the player's mount choosing
// its weapon from the saved index.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/PlayerController.h"
#include "combat/BulletController.h"
#include "combat/CombatFixture.h"
#include "combat/Gun.h"
#include "combat/WeaponEventAnim.h"
#include "characters/WeaponPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "base/Utils.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

using gm::Vec3;

// The helpers here read a shot's result back from the scene: which pooled rounds are in flight and
// which way each one points.
class WeaponTest : public combattest::CombatTest {
protected:
    // A round counts as live while its pooled object is active, so rounds left over from an
    // earlier shot are returned too unless the test switches them off first. An entry that isn't a
    // BulletController would come out as null, so name only pools that hold bullets.
    std::vector<BulletController*> LiveBullets(const std::string& pool = "Bullet") {
        std::vector<BulletController*> out;
        for (auto& e : ObjectPooling::dic_PoolingObject()[pool])
            if (e && e->gameObject()->activeSelf()) out.push_back(dynamic_cast<BulletController*>(e.Get()));
        return out;
    }
    // Heading about the vertical axis in degrees. Compare it through DeltaAngle, because the same
    // heading can read as just above 0 or just below 360.
    static float Yaw(const gm::Component* c) { return gm::math::EulerAngles(c->transform().rotation()).y; }
};

// Fires each gun once at the same target. An unaimed gun's rounds must keep the yaw of the muzzle
// they left by, and an aimed gun's rounds must turn towards the target from wherever each one
// starts.
TEST_F(WeaponTest, SpreadGunsKeepTheirMuzzleHeadingsAndTwoMuzzleGunsAim) {
    gm::GameObject* target = scene.CreateObject("Target");
    target->transform().SetPosition({10, 1.5f, 10});
    struct Case {
        const char* kind;
        size_t count;
        bool aimed;
    };
    for (Case c : {Case{"Weapon/AG_043", 3, false}, Case{"Weapon/Bennelli", 5, false}, Case{"Weapon/GunKnife", 2, true},
                   Case{"Weapon/Sniper", 1, true}}) {
        SCOPED_TRACE(c.kind);
        Gun* gun = Spawn(c.kind, {0, 1, 0})->GetComponent<Gun>();
        gun->Shot("Enemy", gun->projectileSpawn, target);
        auto bullets = LiveBullets();
        ASSERT_EQ(bullets.size(), c.count);
        for (size_t i = 0; i < bullets.size(); ++i) {
            BulletController* b = bullets[i];
            EXPECT_EQ(b->tagCheck, "Enemy");
            EXPECT_EQ(b->damage, gun->damage);
            EXPECT_FLOAT_EQ(b->speed, gun->speedBullet);
            const Vec3 to = target->transform().position() - b->transform().position();
            // The arguments are x then z because yaw is measured from +z towards +x: an offset of
            // (10, 10) gives 45 degrees, and one straight along +z gives 0. The offset is taken
            // from each bullet, so two muzzles set apart expect slightly different yaws.
            const float aimYaw = gm::math::Rad2Deg * std::atan2(to.x, to.z);
            const float expected = c.aimed ? aimYaw : gm::math::EulerAngles(gun->projectileSpawn[i]->transform().rotation()).y;
            EXPECT_NEAR(gm::math::DeltaAngle(Yaw(b), expected), 0, 0.01f) << "bullet " << i;
            // The target stands at height 1.5 and the gun is placed at 1, yet the round must not
            // pitch: aiming turns it in the horizontal plane only.
            EXPECT_NEAR(gm::math::EulerAngles(b->transform().rotation()).x, 0, 0.01f) << "level";
            // Puts the round away before the next gun fires. Otherwise the five-round gun would
            // find the three earlier rounds still live and count 8.
            b->gameObject()->SetActive(false);
        }
        scene.Destroy(gun->gameObject());
    }
}

TEST_F(WeaponTest, AnEnemyHolderFiresAlongItsAttackPointsAndCountsTheGunsMuzzles) {
    Gun* gun = Spawn("Weapon/Shotgun", {0, 0, 0})->GetComponent<Gun>();  // three muzzles
    std::vector<gm::Ref<gm::GameObject>> points;
    // The first three yaws rise by 100, which lets the check below use 100 + 100 * i. The fourth
    // point breaks that pattern and must stay unused, since the gun has three muzzles.
    for (float yaw : {100.f, 200.f, 300.f, 45.f}) {
        gm::GameObject* p = scene.CreateObject("Point");
        p->transform().SetPositionAndRotation({5, 1, 5}, gm::math::Euler(0, yaw, 0));
        points.emplace_back(p);
    }
    gun->Shot("Player", points, nullptr);
    // The pool is looked up by the name of this gun's own bullet template, so the test holds
    // whichever projectile the gun uses.
    auto bullets = LiveBullets(gm::TemplateObjectName(*gun->bulletTemplate));
    ASSERT_EQ(bullets.size(), 3u) << "one per muzzle of the gun, not per attack point";
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(gm::math::DeltaAngle(Yaw(bullets[i]), 100.f + 100.f * i), 0, 0.01f);
    // The gun stands at the origin, so a start at (5, 1, 5) shows that the attack point, and not
    // the gun's muzzle, places the round.
    EXPECT_EQ(bullets[0]->transform().position(), Vec3(5, 1, 5));
}

// A saved index the game has no weapon for (a damaged or hand-edited store) arms the player with the
// first weapon and says so, instead of leaving them unarmed.
TEST_F(WeaponTest, ASavedIndexWithoutAWeaponFallsBackToTheFirst) {
    // 9 is one past the last weapon, -1 lies below the first, and 2147483647 is the largest 32-bit
    // int, where adding one in a range check would overflow.
    for (int index : {9, -1, 2147483647}) {
        SCOPED_TRACE(index);
        Utils::SetIndexWeapon(index);
        // Capturing has to begin before the spawn, because the weapon is chosen and the warning
        // logged while the player is being set up.
        gm::test::LogCapture log;
        gm::GameObject* player = Spawn("Player/Player", {0, 0, 0});
        auto* pc = player->GetComponent<PlayerController>();
        ASSERT_TRUE(pc->currentGun);
        EXPECT_EQ(pc->currentGun->gameObject()->name, "Pistol");
        // The fallback also replaces the saved index, so the bad value is not met again at the
        // next spawn.
        EXPECT_EQ(Utils::GetIndexWeapon(), 0);
        EXPECT_TRUE(log.HasLine("Saved weapon " + std::to_string(index) + " does not exist; the player gets weapon 0"));
        EXPECT_EQ(log.Lines().front().first, gm::LogLevel::Warning);
        scene.Destroy(player);
        Frames(1);
    }
}

// Spawns a player for several saved indices and checks that the gun in hand also sets the attack
// delay and the animator controller. Index 0 alone mounts two guns, so only that case goes on to
// fire and to time the cooldown.
TEST_F(WeaponTest, TheSavedIndexPicksThePlayersWeaponAndZeroMountsTwinPistolsWithTheSecondFiring) {
    struct Case {
        int index;
        const char* kind;
    };
    for (Case c : {Case{0, "Pistol"}, Case{2, "Sniper"}, Case{4, "AG_043"}, Case{8, "Laze"}}) {
        SCOPED_TRACE(c.index);
        Utils::SetIndexWeapon(c.index);
        gm::test::LogCapture log;
        gm::GameObject* player = Spawn("Player/Player", {0, 0, 0});
        auto* pc = player->GetComponent<PlayerController>();
        gm::Transform* model = player->transform().Find("Model");
        std::vector<Gun*> guns;
        model->gameObject().GetComponentsInChildren<Gun>(guns);
        if (!c.kind) {
            EXPECT_TRUE(guns.empty());
            EXPECT_FALSE(pc->currentGun);
            EXPECT_TRUE(log.HasLine("Index weapon null"));
            scene.Destroy(player);
            Frames(1);
            continue;
        }
        Gun* firing = pc->currentGun.Get();
        ASSERT_TRUE(firing);
        EXPECT_EQ(firing->gameObject()->name, c.kind);
        EXPECT_FLOAT_EQ(pc->timeDelayAttack, firing->fireRate);
        EXPECT_EQ(model->gameObject().GetComponent<gm::Animator>()->runtimeAnimatorController().path(),
                  "Animator/" + firing->animatorName);
        // The left-hand pistol is found first and the right-hand one second, and the second is the
        // player's current gun. One attack must therefore release one round, from the right
        // muzzle.
        if (c.index == 0) {
            ASSERT_EQ(guns.size(), 2u);
            EXPECT_EQ(guns[0]->transform().parent()->gameObject().name, "HandL");
            EXPECT_EQ(firing->transform().parent()->gameObject().name, "HandR");
            EXPECT_EQ(firing, guns[1]);
            pc->state = State::Attack;
            pc->Attack(firing->projectileSpawn, nullptr);
            auto bullets = LiveBullets();
            ASSERT_EQ(bullets.size(), 1u);
            EXPECT_EQ(bullets[0]->transform().position(), firing->projectileSpawn[0]->transform().position());
            EXPECT_TRUE(firing->muzzleflash[0]->isPlaying());
            EXPECT_FALSE(guns[0]->muzzleflash[0]->isPlaying()) << "the left pistol is carried for show";
            EXPECT_FALSE(pc->CanAttack());
            // The extra 0.05 seconds carries the clock clearly past the end of the cooldown, so
            // the result doesn't hang on how the frames round.
            Seconds(firing->fireRate + 0.05f);
            EXPECT_TRUE(pc->CanAttack()) << "the cooldown is the gun's fire rate";
            bullets[0]->gameObject()->SetActive(false);
        } else {
            EXPECT_EQ(guns.size(), 1u);
            EXPECT_EQ(firing->transform().parent()->gameObject().name, "Hand");
        }
        scene.Destroy(player);
        Frames(1);
    }
}

// Runs all nine weapons, since each brings its own animator controller and one without working
// shot events would leave isShot unchanged.
TEST_F(WeaponTest, EveryPlayerWeaponsFiringAnimationOpensAndClosesTheWindow) {
    for (int index = 0; index < 9; ++index) {
        SCOPED_TRACE(index);
        Utils::SetIndexWeapon(index);
        gm::GameObject* player = Spawn("Player/Player", {0, 0, 0});
        auto* window = player->GetComponentInChildren<WeaponEventAnim>();
        ASSERT_TRUE(window);
        player->GetComponentInChildren<gm::Animator>()->SetBool("isLockOn", true);
        // The window starts closed, so a closed reading counts only once an open one has been
        // seen. The loop gives each weapon 90 frames to show both.
        bool opened = false, closedAfter = false;
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            if (window->isShot) opened = true;
            else if (opened) closedAfter = true;
        }
        EXPECT_TRUE(opened);
        EXPECT_TRUE(closedAfter);
        scene.Destroy(player);
        Frames(1);
    }
}

// Every shipped gun's round, aimed at a knife enemy's body or at a map's wall 10 units off, at 30 and
// 60 frames a second, from starts spread over a frame's travel: it stops there every time. (A round
// tested only where it stands at each physics step skips through either at the faster guns' speeds.)
TEST_F(WeaponTest, EveryGunsRoundStopsAtABodyOrAWallAtAnyFrameRate) {
    std::vector<std::string> guns;
    // The guns come from the content folder, so a newly added weapon file is tested without
    // touching this code. Directory order is unspecified, hence the sort below.
    for (const auto& e : std::filesystem::directory_iterator(gm::Resources::ContentRoot() / "resources" / "Weapon"))
        if (e.path().extension() == ".json") guns.push_back("Weapon/" + e.path().stem().string());
    std::sort(guns.begin(), guns.end());
    // Without this floor, an almost empty folder would let the loops below pass with hardly
    // anything tested.
    ASSERT_GE(guns.size(), 10u);

    // The knife enemy's body, and a wall as thick as the maps' with a body behind it.
    gm::GameObject* body = scene.CreateObject("Body");
    body->tag = "Enemy";
    body->transform().SetPosition({0, 0, 10});
    auto* capsule = body->AddComponent<gm::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    // With height 1.8 and its centre at 0.9 the capsule spans 0 to 1.8, so rounds flying at height
    // 1 meet it. The radius of 0.4 puts its near side at z = 9.6.
    capsule->center = {0, 0.9f, 0};
    auto* struck = body->AddComponent<combattest::DamageProbe>();
    gm::GameObject* wall = Wall({0, 1, 10}, {6, 2, 0.5f});
    // Stands three units beyond the wall and carries the tag the rounds look for, so a round that
    // got through would leave a hit here.
    gm::GameObject* behind = Box("Behind", "Enemy", "Enemy", {0, 1, 13}, {6, 2, 1});
    auto* behindStruck = behind->AddComponent<combattest::DamageProbe>();
    gm::GameObject* muzzle = scene.CreateObject("Muzzle");

    constexpr int kShots = 12;
    for (const std::string& path : guns) {
        // The model is kept 20 units below the origin, well away from the line of fire at height
        // 1.
        gm::GameObject* model = Spawn(path, {0, -20, 0});
        Gun* gun = model ? model->GetComponentInChildren<Gun>(true) : nullptr;
        ASSERT_TRUE(gun) << path;
        // A gun without a bullet template or a positive bullet speed has no flying round to test.
        if (!gun->bulletTemplate || gun->speedBullet <= 0) continue;
        for (bool atWall : {false, true})
            for (int fps : {30, 60}) {
                SCOPED_TRACE(path + (atWall ? " at the wall, " : " at the body, ") + std::to_string(fps) + " fps");
                // Body and wall share z = 10, so only one of them may be active at a time.
                body->SetActive(!atWall);
                wall->SetActive(atWall);
                behind->SetActive(atWall);
                struck->hits.clear();
                behindStruck->hits.clear();
                // The distance covered in one frame: a round at 60 units a second moves 2 units at
                // 30 fps and 1 unit at 60 fps.
                const float travel = gun->speedBullet / static_cast<float>(fps);
                int stopped = 0;
                for (int shot = 0; shot < kShots; ++shot) {
                    // Shifts the start by twelfths of a frame's travel. With a travel of 2 the
                    // starts run from z = 0 to about 1.83, so the frame positions fall differently
                    // around the target on each shot.
                    muzzle->transform().SetPosition({0, 1, travel * static_cast<float>(shot) / kShots});
                    // The round is made directly, not through Gun::Shot, so the muzzle can be
                    // placed freely; damage, speed and tag must then be filled in by hand. It
                    // heads for the body's position in both setups, which is also where the wall
                    // stands.
                    auto* round = factory->CreateBullet<BulletController>(gun->bulletTemplate, muzzle->transform(), &body->transform());
                    ASSERT_TRUE(round);
                    round->damage = gun->damage;
                    round->speed = gun->speedBullet;
                    round->tagCheck = "Enemy";
                    // Each round gets two seconds of game time, so one slower than about 5 units a
                    // second would not arrive and would count as not stopped.
                    for (int f = 0; f < fps * 2 && round->gameObject()->activeSelf(); ++f) scene.Tick(1.0f / static_cast<float>(fps));
                    // Count before the forced switch-off on the next line, which clears away a
                    // round still flying and would make every shot look stopped.
                    if (!round->gameObject()->activeSelf()) ++stopped;
                    round->gameObject()->SetActive(false);
                }
                EXPECT_EQ(stopped, kShots) << "stopped there at " << gun->speedBullet << " units/s";
                // Twelve shots must leave exactly twelve hits, so a round that struck the same
                // body twice would fail as well.
                EXPECT_EQ(struck->hits.size(), atWall ? 0u : static_cast<size_t>(kShots));
                EXPECT_EQ(behindStruck->hits.size(), 0u) << "none went through the wall";
            }
        scene.Destroy(model);
        Frames(1);
    }
}

} // namespace
