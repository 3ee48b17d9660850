// Routines: when each kind of wait resumes, how they nest, and that they die with their owner.
#include "engine/routine/Routine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/routine/internal/RoutineScheduler.h"
#include "tests/engine/core/SceneFixture.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// A value whose destruction shows that a routine's frame was freed.
struct FrameGuard {
    // Points at a counter in the test body, so that counter must outlive the frame holding the
    // guard. It goes up once per destroyed frame, whether the routine finished or was stopped at a
    // wait.
    int* freed;
    ~FrameGuard() { ++*freed; }
};

class RoutineTest : public SceneTest {
protected:
    // The expected frame numbers below assume the count stands at 0 when a test begins, so the
    // first Tick is frame 1.
    long long Frame() const { return Time::frameCount(); }
    // Writes into the same trace the Recorders use, so a routine's steps can be checked in order
    // against Update, LateUpdate and the other callbacks.
    void Note(const std::string& s) { trace.push_back(s); }
    RoutineScheduler& Scheduler() { return scene.Service<RoutineScheduler>(); }
};

struct SecondsCase {
    const char* name;
    float seconds;
    float dt;
    float timeScale;
    long long frame;  // the frame in which the routine resumes
};

class WaitForSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitForSecondsTest, ResumesInTheFirstFrameThatReachesTheGameTime) {
    const SecondsCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Recorder* owner = Make("Owner");
    long long resumed = -1;
    // The lambda captures by reference and a coroutine frame does not keep its closure alive. The
    // closure therefore needs a name in the test body; a temporary would be gone by the time the
    // routine resumes.
    auto body = [&]() -> Routine {
        WaitForSeconds wait(c.seconds);
        co_await wait;
        resumed = Frame();
    };
    owner->StartCoroutine(body());
    // The cap lies above the longest expected wait of 1200 frames. A routine that never resumes
    // leaves -1 and fails the check instead of looping forever.
    for (int i = 0; i < 2000 && resumed < 0; ++i) scene.Tick(c.dt);
    EXPECT_EQ(resumed, c.frame);
}

// The frame is the wait divided by dt times timeScale, rounded up, and at least 1. Between: four
// frames reach 0.4, short of 0.45, so it resumes in the fifth. HalfSpeed: each frame adds 0.05, so
// 0.5 takes ten. FarAheadLongFrames: four frames give 28, the fifth gives 35 and passes 30.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitForSecondsTest,
    ::testing::Values(SecondsCase{"Zero", 0, 0.1f, 1, 1}, SecondsCase{"HalfSecond", 0.5f, 0.1f, 1, 5},
                      SecondsCase{"Between", 0.45f, 0.1f, 1, 5}, SecondsCase{"OneSecondAt60", 1, 1.0f / 60, 1, 60},
                      SecondsCase{"HalfSpeed", 0.5f, 0.1f, 0.5f, 10}, SecondsCase{"DoubleSpeed", 1, 0.1f, 2, 5},
                      SecondsCase{"FarAhead", 20, 1.0f / 60, 1, 1200}, SecondsCase{"FarAheadLongFrames", 30, 7, 1, 5},
                      SecondsCase{"AllInOneFrame", 10, 30, 1, 1},
                      // Waits from content past any sane length: none for a negative or NaN one.
                      SecondsCase{"FarNegative", -1e30f, 0.1f, 1, 1},
                      SecondsCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.1f, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
    Recorder* owner = Make("Owner");
    // This frame uses up the owner's first-activation callbacks, and Take then drops them, so the
    // traces below hold only the repeating ones.
    Tick();
    Take();
    bool open = false;
    auto body = [&]() -> Routine {
        Note("begin");
        NextFrame next;
        co_await next;
        Note("next frame");
        WaitForEndOfFrame end;
        co_await end;
        Note("end of frame");
        WaitUntil until([&] { return open; });
        co_await until;
        Note("until");
    };
    owner->StartCoroutine(body());
    auto render = [&] { Note("render"); };
    EXPECT_EQ(Take(), Trace{"begin"}) << "runs to its first wait at once";
    // One frame serves two waits: the routine resumes from NextFrame between Update and
    // LateUpdate, then waits again and resumes after render in that same frame.
    scene.Tick(0.1f, render);
    EXPECT_EQ(Take(), (Trace{"Owner.Update", "next frame", "Owner.LateUpdate", "render", "end of frame"}));
    scene.Tick(0.1f, render);
    // Set after the second frame has run, so the trace checked next still shows the condition
    // failing. The third frame is the first to find it true.
    open = true;
    EXPECT_EQ(Take(), (Trace{"Owner.Update", "Owner.LateUpdate", "render"}));
    scene.Tick(0.1f, render);
    EXPECT_EQ(Take(), (Trace{"Owner.Update", "until", "Owner.LateUpdate", "render"}));
    EXPECT_EQ(Scheduler().Count(), 0u);
}

