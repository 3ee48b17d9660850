// Controllers driven by parameters, exit times and cross-fades; events at their normalised times;
// controller swaps; bad and missing controllers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/internal/AnimatorService.h"
#include "engine/core/Log.h"
#include "engine/content/BuildPaths.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// The operations a firing animation calls, with the game time of each call.
class Receiver : public Component {
public:
    std::vector<std::pair<std::string, float>> calls;
    // Run after the call is recorded, so a test can act from inside the event. Empty unless a test
    // sets it, and calling an empty std::function throws, hence the check in Shot.
    std::function<void()> onShot;
    void Shot() {
        calls.emplace_back("Shot", Time::time());
        if (onShot) onShot();
    }
    void EndShot() { calls.emplace_back("EndShot", Time::time()); }
    // The index becomes part of the recorded name, so an event with int 2 is counted as
    // "Release2".
    void Release(int index) { calls.emplace_back("Release" + std::to_string(index), Time::time()); }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& c : calls) n += c.first == name;
        return n;
    }
};

// The operation names here must match the "function" members in the controllers' JSON below.
GM_ANIMATION_EVENT(Receiver, Shot)
GM_ANIMATION_EVENT(Receiver, EndShot)
GM_ANIMATION_EVENT(Receiver, Release)

const char* kCharacter = R"({
  "parameters": [
    { "name": "Speed", "type": "Float" },
    { "name": "isLockOn", "type": "Bool" },
    { "name": "atk", "type": "Trigger" },
    { "name": "combo", "type": "Int", "default": 0 }
  ],
  "states": [
    { "name": "Idle", "duration": 1, "loop": true },
    { "name": "Run", "duration": 0.5, "loop": true },
    { "name": "Shoot", "duration": 0.5, "loop": true, "tag": "Attack",
      "events": [ { "time": 0.8, "function": "EndShot" }, { "time": 0.2, "function": "Shot" } ] },
    { "name": "Throw", "duration": 0.5, "events": [ { "time": 0.5, "function": "Release", "int": 2 } ] },
    { "name": "Combo", "duration": 0.5, "loop": true },
    { "name": "Die", "duration": 1, "final": true }
  ],
  "transitions": [
    { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ] },
    { "from": "Run", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "Less", "threshold": 0.1 } ] },
    { "from": "Idle", "to": "Shoot", "conditions": [ { "parameter": "isLockOn", "mode": "If" } ] },
    { "from": "Shoot", "to": "Idle", "conditions": [ { "parameter": "isLockOn", "mode": "IfNot" } ] },
    { "from": "Any", "to": "Throw", "conditions": [ { "parameter": "atk", "mode": "If" } ] },
    { "from": "Throw", "to": "Idle", "exitTime": 1 },
    { "from": "Idle", "to": "Combo", "conditions": [ { "parameter": "combo", "mode": "Equals", "threshold": 3 } ] }
  ]
})";

// A gun's firing loop with its window, and a throw that releases once.
const char* kGun = R"({
  "states": [
    { "name": "Fire", "duration": 0.5, "loop": true,
      "events": [ { "time": 0.8, "function": "EndShot" }, { "time": 0.2, "function": "Shot" } ] },
    { "name": "Throw", "duration": 0.5, "events": [ { "time": 0.5, "function": "Release", "int": 2 } ] }
  ]
})";

// Writes both controllers before each test body, so Make can load them by name.
class AnimatorTest : public AnimTest {
protected:
    void SetUp() override {
        Write("Character", kCharacter);
        Write("Gun", kGun);
    }
};

