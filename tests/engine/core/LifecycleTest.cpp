// The per-component lifecycle: Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy.
#include <algorithm>

#include "tests/engine/core/SceneFixture.h"

namespace gm::test {
namespace {

using LifecycleTest = SceneTest;

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Make("A");
    Make("B");
    EXPECT_EQ(Take(), (Trace{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    Tick();
    // Each stage goes through all objects before the next stage begins, whereas Awake and OnEnable
    // above run as a pair per object.
    EXPECT_EQ(Take(), (Trace{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    Tick();
    EXPECT_EQ(Take(), (Trace{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesAtItsFirstActivation) {
    // Built the way the loader does it: the component is added before FinishCreation, which runs
    // no steps here because the object is inactive.
    GameObject* dormant = scene.CreateDormant("Dormant", nullptr, false);
    dormant->AddComponent<Recorder>(trace, "Dormant");
    scene.FinishCreation(*dormant);
    GameObject* parent = scene.CreateObject("Parent");
    parent->SetActive(false);
    // The child's own switch is on; it is the inactive parent that holds back its Awake, so
    // activating the parent is enough to release it.
    Make("Child", &parent->transform());
    Tick();
    EXPECT_EQ(Take(), Trace{});

    dormant->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"Dormant.Awake", "Dormant.OnEnable", "Child.Awake", "Child.OnEnable"}));
    Tick();
    EXPECT_EQ(Take(), (Trace{"Dormant.Start", "Child.Start", "Dormant.Update", "Child.Update", "Dormant.LateUpdate",
                             "Child.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationStopsStepsAndReactivationOnlyEnablesAgain) {
    Recorder* a = Make("A");
    Tick();
    Take();

    a->gameObject()->SetActive(false);
    Tick(2);
    EXPECT_EQ(Take(), Trace{"A.OnDisable"});
    EXPECT_FALSE(a->isActiveAndEnabled());

    a->gameObject()->SetActive(true);
    Tick();
    // Neither Awake nor Start comes again: both run once in a component's life.
    EXPECT_EQ(Take(), (Trace{"A.OnEnable", "A.Update", "A.LateUpdate"}));

    // The same for the component alone.
    a->SetEnabled(false);
    Tick();
    a->SetEnabled(true);
    Tick();
    // The tick with the component off adds nothing, so a single Update and LateUpdate pair follows
    // OnEnable.
    EXPECT_EQ(Take(), (Trace{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectSwitchedOffBeforeItsStartStartsOnceWhenBackOn) {
    Recorder* b = Make("B");
    // Awake and OnEnable have already run, but Start is still pending. The tick while inactive
    // must not use it up, and the second active frame must not repeat it.
    b->gameObject()->SetActive(false);
    Tick();
    b->gameObject()->SetActive(true);
    Tick(2);
    EXPECT_EQ(Take(), (Trace{"B.Awake", "B.OnEnable", "B.OnDisable", "B.OnEnable", "B.Start", "B.Update",
                             "B.LateUpdate", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectSwitchesTheChildOff) {
    GameObject* off = scene.CreateObject("Off");
    off->SetActive(false);
    Recorder* a = Make("A");
    Take();
    // The child's own switch is not touched; its effective state follows the new parent, and
    // moving back to the root enables it again.
    a->transform().SetParent(&off->transform());
    EXPECT_EQ(Take(), Trace{"A.OnDisable"});
    a->transform().SetParent(nullptr);
    EXPECT_EQ(Take(), Trace{"A.OnEnable"});
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndRunsOnDestroyOnce) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Ref<Recorder> bRef(b);
    Tick();
    Take();
    // A updates before B, so the B.Update in the trace shows that Destroy only marks the object.
    // The second request must not produce a second OnDisable or OnDestroy.
    a->onUpdate = [&] {
        scene.Destroy(b->gameObject());
        Destroy(b->gameObject());  // twice, through the shorthand
    };
    Tick();
    EXPECT_EQ(Take(), (Trace{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(bRef);
    // B has been freed, so the handler must not run again with its old pointer.
    a->onUpdate = nullptr;
    Tick();
    EXPECT_EQ(Take(), (Trace{"A.Update", "A.LateUpdate"}));
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Recorder* a = Make("A");
    GameObject* o = a->gameObject();
    Tick();
    Take();
    // Only the component is marked. It too lives through the frame, and the object stays findable
    // by name.
    scene.Destroy(a);
    Tick();
    EXPECT_EQ(Take(), (Trace{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("A"), o);
}

struct DelayCase {
    float delay;
    float timeScale;
    int deathFrame;  // the frame (of 0.1 s each) at whose end the object is gone
};

class DelayedDestroyTest : public SceneTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, CountsGameTime) {
    const DelayCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Ref<GameObject> doomed(scene.CreateObject("Doomed"));
    scene.Destroy(doomed.Get(), c.delay);
    int frame = 0;
    // The limit keeps an object that never dies from hanging the test; it would fail the
    // comparison with 100 instead.
    while (doomed && frame < 100) {
        scene.Tick(0.1f);
        ++frame;
    }
    EXPECT_EQ(frame, c.deathFrame);
}

// With frames of 0.1 s, a delay of 0.55 falls between the fifth and sixth, so the object goes at
// the end of the sixth. At half speed each frame counts 0.05 s, so 0.5 takes ten. Zero and
// negative delays both end with the first frame.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTest,
                         ::testing::Values(DelayCase{0, 1, 1}, DelayCase{0.5f, 1, 5}, DelayCase{0.55f, 1, 6},
                                           DelayCase{0.5f, 0.5f, 10}, DelayCase{-1, 1, 1}));

TEST_F(LifecycleTest, DestroyingAParentDestroysItsWholeSubtree) {
    Recorder* parent = Make("Parent");
    Recorder* child = Make("Child", &parent->transform());
    Make("Grandchild", &child->transform());
    Recorder* outsider = Make("Outsider");
    Ref<Recorder> childRef(child);
    Ref<GameObject> spawned, movedOut;
    Recorder* leaver = Make("Leaver", &parent->transform());
    // Teardown code that adds to the subtree or takes from it.
    parent->onDestroy = [&] { spawned = scene.CreateObject("Spawned", &child->transform()); };
    // Leaver moves out of the doomed subtree in its own OnDisable. It must still be destroyed, and
    // Outsider must not keep it in its child list.
    leaver->onDisable = [&] {
        movedOut = leaver->gameObject();
        leaver->transform().SetParent(&outsider->transform());
    };
    Tick();
    Take();

    scene.Destroy(parent->gameObject());
    Tick();
    Trace t = Take();
    // Five recorders with Update and LateUpdate make 10 entries, and four destroyed ones with
    // OnDisable and OnDestroy make 8. Spawned has no Recorder and leaves no trace.
    ASSERT_EQ(t.size(), 18u);
    Trace teardown(t.begin() + 10, t.end());  // after Update and LateUpdate of the five
    // Sorted because the order within the teardown is left open; the loop below reads the unsorted
    // trace to check that the four OnDisable steps come before the first OnDestroy.
    std::sort(teardown.begin(), teardown.end());
    EXPECT_EQ(teardown, (Trace{"Child.OnDestroy", "Child.OnDisable", "Grandchild.OnDestroy", "Grandchild.OnDisable",
                               "Leaver.OnDestroy", "Leaver.OnDisable", "Parent.OnDestroy", "Parent.OnDisable"}));
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(t[10 + i].find("OnDisable"), std::string::npos) << "every OnDisable first";

    EXPECT_FALSE(childRef);
    EXPECT_FALSE(spawned);
    EXPECT_FALSE(movedOut);
    EXPECT_EQ(outsider->transform().childCount(), 0u) << "no transform may point at a freed one";
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, ObjectsDestroyedInOneFrameSeeTheEarlierOnesGone) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 6; ++i) all.push_back(Make("R" + std::to_string(i)));
    Ref<GameObject> first(all[1]->gameObject());
    bool firstGone = false, lookupsWork = false;
    // R4 is the last of the four to go, so its OnDestroy can look at a scene in mid-teardown. R1
    // is already gone, and R4 itself no longer counts: lookups find only R0 and R5.
    all[4]->onDestroy = [&] {
        firstGone = !first;
        lookupsWork = scene.Find("R5") == all[5]->gameObject() && scene.FindObjectOfType<Recorder>() == all[0] &&
                      scene.FindObjectsOfType<Recorder>().size() == 2 && scene.RootObjects().size() == 2;
    };
    for (int i : {1, 2, 3, 4}) scene.Destroy(all[i]->gameObject());
    Tick();
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(lookupsWork);
    EXPECT_EQ(scene.ObjectCount(), 2u);
    // The list closes its gaps and keeps its order: R5 moves from index 5 to 1, and the next
    // object made lands at 2. Name lookup has to agree with the moved positions.
    EXPECT_EQ(scene.Objects()[1].get(), all[5]->gameObject());
    Make("Later");
    EXPECT_EQ(scene.Find("Later"), scene.Objects()[2].get());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    Recorder* a = Make("A");
    Tick();
    Take();
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        a->gameObject()->AddComponent<Recorder>(trace, "B");
    };
    Tick();
    // B wakes at once inside A's Update but gets neither Update nor LateUpdate in this frame; its
    // Start opens the next one, ahead of A.Update.
    EXPECT_EQ(Take(), (Trace{"A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    Tick();
    EXPECT_EQ(Take(), (Trace{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeReturnsTheFirstActiveInCreationOrder) {
    Recorder* first = Make("First");
    Recorder* second = Make("Second");
    Recorder* third = Make("Third");
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), second);
    // With true, inactive objects count as well, so First is again the earliest in creation order.
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(true), first);
    scene.Destroy(second->gameObject());
    Tick();
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), third);
    // First is inactive and Second destroyed, which leaves Third.
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 1u);
}

} // namespace
} // namespace gm::test