// The routine starts inside Update, ahead of the point in the same frame where waits resume. The
// condition is true from the outset, so only the count of calls shows that it was left alone until
// the second frame.
TEST_F(RoutineTest, WaitUntilIsFirstAskedInTheNextFrame) {
    Recorder* owner = Make("Owner");
    int asked = 0;
    auto body = [&]() -> Routine {
        WaitUntil until([&] {
            ++asked;
            return true;
        });
        co_await until;
        Note("through");
    };
    owner->onUpdate = [&] {
        owner->onUpdate = nullptr;
        owner->StartCoroutine(body());
    };
    Tick();
    EXPECT_EQ(asked, 0);
    Tick();
    EXPECT_EQ(asked, 1);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "through"), trace.end());
}

TEST_F(RoutineTest, AwaitedRoutinesRunAsChildren) {
    Recorder* owner = Make("Owner");
    // The name is taken by value because parameters are copied into the coroutine frame. A
    // reference to the caller's temporary would dangle after the first wait.
    auto child = [&](std::string name, float seconds) -> Routine {
        Note(name + " begin");
        WaitForSeconds wait(seconds);
        co_await wait;
        Note(name + " end");
    };
    // Finishes without ever waiting, so the parent must go straight on in the same frame rather
    // than lose one.
    auto instant = [&]() -> Routine {
        Note("instant");
        co_return;
    };
    auto parent = [&]() -> Routine {
        Note("parent begin");
        auto first = child("first", 0.2f);
        co_await first;
        auto quick = instant();
        co_await quick;
        auto second = child("second", 0.1f);
        co_await second;
        Note("parent end");
    };
    owner->StartCoroutine(parent());
    EXPECT_EQ(Take(), (Trace{"Owner.Awake", "Owner.OnEnable", "parent begin", "first begin"}));
    std::vector<std::pair<long long, std::string>> at;
    // Taking the trace after every single frame lets each note be paired with the frame it was
    // written in.
    for (int i = 0; i < 5; ++i) {
        scene.Tick(0.1f);
        for (auto& s : Take())
            if (s.find("Owner.") != 0) at.emplace_back(Frame(), s);
    }
    // At 0.1 a frame, the 0.2 wait ends in frame 2. The instant child and the start of the second
    // one follow in that frame, and its 0.1 wait then ends in frame 3 together with the parent.
    EXPECT_EQ(at, (std::vector<std::pair<long long, std::string>>{
                      {2, "first end"}, {2, "instant"}, {2, "second begin"}, {3, "second end"}, {3, "parent end"}}));
}

