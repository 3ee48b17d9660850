// Traps and props stepped in a scene: spinners, the spike roller's reset, the saw's spin and slides,
// the swinging barrier, doors and the gas canister.
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "combat/CombatFixture.h"
#include "combat/DoorAnim.h"
#include "combat/LockDoor.h"
#include "combat/SawSlider.h"
#include "combat/SelfSpinner.h"
#include "combat/Spikers.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/visual/ModelRenderer.h"

using namespace gunman;

namespace {

using gm::Vec3;

class TrapTest : public combattest::CombatTest {};

TEST_F(TrapTest, ASpinnerTurnsOnceARoundAboutItsAxesAndNotAtAllWhenOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        gm::GameObject* o = scene.CreateObject("Spinner");
        // Kept inactive until the fields are set, so that the spinner comes to life with its
        // pivot, axes and round time already in place.
        o->SetActive(false);
        gm::GameObject* pivot = scene.CreateObject("Pivot", &o->transform());
        auto* spin = o->AddComponent<SelfSpinner>();
        spin->pivotRotate = pivot;
        spin->isRotate = on;
        spin->spinningAxis = SelfSpinner::SpinAxis::xyz;
        spin->timePerRound = 2;
        o->SetActive(true);
        Seconds(0.5f);
        const Vec3 e = pivot->transform().eulerAngles();
        if (on) {
            EXPECT_GT(gm::math::Angle(pivot->transform().rotation(), gm::Quat(1, 0, 0, 0)), 10);
            // 0.5 + 1.5 s is the full round of 2 s, so the pivot must be back where it began. The
            // check at a quarter of the round shows that it did turn in between.
            Seconds(1.5f);
            EXPECT_LT(gm::math::Angle(pivot->transform().rotation(), gm::Quat(1, 0, 0, 0)), 1) << "a full turn per round";
        } else {
            EXPECT_EQ(e, Vec3(0));
        }
        scene.Destroy(o);
        Frames(1);
    }
}

TEST_F(TrapTest, TheSpikeRollerIsBackAtItsStartInTheFrameItHitsAndKeepsRolling) {
    gm::GameObject* roller = Spawn("Trap/Spikers", {4, 0, 0}, 0);
    auto* spikers = roller->GetComponent<Spikers>();
    Box("Player", "Player", "Player", {0, 0.9f, 0}, {0.8f, 1.8f, 0.8f});
    float prevX = 4;
    bool reset = false;
    // Bounded at 3 s, so a roller that never resets fails the ASSERT below instead of looping
    // forever.
    for (int i = 0; i < 60 * 3 && !reset; ++i) {
        Frames(1);
        const float x = roller->transform().position().x;
        // The roller moves toward -x, so its x falls from frame to frame, and a rise can only mean
        // that it was put back.
        if (x > prevX) {
            reset = true;
            // Put back during the frame's physics step, then rolled on by that frame's Update.
            EXPECT_NEAR(x, 4 - spikers->speed / 60, 1e-4) << "put back at its start";
        }
        prevX = x;
    }
    ASSERT_TRUE(reset);
    // A hit must not use the roller up as it does a bullet.
    EXPECT_TRUE(roller->activeSelf());
    EXPECT_GE(spikers->speed, 3);
    Frames(10);
    EXPECT_LT(roller->transform().position().x, 4) << "rolling again";
}

TEST_F(TrapTest, AStillSawSpinsAtFiveHundredDegreesASecondAndASlidingOneRestsAtEachEnd) {
    gm::GameObject* still = Spawn("Trap/Saw", {0, 0, 0});
    still->GetComponent<SawSlider>()->moving = false;
    gm::GameObject* sliding = Spawn("Trap/Saw", {0, 0, 10});
    auto* saw = sliding->GetComponent<SawSlider>();
    // One frame lets both saws start before the reference rotation and time are taken.
    Frames(1);
    const gm::Quat start = still->transform().rotation();
    const float t0 = gm::Time::time();

    // The steps fit a rest of 0.25 s at each end. After 0.2 s the saw is still resting, and
    // another 0.05 s, the slide and 0.05 s of margin bring it to the far end. The 0.15 s after
    // that stays inside the second rest, and the last step covers what is left of it and the slide
    // back.
    Seconds(0.2f);
    EXPECT_NEAR(sliding->transform().position().x, 0, 1e-4) << "rests before the first slide";
    Seconds(0.05f + saw->timeMove + 0.05f);
    EXPECT_NEAR(sliding->transform().position().x, saw->movementRange, 0.01f) << "slid right first";
    Seconds(0.15f);
    EXPECT_NEAR(sliding->transform().position().x, saw->movementRange, 0.01f) << "resting at the end";
    Seconds(0.1f + saw->timeMove + 0.05f);
    EXPECT_NEAR(sliding->transform().position().x, 0, 0.01f) << "and back";

    // The angle between two rotations lies between 0 and 180, so the total turn has to be folded
    // the same way. At 500 degrees a second, half a second gives 250, which DeltaAngle turns into
    // -110 and abs into 110.
    const float spun = SawSlider::kSpinDegreesPerSecond * (gm::Time::time() - t0);
    EXPECT_NEAR(gm::math::Angle(start, still->transform().rotation()),
                std::abs(gm::math::DeltaAngle(0, spun)), 1.5f);
    EXPECT_EQ(still->transform().position(), Vec3(0)) << "a still saw only spins";
}

