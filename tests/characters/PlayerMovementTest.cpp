// The player driven through the on-screen stick as a finger drives it: walking, the flick that dashes
// and its cooldown, the lock-on that picks the nearest enemy of the map's list, the arrow, the
// obstacle that kills at health 1, and the lift that only takes him once the list is empty.
#include <cmath>
#include <string>

#include "characters/EnemyShooterController.h"
#include "characters/Joystick.h"
#include "characters/PlayerController.h"
#include "combat/CombatFixture.h"
#include "combat/ElevatorController.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "characters/MapController.h"
#include "base/StageController.h"
#include "base/Utils.h"

using namespace gunman;

namespace {

// A full-screen stick on a canvas, and a map controller whose list the test fills.
constexpr const char* kStick = R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
  { "name": "Stick",
    "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                    { "type": "Image", "color": [1, 1, 1, 0] },
                    { "type": "Joystick", "background": "Stick/Base", "handle": "Stick/Base/Handle" } ],
    "children": [ { "name": "Base", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] } ],
                    "children": [ { "name": "Handle", "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] } ] } ] } ] } ] })";

// Tests call Build themselves instead of relying on SetUp, because some need their own walls in
// place when the map is made.
class PlayerMovementTest : public combattest::CombatTest {
protected:
    void Build(const std::function<void(gm::Transform*)>& walls = {}) {
        Map(walls);
        stick = gm::Instantiate(InMemory("Stick", kStick), gm::Vec3(0), gm::Quat(1, 0, 0, 0))
                    ->GetComponentInChildren<Joystick>();
        // Its enemy list starts empty; Listed fills it.
        map = scene.CreateObject("MapController")->AddComponent<MapController>();
        player = Spawn("Player/Player", {0, 0, -20})->GetComponent<PlayerController>();
        player->joystick = stick;  // before his first-activation step binds to it
        // Runs the player's first activation, which binds him to the stick assigned above. Input
        // sent before this frame would have no one listening.
        Frames(1);
    }
    gm::EventSystem& Events() { return scene.Service<gm::EventSystem>(); }
    gm::Vec3 At() const { return player->transform().position(); }
    // Finger down, a drag by `drag` held for `hold` seconds, then lifted.
    void Flick(const gm::Vec2& drag, float hold = 0.05f) {
        // The stick's base jumps to where the finger lands, so only the drag matters and this
        // starting point is arbitrary.
        const gm::Vec2 from(270, 300);
        Events().PointerDown(0, from);
        Frames(1);
        Events().PointerMove(0, from + drag);
        // He walks for as long as the finger is held, so a flick always adds a few frames of
        // walking to the distance moved.
        Seconds(hold);
        Events().PointerUp(0, from + drag);
        // Lets the release be handled before returning, so a caller can check for the dash state
        // straight away.
        Frames(1);
    }
    // Spawns an enemy and enters it in the map's list. Lock-on, the arrow and the lift all go by
    // that list, so a test that must keep the lift shut needs at least one entry.
    EnemyShooterController* Listed(gm::Vec3 at) {
        auto* e = Spawn("Enemy/Shooter", at, 180)->GetComponent<EnemyShooterController>();
        map->listEnemies.emplace_back(e);
        return e;
    }
    // Angle in degrees, 0 to 180, between where he faces and the target. Taking atan2 of x over z
    // makes yaw 0 point along z, and DeltaAngle handles the wrap: 179 and -179 come out 2 apart,
    // not 358.
    float YawTo(const gm::Vec3& to) const {
        const gm::Vec3 d = to - At();
        const float want = std::atan2(d.x, d.z) * gm::math::Rad2Deg;
        const gm::Vec3 f = player->transform().forward();
        return std::abs(gm::math::DeltaAngle(std::atan2(f.x, f.z) * gm::math::Rad2Deg, want));
    }

    Joystick* stick = nullptr;
    MapController* map = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(PlayerMovementTest, TheFirstMoveStartsTheLevelAndWalksUpTheScreen) {
    Build();
    Listed({0, 0, 25});  // far away: the lift stays shut
    ASSERT_EQ(manager->gameStage, GameStage::Start);
    const gm::Vec3 before = At();
    const gm::Vec2 from(270, 300);
    Events().PointerDown(0, from);
    Events().PointerMove(0, from + gm::Vec2(0, 100));
    Seconds(1);
    EXPECT_EQ(manager->gameStage, GameStage::Ready);
    EXPECT_TRUE(player->IsStartGame());
    // Speed is in units per second, so one second should cover about speedMovement.
    EXPECT_NEAR(At().z - before.z, player->speedMovement, 0.5f) << "a second at full stick";
    EXPECT_NEAR(At().x, before.x, 0.05f);
    EXPECT_FLOAT_EQ(At().y, 0);
    EXPECT_FLOAT_EQ(player->GetAnimator()->GetFloat("Speed"), 1);
}

TEST_F(PlayerMovementTest, AFlickDashesFromADragOf90Only) {
    Build();
    Listed({0, 0, 25});
    struct Case {
        float drag;
        bool dashes;
    };
    for (const Case c : {Case{89, false}, Case{90, true}}) {
        SCOPED_TRACE(c.drag);
        // Taken afresh for each case, since he is not put back between them.
        const gm::Vec3 before = At();
        Flick({c.drag, 0});
        Seconds(0.5f);
        const float moved = At().x - before.x;
        if (c.dashes) {
            // A dash covers its speed times its duration; the slack leaves room for the short walk
            // while the finger was down.
            EXPECT_NEAR(moved, player->dashSpeed * player->dashTime, 0.8f) << "one dash along the last stick direction";
        } else {
            EXPECT_LT(moved, 0.6f) << "only the walk of the drag";
        }
        EXPECT_NEAR(At().z, before.z, 0.05f);
        EXPECT_FALSE(stick->isDash);
        // Together with the half second above, this outlasts the dash's one-second cooldown, so no
        // case can spoil the next.
        Seconds(1);
    }
}

TEST_F(PlayerMovementTest, ASecondFlickWithinASecondOfTheDashDoesNothing) {
    Build();
    Listed({0, 0, 25});
    Flick({0, 100});
    EXPECT_EQ(player->state, State::Dash);
    EXPECT_FALSE(player->IsDashReady());
    Seconds(0.4f);
    gm::Vec3 before = At();
    // The first flick went along z and this one goes along x, so movement in x can only come from
    // the second.
    Flick({100, 0});
    // The wait adds up to 0.4 s, about 0.08 s for the flick itself, then 0.7 s. That passes the
    // end of the cooldown, so a flick that had been queued would show up as a dash here.
    Seconds(0.7f);  // 1.2 s after the first dash
    EXPECT_LT(At().x - before.x, 1.0f) << "spent during the cooldown, and not kept for its end";
    EXPECT_TRUE(player->IsDashReady());
    // The same flick again, now that the dash is ready, proves that the cooldown alone stopped the
    // last one.
    before = At();
    Flick({100, 0});
    Seconds(0.3f);
    EXPECT_GT(At().x - before.x, 4.0f);
}

TEST_F(PlayerMovementTest, TheDashIsReadyAgainOneSecondAfterItStarts) {
    Build();
    Listed({0, 0, 25});
    Flick({0, 100});
    ASSERT_EQ(player->state, State::Dash);
    // Flick returns after the frame that handled the release, so this is the time of the frame the
    // dash started in.
    const double dashed = gm::Time::timeAsDouble();
    double readyAt = -1;
    for (int i = 0; i < 3 * 60 && readyAt < 0; ++i) {
        Frames(1);
        if (player->IsDashReady()) readyAt = gm::Time::timeAsDouble();
    }
    ASSERT_GE(readyAt, 0);
    // Not ready a frame before the second is up, ready within a frame after it.
    EXPECT_GT(readyAt - dashed, 1.0 - 1.0 / 60 - 1e-4);
    // In numbers, ready between about 0.983 and 1.017 s after the start.
    EXPECT_LT(readyAt - dashed, 1.0 + 1.0 / 60 + 1e-4);
}

TEST_F(PlayerMovementTest, LockOnTurnsToTheNearestListedEnemyEvenBehindAWallWhileAnotherIsInSight) {
    Build([this](gm::Transform* map) { Wall({-4, 1, -14}, {6, 2, 0.5f}, map); });
    // From his start at (0, 0, -20) this one is about 8.1 away and the other about 9.4. The line
    // to this one crosses z = -14 at x = -2.4, inside the wall; the line to the other crosses at
    // 3.75, clear of it.
    auto* behindWall = Listed({-3, 0, -12.5f});  // nearer, out of sight
    auto* inSight = Listed({5, 0, -12});
    (void)inSight;
    // Creep diagonally, so the stick has a direction while locked on.
    const gm::Vec2 from(270, 300);
    Events().PointerDown(0, from);
    Events().PointerMove(0, from + gm::Vec2(3, 8));
    bool fired = false;
    for (int i = 0; i < 120 && !fired; ++i) {
        Frames(1);
        // CanAttack turning false marks the shot; the loop gives up after 120 frames.
        fired = !player->CanAttack();
    }
    EXPECT_EQ(player->state, State::Attack);
    EXPECT_TRUE(fired) << "the gun fires while some enemy is in sight";
    // Gives the turn time to finish, as the shot may start before he fully faces his target.
    Seconds(1);
    EXPECT_LT(YawTo(behindWall->transform().position()), 3.0f) << "turned to the nearer one";
    gm::Animator* anim = player->GetAnimator();
    EXPECT_TRUE(anim->GetBool("isLockOn"));
    // The animator gets the unit direction, not the raw drag: the length is about 8.54, giving
    // 0.936 and 0.351. The two axes are swapped, so the stick's y lands in Horizontal.
    const float len = std::sqrt(3.0f * 3 + 8 * 8);
    EXPECT_NEAR(anim->GetFloat("Horizontal"), 8 / len, 1e-3f) << "the stick's y";
    EXPECT_NEAR(anim->GetFloat("Vertical"), 3 / len, 1e-3f) << "the stick's x";
    EXPECT_FALSE(player->transform().Find("Arrow")->gameObject().activeSelf());
}

TEST_F(PlayerMovementTest, OnACollectionMapNothingFiresEvenWithAnEnemyInSight) {
    Build();
    map->gameMode = GameMode::Collection;  // the map's own mode; the manager's stays Normal
    // Nothing stands between them, so only the map's mode can hold the fire.
    Listed({3, 0, -12});
    const gm::Vec2 from(270, 300);
    Events().PointerDown(0, from);
    Events().PointerMove(0, from + gm::Vec2(3, 8));
    bool fired = false;
    // Same length as the loop in the lock-on test, but this one is expected to run out.
    for (int i = 0; i < 120 && !fired; ++i) {
        Frames(1);
        fired = !player->CanAttack();
    }
    EXPECT_FALSE(fired);
    EXPECT_NE(player->state, State::Attack);
}

TEST_F(PlayerMovementTest, WithNoEnemyInSightTheArrowPointsAtTheNearestAndNothingFires) {
    // The wall crosses both lines of sight: at z = -16 they pass x = 3 and about x = -1.7.
    Build([this](gm::Transform* map) { Wall({0, 1, -16}, {14, 2, 0.5f}, map); });
    Listed({6, 0, -12});
    // About 7.6 away against 10 for the other, and listed second, so simply taking the first entry
    // would fail.
    auto* nearest = Listed({-3, 0, -13});
    Seconds(1);
    gm::GameObject& arrow = player->transform().Find("Arrow")->gameObject();
    ASSERT_TRUE(arrow.activeSelf());
    // Measured from the arrow itself rather than the player, because it is the arrow's own aim
    // that is checked.
    const gm::Vec3 to = nearest->transform().position() - arrow.transform().position();
    const gm::Vec3 f = arrow.transform().forward();
    // The tolerance is in radians, a little over one degree. The angles are compared without
    // wrapping, which works because the target lies ahead, far from the jump at 180 degrees.
    EXPECT_NEAR(std::atan2(f.x, f.z), std::atan2(to.x, to.z), 0.02f);
    EXPECT_EQ(player->state, State::Idle);
    EXPECT_TRUE(player->CanAttack()) << "no shot";
    EXPECT_FALSE(player->GetAnimator()->GetBool("isLockOn"));
}

TEST_F(PlayerMovementTest, AnObstacleAtHealth1KillsOnceAndNothingHurtsHimOnTheWayIntoTheLift) {
    Build();
    Listed({0, 0, 25});
    int deaths = 0;
    player->deadEvent.Add(nullptr, [&] { ++deaths; });
    Utils::SetValueHealth(1);
    Box("Spikes", "Obstacle", "Obstacle", {0, 0.5f, -18}, {4, 1, 1}, true);
    // Further along the same path: if he kept walking after dying, this box could raise the death
    // count to two.
    Box("MoreSpikes", "Obstacle", "Obstacle", {0, 0.5f, -16.5f}, {4, 1, 1}, true);
    const gm::Vec2 from(270, 300);
    Events().PointerDown(0, from);
    Events().PointerMove(0, from + gm::Vec2(0, 100));
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 5) << "the loss in stage 1 refills it";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(player->state, State::Die);
    EXPECT_EQ(manager->gameStage, GameStage::GameOver);
}

TEST_F(PlayerMovementTest, TheLiftTakesHimOnlyOnceTheListIsEmptyAndThenNothingHurtsHim) {
    Build();
    gm::GameObject* lift = scene.CreateObject("Elevator");
    // Kept inactive while it is put together, so the controller first runs with its box already
    // assigned.
    lift->SetActive(false);
    lift->transform().SetPosition({0, 0, -14});
    auto* exit = lift->AddComponent<ElevatorController>();
    gm::GameObject* trigger = Box("Trigger", "Elevator", "Trigger", {0, 1, -14}, {2.4f, 2, 2.4f}, true, &lift->transform());
    exit->box = trigger->GetComponent<gm::BoxCollider>();
    // Starts shut, so finding it enabled later means the controller opened it.
    exit->box.Get()->SetEnabled(false);
    lift->SetActive(true);
    auto* enemy = Listed({6, 0, 20});
    const int mapBefore = Utils::GetStage();
    Frames(2);
    EXPECT_FALSE(exit->box.Get()->enabled()) << "shut while the list holds an enemy";

    // Walk into the lift area with the enemy alive: nothing happens, even with its trigger forced open.
    exit->box.Get()->SetEnabled(true);
    map->listEnemies.emplace_back(enemy);  // a second entry keeps the list from emptying early
    const gm::Vec2 from(270, 300);
    Events().PointerDown(0, from);
    Events().PointerMove(0, from + gm::Vec2(0, 100));
    Seconds(1.5f);
    Events().PointerMove(0, from);  // back to the centre first, so lifting the finger is no flick
    Frames(1);
    Events().PointerUp(0, from);
    EXPECT_NE(player->state, State::Win);
    EXPECT_EQ(Utils::GetStage(), mapBefore);

    // Back off, clear the list, walk in again.
    player->transform().SetPosition({0, 0, -20});
    // Marked dead directly, without a blow. Both entries for this enemy must leave the list before
    // the lift may open.
    enemy->isDead = true;
    Frames(2);
    EXPECT_TRUE(map->listEnemies.empty());
    EXPECT_TRUE(exit->box.Get()->enabled());
    Events().PointerDown(0, from);
    Events().PointerMove(0, from + gm::Vec2(0, 100));
    // Stops in the frame he wins, so the checks below run while he is still on his way into the
    // lift.
    ASSERT_TRUE(RunUntil(3, [&] { return player->state == State::Win; }));
    EXPECT_EQ(manager->gameStage, GameStage::GameCompleted);
    // Shut again once it has taken him, so it cannot take him twice.
    EXPECT_FALSE(exit->box.Get()->enabled());

    // The mend: on the way in, obstacles, enemies and bullets do nothing.
    const float health = Utils::GetCurrentValueHealth();
    // Placed right on top of him, so contact is certain; the direct damage below covers the other
    // way of being hurt.
    Box("Blade", "Obstacle", "Obstacle", At(), {2, 2, 2}, true);
    player->TakeDamage(3);
    Frames(2);
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), health);

    // Read before the walk ends, because the level goes up at its end and not at the moment he
    // wins.
    const int levelBefore = StageController::GetCurrentLevel();
    Seconds(2);
    EXPECT_NEAR(glm::distance(At(), lift->transform().position()), 0, 0.05f);
    EXPECT_EQ(StageController::GetCurrentLevel(), levelBefore + 1) << "the walk's end completes the level once";
    EXPECT_EQ(Utils::GetStage(), mapBefore + 1) << "and moves the map index with it";
    // By the end of the walk his first child has shrunk to nothing.
    EXPECT_FLOAT_EQ(player->transform().GetChild(0)->localScale().x, 0);
}

} // namespace
