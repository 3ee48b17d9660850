// Projectiles in flight through real trigger volumes: the tag filter and the wall rules, the bomb's
// bounces and blasts, the end at the arena's edge, the lobbed shot's push, and pooled effects going
// back to the pool.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/BulletAddForce.h"
#include "combat/BulletBomb.h"
#include "combat/BulletController.h"
#include "combat/SpellBolt.h"
#include "combat/Darts.h"
#include "combat/CombatFixture.h"
#include "combat/Explosion.h"
#include "combat/Gun.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace gunman;

namespace {

using gm::Vec3;

class ProjectileTest : public combattest::CombatTest {
protected:
    // The factory may hand back a pooled bullet that still carries values from an earlier flight,
    // so the tag, speed and damage are set on each call. Speed 10 makes distances easy to work
    // out: 0.1 s is one unit.
    BulletController* Bullet(Vec3 at, const std::string& tagCheck, float yaw = 0) {
        auto* b = factory->CreateBullet<BulletController>(Template("Bullet/Bullet"), At(at, yaw), nullptr);
        b->tagCheck = tagCheck;
        b->speed = 10;
        b->damage = 7;
        return b;
    }
    // Each call leaves a new "Point" object in the scene, and the returned reference is good for
    // as long as that object lives. A yaw of 0 faces +z, 90 faces +x and 180 faces -z.
    gm::Transform& At(Vec3 p, float yaw = 0) {
        gm::GameObject* o = scene.CreateObject("Point");
        o->transform().SetPositionAndRotation(p, gm::math::Euler(0, yaw, 0));
        return o->transform();
    }
    // Objects already marked for destruction are left out, though they may still be in the scene's
    // list. With several matches y receives the height of the last one, and with none it is left
    // as it was, which is why callers start it at -1.
    int CountNamed(const std::string& name, float* y = nullptr) {
        int n = 0;
        for (auto& o : scene.Objects())
            if (o && !o->isDestroying() && o->name == name) {
                ++n;
                if (y) *y = o->transform().position().y;
            }
        return n;
    }
};

// The two results are separate: a shield whose tag matches uses the bullet up without being hurt,
// and a player met by a bullet meant for enemies gives neither.
struct TagCase {
    const char* targetTag;
    const char* tagCheck;
    bool damaged;
    bool consumed;
};

TEST_F(ProjectileTest, ABulletHurtsOnlyItsTagAndIsUsedUpByWallsObstaclesAndShields) {
    const TagCase cases[] = {
        {"Enemy", "Enemy", true, true},     {"Player", "Enemy", false, false}, {"Untagged", "Enemy", false, false},
        {"Shield", "Shield", false, true},  {"Block", "Enemy", false, true},   {"Obstacle", "Enemy", false, true},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(std::string(c.targetTag) + " / " + c.tagCheck);
        // The box spans z 2.75 to 3.25. At speed 10 a bullet from z = 0 gets there in about 0.28
        // s, and in the 0.6 s stepped below it would cover 6 units if nothing stopped it, well
        // past the 4 that counts as having flown on.
        gm::GameObject* target = Box("Target", c.targetTag, "Default", {0, 1, 3}, {1, 2, 0.5f});
        auto* probe = target->AddComponent<combattest::DamageProbe>();
        BulletController* b = Bullet({0, 1, 0}, c.tagCheck);
        Seconds(0.6f);
        ASSERT_EQ(probe->hits.size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            EXPECT_FLOAT_EQ(probe->hits[0], 7);
        }
        // A used-up bullet is switched off rather than destroyed, since it goes back to the pool,
        // so the pointer can still be read here.
        EXPECT_EQ(!b->gameObject()->activeSelf(), c.consumed);
        if (!c.consumed) {
            EXPECT_GT(b->transform().position().z, 4) << "flew on";
        }
        // Both are removed, and a frame is run to complete it, so that neither can touch the next
        // case's target or bullet on the same line of flight.
        scene.Destroy(target);
        scene.Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(ProjectileTest, ABulletMovesInItsOwnAxesAndAHitLeavesBlood) {
    gm::GameObject* target = Box("Target", "Enemy", "Enemy", {3, 1, 0}, {0.5f, 2, 1});
    auto* probe = target->AddComponent<combattest::DamageProbe>();
    BulletController* b = Bullet({0, 1, 0}, "Enemy", 90);  // turned to face +x
    // Six frames are 0.1 s, so the bullet has moved one unit and is still short of the target's
    // near face at x = 2.75.
    Frames(6);
    EXPECT_NEAR(b->transform().position().x, 1, 0.01f);
    EXPECT_NEAR(b->transform().position().z, 0, 0.01f);
    Seconds(0.5f);
    EXPECT_EQ(probe->hits.size(), 1u);
    // The fixture empties the pool before each test, so a single entry under "Blood" must come
    // from this one hit.
    EXPECT_EQ(ObjectPooling::dic_PoolingObject()["Blood"].size(), 1u);
}

// What a round strikes is told where it was fired from, also when the round is one the pool hands out
// again.
TEST_F(ProjectileTest, AHitTellsWhereItsRoundWasFiredFrom) {
    gm::GameObject* target = Box("Target", "Enemy", "Enemy", {0, 1, 4}, {1, 2, 0.5f});
    auto* probe = target->AddComponent<combattest::DamageProbe>();
    // The starts differ only in z, so a start kept from the first flight would show up as 0
    // instead of 2 in the second record. The target's near face is at z 3.75, reached after about
    // 0.38 s and 0.18 s, both inside the half second stepped.
    for (const Vec3 from : {Vec3(0, 1, 0), Vec3(0, 1, 2)}) {
        BulletController* b = Bullet(from, "Enemy");
        Seconds(0.5f);
        ASSERT_FALSE(b->gameObject()->activeSelf()) << "used up, back to the pool";
    }
    ASSERT_EQ(probe->froms.size(), 2u);
    // The origin is optional, so it must be present before the lines below dereference it.
    for (size_t i = 0; i < 2; ++i) ASSERT_TRUE(probe->froms[i]);
    EXPECT_NEAR(probe->froms[0]->z, 0, 0.01f);
    EXPECT_NEAR(probe->froms[1]->z, 2, 0.01f) << "the second flight's own start";
}

TEST_F(ProjectileTest, PooledEffectsSwitchOffAfterTheirTimeEveryTimeTheyAreHandedOut) {
    const Vec3 at(0, 1, 0);
    Explosion* blood = factory->CreateDecalBlood<Explosion>(at);
    ASSERT_TRUE(blood);
    // Read from the spawned effect, so the steps below follow the template's own lifetime.
    const float life = blood->timeDestroy;
    Seconds(life * 0.5f);
    EXPECT_TRUE(blood->gameObject()->activeSelf());
    Seconds(life * 0.5f + 0.1f);
    EXPECT_FALSE(blood->gameObject()->activeSelf()) << "back in the pool";

    // The same object coming back shows that the switch-off has to be armed each time the effect
    // is handed out, not just when it is first created.
    Explosion* again = factory->CreateDecalBlood<Explosion>(at);
    EXPECT_EQ(again, blood) << "the pool reuses it";
    Seconds(life + 0.1f);
    EXPECT_FALSE(again->gameObject()->activeSelf()) << "and it switches off again";
}

class BombTest : public ProjectileTest {
protected:
    // With no speed of its own and gravity off, the bounce force is what changes the bomb's upward
    // speed, so Kick can measure it. A test that needs the bomb to fly sets the speed afterwards.
    BulletBomb* Bomb(Vec3 at, int bounces) {
        gm::GameObject* o = gm::Instantiate(Template("Bullet/BulletBomb"), at, gm::Quat(1, 0, 0, 0));
        auto* bomb = o->GetComponent<BulletBomb>();
        bomb->bounceTime = bounces;
        bomb->speed = 0;
        o->GetComponent<gm::Rigidbody>()->useGravity = false;
        return bomb;
    }
    // The change of upward speed over one frame.
    float Kick(BulletBomb* bomb, gm::Collider& ground) {
        // The contact is raised by calling OnTriggerEnter directly. The force shows up in the
        // velocity only once a physics step has run, so the frames must be stepped before the
        // second reading.
        auto* rb = bomb->GetComponent<gm::Rigidbody>();
        const float before = rb->velocity.y;
        bomb->OnTriggerEnter(ground);
        Frames(2);  // at least one physics step
        return rb->velocity.y - before;
    }
};

TEST_F(BombTest, BouncesByTheTableThenBlowsUpAtTheNextGroundContact) {
    // The floor lies 50 units down so that the bomb never meets it by itself. Contacts then happen
    // just when the test raises them, and none is counted twice.
    gm::GameObject* ground = Box("Floor", "Ground", "Ground", {0, -50, 0}, {1, 1, 1});
    BulletBomb* bomb = Bomb({0, 1, -12}, 3);
    const float mass = bomb->GetComponent<gm::Rigidbody>()->mass;
    const float dt = gm::Time::fixedDeltaTime();
    // A force held for one physics step changes the speed by force × step / mass. The three
    // bounces use 1400 first, then 1000 twice, and each one takes 1 off bounceTime.
    for (float force : {1400.f, 1000.f, 1000.f})
        EXPECT_NEAR(Kick(bomb, *ground->GetComponent<gm::Collider>()), force * dt / mass, 0.01f) << force;
    EXPECT_EQ(bomb->bounceTime, 0);
    bomb->OnTriggerEnter(*ground->GetComponent<gm::Collider>());
    Frames(1);
    EXPECT_EQ(CountNamed("BulletBomb"), 0) << "destroyed at the fourth contact";
    // -1 can't be taken for a real blast height, so a blast that was never found fails the height
    // check as well as the count.
    float y = -1;
    EXPECT_EQ(CountNamed("BombExplosion", &y), 1);
    EXPECT_FLOAT_EQ(y, BulletBomb::kBlastHeight);
}

TEST_F(BombTest, EveryEndLeavesOneBlastOnTheFloor) {
    // The wall is made a child of the map before the arena is measured, as a wall in a real map
    // would be.
    Map([&](gm::Transform* map) { Box("Wall", "Block", "Block", {10, 1, -12}, {1, 2, 1}, false, map); });
    gm::GameObject* player = Box("Player", "Player", "Player", {-10, 1, -12}, {1, 2, 1});
    player->AddComponent<combattest::DamageProbe>();
    struct End {
        const char* what;
        Vec3 at;
        float yaw;
        float speed;
    };
    // The first two have about 1.5 units to go to the near face of the wall or the player, at
    // speed 8. The third leaves from z = -12 at speed 40 and needs 20 units to reach the arena's
    // edge at z = -32, about half a second. Each ends well within the 3 s allowed.
    const End ends[] = {{"wall", {8, 1, -12}, 90, 8}, {"player", {-8, 1, -12}, -90, 8}, {"out of the arena", {0, 1, -12}, 180, 40}};
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        // A blast outlives the bomb that made it, so one left from the last case would turn the
        // count of 1 below into 2.
        for (auto& o : scene.Objects())
            if (o && o->name == "BombExplosion") scene.Destroy(o.get());  // the last case's, burning out
        Frames(1);
        BulletBomb* bomb = Bomb(e.at, 2);
        bomb->transform().SetRotation(gm::math::Euler(0, e.yaw, 0));
        bomb->speed = e.speed;
        ASSERT_TRUE(RunUntil(3, [&] { return CountNamed("BulletBomb") == 0; }));
        float y = -1;
        EXPECT_EQ(CountNamed("BombExplosion", &y), 1);
        EXPECT_FLOAT_EQ(y, BulletBomb::kBlastHeight);
    }
    // This covers all three cases together. The wall and arena blasts are some 20 units from the
    // player, so the one hit comes from the bomb that met him, and contact and blast must not add
    // up to two.
    EXPECT_EQ(player->GetComponent<combattest::DamageProbe>()->hits.size(), 1u);
}

// A contact met on the way is one for both sides: a canister goes off at a round however fast it
// flew, and the round stops there as at any wall.
TEST_F(ProjectileTest, AFastBulletStopsAtAGasCanisterAndSetsItOff) {
    constexpr int kShots = 6;
    // At 30 frames a second a round covers 50 / 30, about 1.67 units, in each frame, so testing
    // only where it stands at the end of a frame could miss the canister.
    const float speed = 50, fps = 30, travel = speed / fps;
    // These raw pointers are read after ten frames, a third of a second. A canister that goes off
    // is removed about a second later, so they still point at live colliders then.
    std::vector<gm::Collider*> volumes;
    for (int shot = 0; shot < kShots; ++shot)
        volumes.push_back(Spawn("Prop/Gas", {2.0f * static_cast<float>(shot), 0, 6})->GetComponent<gm::Collider>());
    std::vector<BulletController*> rounds;
    for (int shot = 0; shot < kShots; ++shot) {
        // The starts are spread over one frame's travel, about 0.28 units apart, so the rounds
        // come up to their canisters at six different phases of a frame. The lanes are 2 units
        // apart to keep each round to its own canister.
        rounds.push_back(Bullet({2.0f * static_cast<float>(shot), 1, travel * static_cast<float>(shot) / kShots}, "Enemy"));
        rounds.back()->speed = speed;
    }
    // Ten frames would carry a free round nearly 17 units, far beyond the canisters at z = 6.
    for (int f = 0; f < 10; ++f) scene.Tick(1 / fps);
    for (int shot = 0; shot < kShots; ++shot) {
        SCOPED_TRACE(shot);
        EXPECT_FALSE(volumes[shot]->enabled()) << "set off";
        EXPECT_FALSE(rounds[shot]->gameObject()->activeSelf()) << "stopped";
    }
}

// Beside or behind the player the camera does not see them, but they are still in play until they
// have left the arena (the map's ground and walls, 2 units wider).
TEST_F(ProjectileTest, StraightProjectilesEndAtTheArenasEdgeNotAtTheScreens) {
    Map();  // x −15…15, z −30…30: the arena reaches 2 units further
    gm::Camera* cam = gm::Camera::main();
    ASSERT_TRUE(cam);
    auto seen = [&](Vec3 p) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(cam->pixelWidth()) &&
               s.y <= static_cast<float>(cam->pixelHeight());
    };
    // The launchers return the common base type so that one loop can drive all four kinds. The
    // speed is set later through MoveController, which each of them must derive from.
    struct Kind {
        const char* what;
        std::function<gm::Component*(gm::Transform&)> launch;
    };
    const Kind kinds[] = {
        {"bomb",
         [&](gm::Transform& at) {
             auto* b = gm::Instantiate(Template("Bullet/BulletBomb"), at.position(), at.rotation())->GetComponent<BulletBomb>();
             // Without this the bomb would fall to the ground and start bouncing before it got to
             // the edge.
             b->GetComponent<gm::Rigidbody>()->useGravity = false;
             return b;
         }},
        {"dart", [&](gm::Transform& at) { return factory->CreateBulletDarts<Darts>(Template("Bullet/Darts"), at, at); }},
        {"bullet", [&](gm::Transform& at) { return Bullet(at.position(), "Enemy", at.eulerAngles().y); }},
        {"spell",
         [&](gm::Transform& at) {
             return gm::Instantiate(Template("Bullet/BulletMagic1"), at.position(), at.rotation())->GetComponent<SpellBolt>();
         }},
    };
    // Off the view behind the player (low z) and beside him (high x), heading out of the arena.
    const struct {
        // The first start has 8 units to go to the edge at z = -32, the second 3 units to the edge
        // at x = 17. At speed 6 that takes about 1.3 s and 0.5 s, both within the 3 s allowed.
        Vec3 at;
        float yaw;
    } starts[] = {{{0, 1, -24}, 180}, {{14, 1, -20}, 90}};
    for (const Kind& k : kinds)
        for (const auto& start : starts) {
            SCOPED_TRACE(std::string(k.what) + " heading " + std::to_string(start.yaw));
            ASSERT_FALSE(seen(start.at)) << "the start is off screen";
            // Some kinds are destroyed at their end and others go back to the pool. The Ref reads
            // as null once its object is gone, where a raw pointer would dangle.
            gm::Ref<gm::Component> p(k.launch(At(start.at, start.yaw)));
            ASSERT_TRUE(p);
            auto* mover = dynamic_cast<MoveController*>(p.Get());
            ASSERT_TRUE(mover);
            mover->speed = 6;
            Vec3 last = start.at;
            // This also notes the position on each call that finds the projectile in play, so last
            // holds where it was one frame before it ended, even when the object itself no longer
            // exists.
            auto ended = [&] {
                gm::Component* c = p.Get();
                if (!c || c->gameObject()->isDestroying() || !c->gameObject()->activeSelf()) return true;
                last = c->transform().position();
                return false;
            };
            Frames(6);
            EXPECT_FALSE(ended()) << "still in play off screen";
            ASSERT_TRUE(RunUntil(3, ended)) << "ends once out";
            // The last noted position can be one frame short of the edge, 6 / 60 = 0.1 units, and
            // the half unit of slack allows for that.
            EXPECT_TRUE(std::abs(last.x) > 17 - 0.5f || std::abs(last.z) > 32 - 0.5f) << "at the edge, not before: " << last.x << ", " << last.z;
        }
}

TEST_F(ProjectileTest, TheLobbedShotPushesHarderFromFurtherAway) {
    gm::GameObject* playerObj = Spawn("Player/Player", {0, 0, 0});
    ASSERT_TRUE(playerObj);
    gm::GameObject* gunObj = Spawn("Weapon/Poison", {0, 1, -4});
    Gun* gun = gunObj->GetComponent<Gun>();
    // Fires from the given distance behind the player, who stands at the origin, and returns the
    // speed the push gave the shell.
    auto launch = [&](float distance) {
        gunObj->transform().SetPosition({0, 0, -distance});
        gun->ShotAddForce();
        BulletAddForce* shell = nullptr;
        // The shell is looked up in the pool, where the one from an earlier launch may also be
        // listed. The active one is the shot just fired.
        for (auto& e : ObjectPooling::dic_PoolingObject()["BulletAddForce"])
            if (e && e->gameObject()->activeSelf()) shell = dynamic_cast<BulletAddForce*>(e.Get());
        EXPECT_TRUE(shell);
        shell->GetComponent<gm::Rigidbody>()->useGravity = false;
        shell->GetComponent<gm::Rigidbody>()->drag = 0;  // the push alone
        Frames(2);  // at least one physics step
        // Copied before the shell is switched off, because switching it off clears the velocity. A
        // reused shell would otherwise carry the first push into the second launch.
        Vec3 v = shell->body()->velocity;
        shell->gameObject()->SetActive(false);
        EXPECT_EQ(shell->body()->velocity, Vec3(0)) << "back in the pool at rest";
        return v;
    };
    // The distance is three times as large, so a push that grows in step with it is 3 times as
    // strong (upward) and one that grows with its square 9 times (along the ground). The factors
    // 2.9 and 8.9 below leave a little room for rounding.
    const Vec3 near = launch(4), far = launch(12);
    EXPECT_GT(near.z, 0);
    EXPECT_GT(near.y, 0);
    EXPECT_GT(far.y, near.y * 2.9f);
    EXPECT_GT(far.z, near.z * 8.9f) << "the push grows with the distance squared along the ground";
}

TEST_F(ProjectileTest, ALobbedShellBurstsOnThePlayerEvenWithoutADamageReceiver) {
    // This box has the player's tag and layer but no component that takes damage, so the burst has
    // to follow from the contact alone.
    Box("Player", "Player", "Player", {0, 1, 3}, {1, 2, 1});
    auto* shell = factory->CreateBulletAddForce<BulletAddForce>(Template("Bullet/BulletAddForce"), At({0, 1, 0}));
    shell->GetComponent<gm::Rigidbody>()->useGravity = false;
    // The near face is at z = 2.5, so at speed 6 the shell is there in roughly 0.4 s.
    shell->GetComponent<gm::Rigidbody>()->velocity = Vec3(0, 0, 6);
    ASSERT_TRUE(RunUntil(2, [&] { return !shell->gameObject()->activeSelf(); }));
    float y = -1;
    // The shell flies at height 1, yet its poison must lie on the floor at height 0.
    EXPECT_EQ(CountNamed("Poison", &y), 1);
    EXPECT_FLOAT_EQ(y, 0);
}

} // namespace