TEST_F(TrapTest, ADoorClosesOnceBehindThePlayer) {
    gm::GameObject* door = Spawn("Prop/Door", {0, 0, 0});
    auto* anim = door->GetComponentInChildren<gm::Animator>();
    gm::GameObject* player = Box("Player", "Player", "Player", {0, 0.9f, -5}, {0.8f, 1.8f, 0.8f});
    Frames(2);
    player->transform().SetPosition({0, 0.9f, -0.4f});  // stepping in from -z
    Frames(2);
    EXPECT_TRUE(door->GetComponent<DoorAnim>()->isTrigger);
    Seconds(1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().IsName("Close"), true);
    const auto block = gm::LayerMask::GetMask({"Block"});
    // The ray runs along z through the doorway at height 1 and sees just the Block layer, so the
    // player's own box does not count as the door being shut.
    auto shut = [&] { return gm::Physics::Raycast({0, 1, -3}, {0, 0, 1}, 6, block); };
    EXPECT_FALSE(shut()) << "not solid while he stands in the doorway";
    player->transform().SetPosition({0, 0.9f, -3});
    Frames(2);
    EXPECT_FALSE(shut()) << "nor when he steps back the way he came";
    player->transform().SetPosition({0, 0.9f, 3});
    Frames(2);
    EXPECT_TRUE(shut()) << "once he is through, the leaf blocks the way";
    // Moving back into the doorway raises a new contact on a door that has already closed.
    player->transform().SetPosition({0, 0.9f, 0});
    Frames(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().IsName("Close"), true) << "a second contact changes nothing";
    EXPECT_TRUE(shut());
}

TEST_F(TrapTest, ADoorDashedThroughShutsBehindThePlayerNotInFrontOfHim) {
    gm::GameObject* door = Spawn("Prop/Door", {0, 0, 0});
    gm::GameObject* player = scene.CreateObject("Player");
    player->tag = "Player";
    player->transform().SetPosition({0, 0, -3});
    auto* mover = player->AddComponent<gm::CharacterController>();
    mover->radius = 0.4f;
    mover->height = 1.8f;
    mover->center = {0, 0.9f, 0};
    // The door and the player are stepped while still apart, so the dash below counts as a new
    // entry.
    Frames(2);
    // One dash frame carries him from before the doorway to just past the leaf's plane, where the
    // entry is raised.
    mover->Move({0, 0, 3.05f});
    Frames(1);
    ASSERT_TRUE(door->GetComponent<DoorAnim>()->isTrigger);
    const auto block = gm::LayerMask::GetMask({"Block"});
    auto shut = [&] { return gm::Physics::Raycast({-1, 1, -3}, {0, 0, 1}, 6, block); };
    // 40 frames at 5 units a second are about 3.3 units, taking him from just past the leaf to
    // well in front of the door. The door has been triggered by then but must stay passable.
    for (int i = 0; i < 40; ++i) {  // he turns back the way he came
        mover->Move({0, 0, -5 * gm::Time::deltaTime()});
        Frames(1);
    }
    EXPECT_LT(player->transform().position().z, -1.5f);
    EXPECT_FALSE(shut()) << "the leaf never shuts in front of him";
    // 80 frames are about 6.7 units, enough to go back through the whole doorway and out on the
    // far side.
    for (int i = 0; i < 80; ++i) {
        mover->Move({0, 0, 5 * gm::Time::deltaTime()});
        Frames(1);
    }
    EXPECT_GT(player->transform().position().z, 1.5f);
    EXPECT_TRUE(shut()) << "once he is through, it shuts behind him";
}

