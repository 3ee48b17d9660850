// The order of one Scene::Tick, and how many fixed steps a frame runs.
#include "engine/core/SceneManager.h"
#include "engine/core/SceneService.h"
#include "tests/engine/core/SceneFixture.h"

namespace gm::test {
namespace {

// The scene builds the probe itself and passes it only the Scene, so the trace reaches it through
// this global, set and cleared by FrameOrderTest.
Trace* probeTrace = nullptr;

// Writes down the service phases, where routines, tweens and physics hook in.
class PhaseProbe : public SceneService {
public:
    explicit PhaseProbe(Scene&) {}
    void RunPhase(ScenePhase phase) override {
        // Indexed by the numeric value of ScenePhase, so the names must keep the enum's order; a
        // phase added without a name here would read past the array.
        static const char* names[] = {"Input", "FixedStep", "AfterUpdate", "Tweens", "AfterLateUpdate", "EndOfFrame"};
        probeTrace->push_back(names[static_cast<int>(phase)]);
    }
    void OnSceneUnloading() override { probeTrace->push_back("unloading"); }
    void OnSceneLoaded() override { probeTrace->push_back("loaded"); }
};

class FrameOrderTest : public SceneTest {
protected:
    FrameOrderTest() { probeTrace = &trace; }
    ~FrameOrderTest() override {
        // The loader lambda captures the test by reference and is held statically, so it must be
        // dropped before the fixture goes.
        SceneManager::SetLoader({});
        probeTrace = nullptr;
    }
};

TEST_F(FrameOrderTest, OneTickRunsItsStagesInOrder) {
    scene.Service<PhaseProbe>();
    Recorder* kept = Make("Kept");
    kept->recordFixed = true;
    scene.DontDestroyOnLoad(*kept->gameObject());
    // Exactly one fixed step, which empties the accumulator; the 0.05 s tick below then gives two
    // steps and keeps 0.01 s. It also gets Kept.Start out of the way.
    scene.Tick(0.02f);  // leaves no fixed time over
    Make("New");  // starts in this frame
    Recorder* doomed = Make("Doomed");
    // The request is made in Update, yet Doomed still gets its LateUpdate and is torn down only
    // after EndOfFrame.
    doomed->onUpdate = [&] { scene.Destroy(doomed->gameObject()); };
    kept->onUpdate = [&] {
        MainThreadQueue::Post([&] { trace.push_back("queue"); });
        // The load waits for the end of the tick, after Doomed is gone. Kept is marked to survive
        // it, so only New is torn down between "unloading" and "load Next".
        SceneManager::LoadScene("Next");
    };
    SceneManager::SetLoader([&](Scene&, const std::string& name) {
        trace.push_back("load " + name);
        return true;
    });
    Take();

    scene.Tick(0.05f, [&] { trace.push_back("render"); });

    EXPECT_EQ(Take(), (Trace{
        "New.Start", "Doomed.Start",  // made between frames: started before the frame's input
        "Input",
        "Kept.FixedUpdate", "FixedStep", "Kept.FixedUpdate", "FixedStep",  // 0.05 s: two steps of 0.02
        "Kept.Update", "New.Update", "Doomed.Update",
        "AfterUpdate", "Tweens",
        "Kept.LateUpdate", "New.LateUpdate", "Doomed.LateUpdate",
        "AfterLateUpdate", "queue", "render", "EndOfFrame",
        "Doomed.OnDisable", "Doomed.OnDestroy",
        "unloading", "New.OnDisable", "New.OnDestroy", "load Next", "loaded"}));
    EXPECT_EQ(scene.name(), "Next");
}

struct FixedCase {
    const char* name;
    float dt;
    float timeScale;
    // Expected step count of each successive frame; its length also sets how many frames the case
    // runs.
    std::vector<int> stepsPerFrame;
};

class FixedStepTest : public SceneTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, RunsAsManyFixedStepsAsGameTimeRequires) {
    const FixedCase& c = GetParam();
    Recorder* body = Make("Body");
    int steps = 0;
    body->onFixedUpdate = [&] {
        ++steps;
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    };
    Tick();  // Start; its fixed steps do not count
    // Begin each case from an empty accumulator.
    while (scene.fixedAccumulator() > 1e-5f) scene.Tick(0.02f - scene.fixedAccumulator());
    // Set only after the accumulator is emptied: the loop above relies on frame time equalling
    // game time.
    Time::SetTimeScale(c.timeScale);
    std::vector<int> seen;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        steps = 0;
        scene.Tick(c.dt);
        seen.push_back(steps);
    }
    EXPECT_EQ(seen, c.stepsPerFrame);
}

// At20 gains 0.05 s a frame: two steps leave 0.01, then 0.06 gives three. At60 has 0.0167 after
// the first frame, too little for a step. HalfSpeed turns 0.08 s into 0.04 s of game time, two
// steps. The 2 s hitch runs 50 steps, or 1 s.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    ::testing::Values(FixedCase{"At60", 1.0f / 60, 1, {0, 1, 1, 1, 1, 1, 0, 1}},
                      FixedCase{"At20", 0.05f, 1, {2, 3, 2, 3}},
                      FixedCase{"HalfSpeed", 0.08f, 0.5f, {2, 2}},
                      FixedCase{"Paused", 0.05f, 0, {0, 0}},
                      FixedCase{"HitchIsCapped", 2.0f, 1, {50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gm::test