// One frame is enough for each change because these transitions carry conditions but no exit time.
// Combo comes last since no transition leads out of it to the other states the test visits.
TEST_F(AnimatorTest, ParametersDriveTheTransitions) {
    Animator* a = Make("Character");
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");

    a->SetFloat("Speed", 0.5f);
    Frames(1);
    EXPECT_EQ(State(*a), "Run");
    // 0 is below the 0.1 threshold of Run's Less condition, just as 0.5 was above the Greater one
    // that led there.
    a->SetFloat("Speed", 0);
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");

    a->SetBool("isLockOn", true);
    Frames(1);
    EXPECT_EQ(State(*a), "Shoot");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsTag("Attack"));
    a->SetBool("isLockOn", false);
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");

    // The Equals condition wants exactly 3, so 2 must leave the animator in Idle.
    a->SetInteger("combo", 2);
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");
    a->SetInteger("combo", 3);
    Frames(1);
    EXPECT_EQ(State(*a), "Combo");
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatReadsIt) {
    Animator* a = Make("Character");
    // Throw raises Release halfway through, and this gives the event a handler.
    a->gameObject()->AddComponent<Receiver>();
    a->SetTrigger("atk");
    Frames(1);
    EXPECT_EQ(State(*a), "Throw");
    // GetBool also reads a trigger, which shows here that the transition cleared it.
    EXPECT_FALSE(a->GetBool("atk"));
    // Not taken again from Any while it plays, so the throw runs to its exit time and back to Idle.
    Frames(29);
    // 29 frames after entering, the throw has played about 0.483 s of its 0.5 s, short of exit
    // time 1. Two more frames take it to about 0.517 s and over the end.
    EXPECT_EQ(State(*a), "Throw");
    Frames(2);
    EXPECT_EQ(State(*a), "Idle");

    // A trigger reset before the animator steps never fires.
    a->SetTrigger("atk");
    // Both calls fall between two frames, so no step ever sees the trigger set.
    a->ResetTrigger("atk");
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");
}

TEST_F(AnimatorTest, AFinalStateIsLeftOnlyByARebind) {
    Animator* a = Make("Character");
    a->gameObject()->AddComponent<Receiver>();
    a->CrossFadeInFixedTime("Die", 0.1f);
    // Neither an Any-state trigger nor a call moves it on, during the blend into it or after.
    for (int frames : {1, 30}) {
        SCOPED_TRACE(frames);
        a->SetTrigger("atk");
        a->Play("Idle");
        a->CrossFadeInFixedTime("Run", 0.1f);
        Frames(frames);
        // During the blend the current state is still the one being left, so the state being
        // entered has to be read from the next state's info.
        const AnimatorStateInfo heading = a->IsInTransition() ? a->GetNextAnimatorStateInfo() : a->GetCurrentAnimatorStateInfo();
        EXPECT_EQ(heading.name, "Die");
    }
    a->Rebind();
    EXPECT_EQ(State(*a), "Idle");
    // Taking the Any transition again shows that the rebind lifted the hold of the final state,
    // not just changed the name reported.
    a->SetTrigger("atk");
    Frames(1);
    EXPECT_EQ(State(*a), "Throw");
}

// The controller lists EndShot before Shot, yet the calls must come in order of their times, not
// of their place in the file.
TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirNormalisedTime) {
    Animator* a = Make("Gun");
    auto* r = a->gameObject()->AddComponent<Receiver>();
    Frames(60);  // one second: two passes of a 0.5 s loop
    ASSERT_EQ(r->calls.size(), 4u);
    // Shot at 0.2 of each pass (0.1 s, 0.6 s), EndShot at 0.8 (0.4 s, 0.9 s), to the frame.
    const std::pair<const char*, float> expected[] = {{"Shot", 0.1f}, {"EndShot", 0.4f}, {"Shot", 0.6f}, {"EndShot", 0.9f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r->calls[i].first, expected[i].first);
        // An event is raised by the step that passes its time, so it may be recorded up to one
        // frame away from the exact moment. The small extra term allows for float rounding.
        EXPECT_NEAR(r->calls[i].second, expected[i].second, kDt + 1e-4f);
    }
    // One long step over three passes still raises each event three times.
    r->calls.clear();
    // 1.5 s is three lengths of the 0.5 s loop, so a step must raise events for every pass it
    // covers and not only for the one it ends in.
    a->Step(1.5f);
    EXPECT_EQ(r->Count("Shot"), 3);
    EXPECT_EQ(r->Count("EndShot"), 3);
    // The event's int goes to an operation that takes one; a state that does not loop raises it once.
    a->Play("Throw");
    // Two seconds is four times the throw's length, and Gun has no transitions to leave it by, so
    // a second Release would show up here.
    Frames(120);
    EXPECT_EQ(r->Count("Release2"), 1);
}