// The world box around what a trap draws, from its models' bind-pose bounds.
gm::Bounds Drawn(gm::GameObject& trap) {
    // Starting inverted lets the first corner set both ends. A trap with no model keeps this
    // inverted box, and the range checks made on it would fail.
    Vec3 lo(1e9f), hi(-1e9f);
    std::vector<gm::ModelRenderer*> renderers;
    trap.GetComponentsInChildren(renderers, true);
    for (gm::ModelRenderer* r : renderers) {
        const gm::Model* m = r->model.get();
        if (!m) continue;
        // The three low bits of i pick the minimum or maximum for x, y and z. For example i = 5,
        // binary 101, takes the maximum x, the minimum y and the maximum z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner(i & 1 ? m->boundsMax.x : m->boundsMin.x, i & 2 ? m->boundsMax.y : m->boundsMin.y,
                              i & 4 ? m->boundsMax.z : m->boundsMin.z);
            // The renderer has a scale of its own on top of the transform's, so it is applied to
            // the corner first. All eight corners are needed because a turned box has its world
            // extremes at different ones.
            const Vec3 p = r->transform().TransformPoint(corner * r->scale);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

TEST_F(TrapTest, EveryTrapsHitBoxStaysOnItsBladeAtThePlayersHeightThroughACycle) {
    struct Case {
        const char* path;
        Vec3 at;  // where the maps place it
        float seconds;
    };
    const Case cases[] = {{"Trap/Saw", {0, 0.7f, 0}, 4},        {"Trap/SpikeBarrier", {0, 0, 0}, 5},
                          {"Trap/SelfSpinner", {0, 0, 0}, 2.5f}, {"Trap/SpikePit", {0, 0, 0}, 5},
                          {"Trap/Spikers", {0, 0, 0}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gm::GameObject* trap = Spawn(c.path, c.at);
        std::vector<gm::Collider*> colliders;
        trap->GetComponentsInChildren(colliders, true);
        ASSERT_FALSE(colliders.empty());
        // Samples the trap ten times a second for its given time, comparing box and drawing at the
        // same moment while both move.
        for (float t = 0; t < c.seconds; t += 0.1f) {
            Seconds(0.1f);
            const gm::Bounds drawn = Drawn(*trap);
            for (gm::Collider* col : colliders) {
                const gm::Bounds hit = col->bounds();
                SCOPED_TRACE(fmt::format("at {:.1f} s, hit box at ({:.2f} {:.2f} {:.2f}), drawn ({:.2f} {:.2f} {:.2f})", t,
                                         hit.center.x, hit.center.y, hit.center.z, drawn.center.x, drawn.center.y,
                                         drawn.center.z));
                for (int axis = 0; axis < 3; ++axis) {
                    // The centre of the hit box may lie up to 0.25 outside the drawn box on each
                    // axis, so a box left behind by a moving blade fails on the axis of the
                    // motion.
                    EXPECT_GE(hit.center[axis], drawn.min()[axis] - 0.25f);
                    EXPECT_LE(hit.center[axis], drawn.max()[axis] + 0.25f);
                }
                // A player stands from the floor to 1.8 up.
                EXPECT_GT(hit.max().y, 0.5f) << "above the floor";
                // With the check above, the box has to reach higher than 0.5 and begin lower than
                // 1.2. A box from 0 to 0.4 would pass under this height and fail, and so would one
                // starting at 1.5.
                EXPECT_LT(hit.min().y, 1.2f);
            }
            // Stops after the first bad sample instead of repeating it for the rest of the cycle.
            // The failure stays set for the whole test, so the traps that follow get one sample
            // each.
            if (HasFailure()) break;
        }
        // The next trap is spawned near the same spot without a frame in between, so this one has
        // to be gone at once.
        scene.DestroyImmediate(trap);
    }
}

TEST_F(TrapTest, ALockDoorEasesOpenAStepPerCallAndUnlockFreesTheWay) {
    gm::GameObject* door = Spawn("Prop/LockDoor", {0, 0, 0});
    auto* lock = door->GetComponent<LockDoor>();
    Frames(1);
    lock->UnlockDoorKey();
    const float first = gm::math::Angle(door->transform().rotation(), gm::Quat(1, 0, 0, 0));
    EXPECT_GT(first, 0);
    // One call must open the door by less than a fifth of its full angle, so it eases instead of
    // jumping open.
    EXPECT_LT(first, lock->angleDoor * 0.2f);
    // No frame runs between these calls, so the progress comes from the calls themselves. Calling
    // on after the door is open must not turn it past angleDoor.
    for (int i = 0; i < 200; ++i) lock->UnlockDoorKey();
    EXPECT_NEAR(door->transform().eulerAngles().y, lock->angleDoor, 0.5f);
    lock->Unlock();
    // isLock is true after Unlock, so a true value goes with a door whose collider is off.
    EXPECT_TRUE(lock->isLock);
    EXPECT_FALSE(door->GetComponent<gm::Collider>()->enabled());
}

TEST_F(TrapTest, AGasCanisterGoesOffOnABulletAndIsGoneASecondLater) {
    gm::GameObject* gas = Spawn("Prop/Gas", {0, 0, 2});
    // A plain box with the tag and layer of a bullet and no projectile component, so the canister
    // has to react to the contact itself. It begins 5 units away, which makes the move below a
    // fresh entry.
    gm::GameObject* bullet = Box("Bullet", "Bullet", "Bullet", {0, 0.6f, -3}, {0.2f, 0.2f, 0.2f}, true);
    Frames(2);
    bullet->transform().SetPosition({0, 0.6f, 2});
    Frames(2);
    EXPECT_FALSE(gas->GetComponent<gm::Collider>()->enabled());
    // The collider goes off at once, but the object stays for about a second, and the extra 0.1 s
    // gives its removal time to finish.
    Seconds(1.1f);
    EXPECT_EQ(scene.Find("Gas"), nullptr);
}

} // namespace
