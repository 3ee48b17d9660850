/*
 * Checks what a Ref does once its object is gone: it reads as null, throws when dereferenced and
 * does not pick up a later object in the same slot. A handle is told apart by slot index and
 * generation together. Destroy takes effect at the end of a Tick, DestroyImmediate at once, and
 * the tests use whichever timing they need. The frame loop test adds that a throw inside one
 * lifecycle step stops neither the other components nor the later steps.
 */
#include "engine/core/Ref.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "tests/engine/core/SceneFixture.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

class Health : public Component {
public:
    int value = 10;
};
// A subclass, to convert handles up to Health and Component and cast them back down.
class Armour : public Health {};

using RefTest = SceneTest;

TEST_F(RefTest, HandleOfADestroyedObjectIsNullAndStaysNullWhenItsSlotIsReused) {
    GameObject* first = scene.CreateObject("First");
    Ref<GameObject> stale(first);
    Ref<Health> staleHealth(first->AddComponent<Health>());
    const ObjectId oldId = stale.Id();

    scene.Destroy(first);
    EXPECT_TRUE(stale) << "Destroy waits for the end of the frame";
    Tick();
    EXPECT_TRUE(stale == nullptr);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    // A component's handle dies along with the object that owns it.
    EXPECT_FALSE(staleHealth.IsAlive());

    // The freed slot goes to the next object; the old handle must not see it.
    GameObject* second = scene.CreateObject("Second");
    Ref<GameObject> fresh(second);
    ASSERT_EQ(fresh.Id().index, oldId.index) << "the test needs the slot to be reused";
    EXPECT_NE(fresh.Id().generation, oldId.generation);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_FALSE(stale == fresh);
    // A dead handle still names its own object: equality (and the hash) go by that, and == nullptr
    // alone asks whether the object is gone.
    EXPECT_FALSE(Ref<GameObject>() == stale);
    const Ref<GameObject> copy = stale;
    EXPECT_TRUE(copy == stale);
    // stale and copy count as one entry, fresh and the null handle as one each: 3.
    const std::unordered_set<Ref<GameObject>> handles{stale, copy, fresh, Ref<GameObject>()};
    EXPECT_EQ(handles.size(), 3u);
}

TEST_F(RefTest, DereferencingADeadOrNullHandleThrowsAndLogs) {
    GameObject* o = scene.CreateObject("Target");
    Ref<Health> health(o->AddComponent<Health>());
    EXPECT_EQ(health->value, 10);
    scene.DestroyImmediate(o);

    // Capturing starts after the set-up, so the count of 2 is one line for the dead handle and one
    // for the null one.
    LogCapture log;
    EXPECT_THROW((void)health->value, DeadReferenceError);
    EXPECT_THROW((void)*Ref<GameObject>(), DeadReferenceError);
    EXPECT_EQ(log.CountContaining("dereferenced a destroyed or null"), 2);
}

TEST_F(RefTest, FrameLoopCatchesADeadDereferenceAtTheComponentBoundary) {
    GameObject* victim = scene.CreateObject("Victim");
    Ref<Health> dead(victim->AddComponent<Health>());
    scene.DestroyImmediate(victim);

    Recorder* a = Make("A");
    Make("B");
    // Recorder writes its trace line before it runs the hook, so a step that throws still shows up
    // in the trace.
    a->onStart = [&] { dead->value = 1; };
    a->onUpdate = [&] { dead->value = 2; };
    a->onLateUpdate = [&] { dead->value = 3; };
    // Drops the lines written while the objects were made; the trace below begins at Start.
    Take();

    LogCapture log;
    Tick(2);
    // Every step of A fails, and B's steps and A's later steps still run.
    EXPECT_EQ(Take(), (Trace{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                             "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    // Over two frames Start fails once and is not tried again, while Update and LateUpdate fail in
    // each frame.
    EXPECT_EQ(log.CountContaining("Recorder.Start failed: dereferenced"), 1);
    EXPECT_EQ(log.CountContaining("Recorder.Update failed: dereferenced"), 2);
    EXPECT_EQ(log.CountContaining("Recorder.LateUpdate failed: dereferenced"), 2);
}

TEST_F(RefTest, ConvertsAlongTheClassTreeAndHashes) {
    GameObject* o = scene.CreateObject("Guard");
    Armour* armour = o->AddComponent<Armour>();
    Ref<Armour> derived(armour);
    Ref<Health> base = derived;
    Ref<Component> any = derived;

    EXPECT_EQ(base.Get(), armour);
    EXPECT_TRUE(base == derived);
    EXPECT_EQ(RefCast<Armour>(any).Get(), armour);
    // This Health sits on the same object as the Armour, yet the cast looks at the component
    // itself and gives null.
    EXPECT_EQ(RefCast<Armour>(Ref<Component>(o->AddComponent<Health>())).Get(), nullptr) << "not an Armour";

    // A converted handle and one made directly from the pointer hash and compare alike, so the set
    // keeps one.
    std::unordered_set<Ref<Health>> set{base, Ref<Health>(armour)};
    EXPECT_EQ(set.size(), 1u);
}

} // namespace
} // namespace gm::test