// The animator sits on Model and the only receiver on its parent Boss, so the event has to climb
// one level.
TEST_F(AnimatorTest, EventsReachTheNearestNodeUpTheHierarchyThatHandlesThem) {
    GameObject* boss = scene.CreateObject("Boss");
    auto* onBoss = boss->AddComponent<Receiver>();
    Animator* model = Make("Gun", "Model", &boss->transform());
    // Ten frames are about 0.167 s, past Shot at 0.1 s but well before EndShot at 0.4 s.
    Frames(10);
    EXPECT_EQ(onBoss->Count("Shot"), 1);

    // A handler may destroy the animated node; the events after it in that step are dropped.
    auto* onModel = model->gameObject()->AddComponent<Receiver>();
    // From the step below on, model and onModel point to destroyed objects and must not be used.
    onModel->onShot = [&] { scene.DestroyImmediate(model->gameObject()); };
    // Starting over from time 0 puts both events ahead of the next step, whatever the earlier
    // frames had played.
    model->Play("Fire", 0);
    LogCapture logs;
    // One step of 0.45 s holds both events, at 0.1 s and 0.4 s. Single frames would put them in
    // separate steps and never test what is dropped within one.
    scene.Service<AnimatorService>().Step(0.45f);  // passes Shot, then EndShot
    // With the nearer receiver gone, EndShot must not fall through to Boss, nor be reported as
    // unhandled.
    EXPECT_EQ(onBoss->Count("EndShot"), 0);
    EXPECT_EQ(logs.CountContaining("no component handles"), 0);

    // An event nobody handles is logged once.
    Write("Loose", R"({ "states": [ { "name": "A", "duration": 0.1, "loop": true,
                        "events": [ { "time": 0.5, "function": "Nobody" } ] } ] })");
    Make("Loose", "Loose");
    // Half a second covers about five passes of the 0.1 s loop, so the event comes up repeatedly
    // while the log must hold a single line.
    Frames(30);
    EXPECT_EQ(logs.CountContaining("no component handles the animation event \"Nobody\""), 1);
}

TEST_F(AnimatorTest, CrossFadesBlendIntoTheNextStateAndDoNotRestartTheOnePlaying) {
    Animator* a = Make("Character");
    a->CrossFadeInFixedTime("Combo", 0.2f);
    Frames(6);  // 0.1 s
    EXPECT_TRUE(a->IsInTransition());
    // Until the blend ends, the current state is still the old one; Combo shows only as the next
    // state.
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_TRUE(a->GetNextAnimatorStateInfo().IsName("Combo"));
    // 0.1 s into a 0.2 s blend is a weight of one half.
    EXPECT_NEAR(a->transitionWeight(), 0.5f, 0.01f);
    // Asked for every frame, as a dash does: the blend carries on to the end.
    for (int i = 0; i < 7; ++i) {
        a->CrossFadeInFixedTime("Combo", 0.2f);
        Frames(1);
    }
    // 6 + 7 = 13 frames have passed since the first call, one more than the 12 that 0.2 s takes. A
    // blend restarted by the repeated calls would still be running.
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(State(*a), "Combo");
    const float t = a->GetCurrentAnimatorStateInfo().normalizedTime;
    // Combo's own time also counts from the first call: 13 frames are about 0.217 s, or 0.433 of
    // its 0.5 s length.
    EXPECT_NEAR(t, 13 * kDt / 0.5f, 1e-3f);
    // Asking for the state already playing, without giving a time, must not rewind it by either
    // call; the time still grows.
    a->CrossFade("Combo", 0.1f);
    a->Play("Combo");
    Frames(1);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, t);
    // Play with a time starts over; CrossFade's duration is a fraction of the current state's length.
    a->Play("Combo", 0);
    // Checked before any frame runs, so the new time applies at once.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    a->CrossFade("Die", 0.5f);  // half of Combo's 0.5 s
    // The blend takes 0.25 s, which is 15 frames: it is still running after 14 and over after 16.
    Frames(14);
    EXPECT_TRUE(a->IsInTransition());
    Frames(2);
    EXPECT_EQ(State(*a), "Die");
}

