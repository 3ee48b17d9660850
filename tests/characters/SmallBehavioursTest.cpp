// Animation-event entry points and the pulsing button.
#include <memory>

#include <gtest/gtest.h>

#include "characters/AnimationEvent.h"
#include "characters/ScaleObject.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameTestContent.h"
#include "base/StageController.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

// Counts the calls an animation event makes on it.
class EventProbe : public gm::Component {
public:
    int calls = 0;
    void Ping() { ++calls; }
};
// Makes Ping reachable by its name, which is how the AnimationAction entries in the test below
// refer to it.
GM_ANIMATION_EVENT(EventProbe, Ping)

TEST(AnimationEventTest, InvokeRaisesOnlySetEntriesInRange) {
    gametest::GameTestContent content;
    gm::Scene scene("Test");
    gm::Scene::SetActive(&scene);
    gm::GameObject* model = scene.CreateObject("Model");
    gm::GameObject* probeNode = scene.CreateObject("Probe");
    auto* probe = probeNode->AddComponent<EventProbe>();
    auto* events = model->AddComponent<AnimationEvent>();
    events->action = {AnimationAction{probeNode, "Ping"}, AnimationAction{}, AnimationAction{probeNode, "Ping"}};

    // The action list has three entries, so -1, 3 and 100 fall outside it, while 1 is inside but
    // names no object.
    for (int idx : {-1, 1, 3, 100}) events->Invoke(idx);
    EXPECT_EQ(probe->calls, 0) << "out of range or unset entries do nothing";
    events->Invoke(0);
    events->Invoke(2);
    EXPECT_EQ(probe->calls, 2);

    // An animation calls it by name with the event's int.
    gm::AnimationEventArgs args;
    // Index 2 picks the third entry, which is set, so the count goes from 2 to 3.
    args.intParameter = 2;
    EXPECT_TRUE(gm::AnimationEvents::Send(*model, "Invoke", args));
    EXPECT_EQ(probe->calls, 3);
}

// The component that pulses sits on the button and the notify clip on its child, so the tests can
// look at the two separately.
constexpr const char* kButtonScene = R"({ "name": "Menu", "objects": [
  { "name": "BtnShop", "components": [ { "type": "ScaleObject" } ], "children": [
    { "name": "Notify", "components": [ { "type": "Animation", "clips": [
        { "name": "FXD_ShopNotify_ShowIn", "length": 0.5,
          "scale": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [1, 1, 1] } ] } ] } ] } ] } ] })";

class ScaleObjectTest : public ::testing::Test {
protected:
    // Order matters here: the scene file is written before the content is installed, and the new
    // scene is made active before it is filled. A failed ASSERT returns from Load alone, so button
    // may still be null in the test that called it.
    void Load() {
        content.Write("scenes/Menu.json", kButtonScene);
        content.Install();
        scene = std::make_unique<gm::Scene>("Menu");
        gm::Scene::SetActive(scene.get());
        ASSERT_TRUE(gm::SceneManager::LoadInto(*scene, "Menu"));
        button = scene->Find("/BtnShop");
    }
    void TearDown() override { scene.reset(); }
    void Run(float seconds) { gametest::Step(*scene, seconds); }

    gametest::GameTestContent content;
    std::unique_ptr<gm::Scene> scene;
    gm::GameObject* button = nullptr;
};

TEST_F(ScaleObjectTest, PulsesBetweenFullAndNinetyPercentAndRepeatedShowsDoNotStack) {
    Load();
    Run(0.85f);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1) << "the pulse waits 0.9 s";
    Run(1.05f);  // 1.9 s: one full second of shrinking
    EXPECT_NEAR(button->transform().localScale().x, 0.9f, 0.005f);
    Run(1.0f);  // 2.9 s: back up
    EXPECT_NEAR(button->transform().localScale().x, 1.0f, 0.005f);

    // Hidden and shown again many times, mid-pulse: one pulse, starting again from the rest scale.
    for (int i = 0; i < 5; ++i) {
        // The first pass hides the button 0.3 s after the check at 2.9 s. From the second pass on,
        // 0.3 s is shorter than the 0.9 s wait, so the button is hidden before it has begun to
        // shrink.
        Run(0.3f);
        button->SetActive(false);
        // No frame runs between hiding and this check, so hiding itself must put the scale back.
        EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
        Run(0.2f);
        button->SetActive(true);
    }
    Run(0.85f);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
    // 0.85 + 0.55 = 1.4 s since the last show, which is 0.5 s into the one-second shrink: 1 - 0.1
    // × 0.5 = 0.95.
    Run(0.55f);  // half-way down
    EXPECT_NEAR(button->transform().localScale().x, 0.95f, 0.005f);
    Run(0.5f);
    EXPECT_NEAR(button->transform().localScale().x, 0.9f, 0.005f) << "stacked pulses would overshoot or jitter";
    Run(0.5f);
    EXPECT_NEAR(button->transform().localScale().x, 0.95f, 0.005f);
}

TEST_F(ScaleObjectTest, NotifyClipOnlyOnTheFirstLevelOfALaterStageEarlyInTheGame) {
    struct Case {
        const char* record;
        bool plays;
    };
    // The last two rows bracket the limit: 9 × 5 + 1 = 46 levels still plays the clip, 10 × 5 + 1
    // = 51 does not.
    const Case cases[] = {
        {R"({"stage":2,"level":1})", true},
        {R"({"stage":1,"level":1})", false},
        {R"({"stage":2,"level":2})", false},
        {R"({"stage":10,"level":1})", true},   // 46 levels passed
        {R"({"stage":11,"level":1})", false},  // 51 levels passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Each case starts from empty prefs and stores its record before loading. Nothing is
        // stepped between Load and the check, so the choice to play the clip has to fall while the
        // scene loads.
        gm::test::UseMemoryPrefs();
        gm::PlayerPrefs::SetString(StageController::STAGEDATA, c.record);
        Load();
        auto* clip = scene->Find("/BtnShop/Notify")->GetComponent<gm::Animation>();
        EXPECT_EQ(clip->IsPlaying(ScaleObject::kNotifyClip), c.plays) << StageController::GetTotalLevelPass();
        // Without this, the next Load would construct its scene while the old one still existed,
        // as the assignment to scene destroys the old one only afterwards.
        scene.reset();
    }
}

} // namespace