TEST_F(RoutineTest, StoppingARoutineStopsItsChildAndFreesBoth) {
    Recorder* owner = Make("Owner");
    int freed = 0;
    auto child = [&]() -> Routine {
        FrameGuard g{&freed};
        WaitForSeconds wait(1);
        co_await wait;
        Note("child resumed");
    };
    auto parent = [&]() -> Routine {
        FrameGuard g{&freed};
        auto c = child();
        co_await c;
        Note("parent resumed");
    };
    RoutineHandle h = owner->StartCoroutine(parent());
    // A separate run of the same child body with its own frame. It must survive the stopping of
    // the first handle.
    RoutineHandle other = owner->StartCoroutine(child());
    EXPECT_TRUE(Scheduler().IsRunning(h));
    owner->StopCoroutine(h);
    EXPECT_FALSE(Scheduler().IsRunning(h));
    // Parent and child each hold a guard, so 2 means both frames were freed inside StopCoroutine,
    // with no Tick needed.
    EXPECT_EQ(freed, 2);
    owner->StopCoroutine(h);               // twice: harmless
    owner->StopCoroutine(RoutineHandle{}); // nothing: harmless
    EXPECT_TRUE(Scheduler().IsRunning(other));
    owner->StopAllCoroutines();
    EXPECT_EQ(freed, 3);
    Tick(90);
    Trace t = Take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "child resumed"), 0);
    EXPECT_EQ(Scheduler().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndStartOthers) {
    Recorder* owner = Make("Owner");
    RoutineHandle self;
    auto worker = [&](std::string name) -> Routine {
        Note(name);
        NextFrame next;
        co_await next;
        Note(name + " again");
    };
    auto boss = [&]() -> Routine {
        // The boss has to wait once before it uses its own handle: StartCoroutine runs it up to
        // this wait before returning, so `self` is still empty until then.
        NextFrame next;
        co_await next;
        owner->StartCoroutine(worker("a"));
        owner->StartCoroutine(worker("b"));
        owner->StopCoroutine(self);
        // The stop does not cut the current step short; the routine ends at this wait, and the
        // note after it must not appear.
        co_await next;
        Note("boss resumed after stopping itself");
    };
    self = owner->StartCoroutine(boss());
    Tick();
    Tick();
    Trace t = Take();
    t.erase(std::remove_if(t.begin(), t.end(), [](auto& s) { return s.find("Owner.") == 0; }), t.end());
    EXPECT_EQ(t, (Trace{"a", "b", "a again", "b again"}));
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnersDeactivationOrDestruction) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Recorder* c = Make("C");
    Recorder* child = Make("Child", &c->transform());
    int freed = 0;
    auto loop = [&](Recorder* self) -> Routine {
        FrameGuard g{&freed};
        for (;;) {
            NextFrame next;
            co_await next;
            Note(self->label() + " tick");  // `this` of a live owner only
        }
    };
    a->StartCoroutine(loop(a));
    b->StartCoroutine(loop(b));
    child->StartCoroutine(loop(child));
    Tick();
    Take();

    a->gameObject()->SetActive(false);  // deactivation
    scene.Destroy(b);                   // the component alone, at the end of the frame
    c->gameObject()->SetActive(false);  // the parent's deactivation stops the child's routines
    // A's routine and the child's are freed at once by the deactivations. B's is still alive,
    // because Destroy takes effect only at the end of the next frame.
    EXPECT_EQ(freed, 2);
    Tick();
    EXPECT_EQ(freed, 3);
    // Switching the objects back on must not revive the stopped routines, so the three frames that
    // follow add no ticks.
    a->gameObject()->SetActive(true);
    c->gameObject()->SetActive(true);
    Tick(3);
    Trace t = Take();
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](auto& s) { return s.find(" tick") != std::string::npos; }), 1)
        << "only B's last frame before its destruction";
    EXPECT_EQ(Scheduler().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDestroysOrSwitchesOffItsOwnObjectEndsThere) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    auto selfOff = [&]() -> Routine {
        a->gameObject()->SetActive(false);
        Note("a went on");  // the rest of this step still runs
        NextFrame next;
        co_await next;
        Note("a resumed");
    };
    auto selfDestroy = [&]() -> Routine {
        NextFrame next;
        co_await next;
        // The owner goes away in the middle of the routine's own step. The frame must last until
        // the step reaches its next wait, since the code after this line still uses `next`.
        scene.DestroyImmediate(b->gameObject());
        co_await next;
        Note("b resumed");
    };
    a->StartCoroutine(selfOff());
    b->StartCoroutine(selfDestroy());
    Tick(3);
    Trace t = Take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "a went on"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "a resumed"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "b resumed"), 0);
    EXPECT_EQ(Scheduler().Count(), 0u);
}