TEST_F(AnimatorTest, SwappingTheControllerStartsTheNewOneFromItsDefaults) {
    // Open is listed first but "defaultState" names Shut, so the test can tell the declared
    // default from the first state in the list.
    Write("Door", R"({ "parameters": [ { "name": "isOpen", "type": "Bool", "default": true } ],
                       "defaultState": "Shut",
                       "states": [ { "name": "Open", "duration": 1 }, { "name": "Shut", "duration": 1 } ] })");
    Animator* a = Make("Character");
    a->SetFloat("Speed", 1);
    Frames(1);
    a->SetRuntimeAnimatorController(AnimatorControllerRef::Load("Animator/Door"));
    // No frame has run since the swap: the state and the parameter defaults must be in place as
    // soon as the controller is set.
    EXPECT_EQ(State(*a), "Shut");
    EXPECT_TRUE(a->GetBool("isOpen"));
    EXPECT_EQ(a->runtimeAnimatorController().path(), "Animator/Door");
    LogCapture logs;
    a->SetFloat("Speed", 1);  // the old controller's parameter
    a->SetFloat("Speed", 1);
    // Two calls with the same unknown name share one log line, so code that sets a parameter every
    // frame does not flood the log.
    EXPECT_EQ(logs.CountContaining("no parameter \"Speed\" in Animator/Door"), 1);

    // Deactivating resets it, as a pooled object coming back expects.
    a->Play("Open");
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(State(*a), "Shut");
}

TEST_F(AnimatorTest, AMissingControllerOrNameLogsOnceAndDoesNothing) {
    LogCapture logs;
    // Make still returns a usable Animator when the file does not exist; it only has no
    // controller, and its state name is empty.
    Animator* a = Make("Nope");
    EXPECT_TRUE(logs.Contains("No animation controller \"Animator/Nope\""));
    EXPECT_FALSE(a->hasController());
    a->Play("Idle");
    a->SetTrigger("atk");
    a->CrossFade("Run", 0.1f);
    Frames(3);
    EXPECT_EQ(State(*a), "");
    // Play, SetTrigger and CrossFade all lack a controller here, yet together they may log this
    // only once.
    EXPECT_EQ(logs.CountContaining("no animation controller"), 1);

    Animator* b = Make("Character", "Other");
    b->Play("Dash");
    b->CrossFadeInFixedTime("Dash", 0.1f);
    b->SetBool("Speed", true);  // a float
    b->SetBool("Speed", true);
    Frames(1);
    EXPECT_EQ(State(*b), "Idle");
    // Play and CrossFadeInFixedTime share the single line for an unknown state, and both leave the
    // animator in Idle.
    EXPECT_EQ(logs.CountContaining("no state \"Dash\" in Animator/Character"), 1);
    EXPECT_EQ(logs.CountContaining("parameter \"Speed\" is a float, not a bool"), 1);
    // A call of the wrong type is refused, not converted, so the float keeps its value of 0.
    EXPECT_EQ(b->GetFloat("Speed"), 0);
}

// One refused file: label names the test case, json is the whole controller, and error is a piece
// of the message that must be reported.
struct BadController {
    const char* label;
    const char* json;
    const char* error;
};