TEST_F(RoutineTest, RoutineStartedInAwakeOrStartRunsToItsFirstWaitAtOnce) {
    auto body = [&](std::string name) -> Routine {
        Note(name + " routine");
        WaitForSeconds wait(0.1f);
        co_await wait;
        Note(name + " routine resumed");
    };
    GameObject* o = scene.CreateObject("O");
    Recorder* r = o->AddComponent<Recorder>(trace, "O");  // Awake runs here, before the hook is set
    r->onStart = [&] { r->StartCoroutine(body("start")); };
    // A dormant object holds Awake back until FinishCreation, which leaves time to set the onAwake
    // hook.
    Recorder* early = scene.CreateDormant("E", nullptr, true)->AddComponent<Recorder>(trace, "E");
    early->onAwake = [&] { early->StartCoroutine(body("awake")); };
    scene.FinishCreation(*early->gameObject());
    // The routine's note falls between E.Awake and E.OnEnable, which shows it ran inside the Awake
    // call and not at a later point.
    EXPECT_EQ(Take(), (Trace{"O.Awake", "O.OnEnable", "E.Awake", "awake routine", "E.OnEnable"}));
    Tick();
    EXPECT_EQ(Take(), (Trace{"O.Start", "start routine", "E.Start", "O.Update", "E.Update", "O.LateUpdate",
                             "E.LateUpdate"}));
}

TEST_F(RoutineTest, FailuresAreLoggedAndTheRestRunsOn) {
    Recorder* owner = Make("Owner");
    auto thrower = [&]() -> Routine {
        NextFrame next;
        co_await next;
        throw std::runtime_error("boom");
    };
    auto failingCondition = [&]() -> Routine {
        WaitUntil until([]() -> bool { throw std::runtime_error("bad condition"); });
        co_await until;
        Note("past a failed condition");
    };
    auto child = [&]() -> Routine {
        throw std::runtime_error("child boom");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the plain call to child() instead of being raised inside the routine.
        co_return;
    };
    auto parent = [&]() -> Routine {
        auto c = child();
        co_await c;
        Note("parent after failed child");
    };
    auto steady = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            NextFrame next;
            co_await next;
            Note("steady");
        }
    };
    // Capturing begins before the starts because the child's exception is already thrown while
    // StartCoroutine runs the parent's first step.
    LogCapture log;
    owner->StartCoroutine(thrower());
    owner->StartCoroutine(failingCondition());
    owner->StartCoroutine(parent());
    owner->StartCoroutine(steady());
    Tick(4);
    Trace t = Take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "steady"), 3);
    // A throwing condition ends its routine instead of counting as true, whereas a failed child
    // counts as finished and its parent goes on.
    EXPECT_EQ(std::count(t.begin(), t.end(), "past a failed condition"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "parent after failed child"), 1);
    EXPECT_TRUE(log.Contains("routine failed: boom"));
    EXPECT_TRUE(log.Contains("routine failed: child boom"));
    EXPECT_TRUE(log.Contains("WaitUntil condition failed: bad condition"));
    EXPECT_EQ(Scheduler().Count(), 0u);
}

TEST_F(RoutineTest, InactiveOrOwnerlessComponentsStartNothing) {
    Recorder* off = Make("Off");
    off->gameObject()->SetActive(false);
    // Built on the stack without a game object, so it has no scene to run a routine in.
    Recorder loose(trace, "Loose");
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    LogCapture log;
    EXPECT_FALSE(off->StartCoroutine(body()));
    EXPECT_FALSE(loose.StartCoroutine(body()));
    // Calling body() only creates the routine, suspended before its first line; StartCoroutine or
    // co_await sets it going. A refused start therefore runs none of it.
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.CountContaining("the routine does not run"), 2);
}

TEST_F(RoutineTest, SignalWaitResumesInTheFrameAfterItFires) {
    Recorder* owner = Make("Owner");
    auto signal = std::make_shared<RoutineSignal>();
    long long at = -1;
    auto body = [&]() -> Routine {
        WaitForSignal wait(signal);
        co_await wait;
        at = Frame();
    };
    owner->StartCoroutine(body());
    Tick(2);
    // Posted after frame 2, the call fires the signal in frame 3, and the routine resumes in frame
    // 4.
    MainThreadQueue::Post([&] { signal->Fire(); });  // as a worker's reply arrives
    Tick(2);
    EXPECT_EQ(at, 4);
}

} // namespace
} // namespace gm::test