// Each entry should break a single rule, so that the expected message can come from nothing else.
// Members left out, such as a state's duration, fall back to defaults and are not errors.
const BadController kBad[] = {
    {"NoStates", R"({ "states": [] })", "at least one state"},
    {"NotAnObject", R"([1, 2])", "expected an object"},
    {"UnknownMember", R"({ "states": [ { "name": "A", "lenght": 1 } ] })", "states[0]: unknown member \"lenght\""},
    {"ZeroDuration", R"({ "states": [ { "name": "A", "duration": 0 } ] })", "states[0]: \"duration\" must be above 0"},
    {"EventOutOfRange", R"({ "states": [ { "name": "A", "events": [ { "time": 1.5, "function": "F" } ] } ] })",
     "states[0].events[0]: \"time\" must be within 0 and 1"},
    {"DuplicateState", R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "a second state named \"A\""},
    {"TransitionToNowhere", R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })",
     "transitions[0]: no state \"B\""},
    {"AlwaysTrue", R"({ "states": [ { "name": "A" }, { "name": "B" } ], "transitions": [ { "from": "A", "to": "B" } ] })",
     "needs conditions or an exit time"},
    {"UnknownParameter",
     R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "Any", "to": "A", "conditions": [ { "parameter": "x", "mode": "If" } ] } ] })",
     "transitions[0].conditions[0]: no parameter \"x\""},
    {"ModeDoesNotFit",
     R"({ "parameters": [ { "name": "f", "type": "Float" } ], "states": [ { "name": "A" } ],
          "transitions": [ { "from": "Any", "to": "A", "conditions": [ { "parameter": "f", "mode": "If" } ] } ] })",
     "mode \"If\" does not fit parameter \"f\""},
    {"BadType", R"({ "parameters": [ { "name": "f", "type": "Double" } ], "states": [ { "name": "A" } ] })",
     "parameters[0]: \"type\" must be one of Float, Int, Bool, Trigger"},
    {"LeavesAFinalState",
     R"({ "states": [ { "name": "A", "final": true }, { "name": "B" } ], "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })",
     "transitions[0]: state \"A\" is final"},
    {"BadDefaultState", R"({ "defaultState": "Z", "states": [ { "name": "A" } ] })", "\"defaultState\": no state \"Z\""},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one AnimTest already has.
class BadControllers : public AnimTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllers, AreRefusedWithTheFileAndThePlaceAtFault) {
    const BadController& c = GetParam();
    // Every case reuses the name Bad. This works because AnimTest clears the controller cache when
    // it is destroyed, so no case sees an earlier one's file.
    Write("Bad", c.json);
    std::string error;
    EXPECT_EQ(AnimatorController::TryLoad("Animator/Bad", &error), nullptr);
    // The message must name the file as well as the place inside it, so whoever edits the content
    // can find the mistake.
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits,
// or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Cases, BadControllers, ::testing::ValuesIn(kBad), [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimTest, ControllerPathsStayInsideTheControllerFolder) {
    std::string error;
    // In turn: a path outside the folder, one that starts inside and climbs out, one with no file
    // name, and an absolute one.
    for (const char* path : {"Level/Stage 1", "Animator/../layers", "Animator/", "/etc/passwd"}) {
        EXPECT_EQ(AnimatorController::TryLoad(path, &error), nullptr) << path;
        // The wording matters: it shows the path was refused for its form, not merely because no
        // such file was found.
        EXPECT_NE(error.find("not an animation controller path"), std::string::npos) << path;
    }
}

// Uses no fixture and points the shared content root at the source tree, so it has to put the
// default root back itself at the end.
TEST(ShippedControllers, EveryControllerFileLoads) {
    Resources::SetContentRoot(gm::build::SourceContent());
    // ADD_FAILURE does not stop the test, so one run lists every problem and still reaches the
    // line that restores the root.
    for (const auto& problem : AnimatorController::ValidateAll()) ADD_FAILURE() << problem;
    // Guards against an empty pass: a list without problems alone would not show that any
    // controller was found.
    EXPECT_NE(AnimatorController::TryLoad("Animator/Pistol"), nullptr);
    Resources::SetContentRoot(Resources::DefaultContentRoot());
}

} // namespace
} // namespace gm::test
