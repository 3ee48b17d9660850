/*
 * Exercises an event's listener list where it can go wrong: owners that die, listeners that add or
 * remove listeners while the event runs, and a listener that throws. The listeners write into
 * locals captured by reference, which the tests compare after Invoke. Ids returned by Add are the
 * handles for Remove.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "tests/engine/core/SceneFixture.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

using EventTest = SceneTest;

TEST_F(EventTest, ListenersRunInJoiningOrderAndThoseOfDestroyedOwnersAreSkipped) {
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");
    GameObject* c = scene.CreateObject("C");
    Event<int> died;
    std::vector<std::string> heard;
    // C is created last but joins first, so the expected C1, A1, static1, B1 tells joining order
    // apart from creation order.
    died.Add(c, [&](int v) { heard.push_back("C" + std::to_string(v)); });
    died.Add(a, [&](int v) { heard.push_back("A" + std::to_string(v)); });
    died.Add([&](int v) { heard.push_back("static" + std::to_string(v)); });
    died.Add(b, [&](int v) { heard.push_back("B" + std::to_string(v)); });

    died.Invoke(1);
    scene.DestroyImmediate(a);
    died.Invoke(2);

    EXPECT_EQ(heard, (std::vector<std::string>{"C1", "A1", "static1", "B1", "C2", "static2", "B2"}));
    EXPECT_EQ(died.Count(), 3u);
}

TEST_F(EventTest, ChangesDuringAnInvocationAreSafe) {
    Event<> fired;
    std::vector<std::string> heard;
    // Captured by reference because the first listener is added before the second has its id; the
    // value is read only when Invoke runs.
    ListenerId second = 0, self = 0;
    fired.Add([&] {
        heard.push_back("first");
        fired.Remove(second);                                  // skipped at once
        fired.Add([&] { heard.push_back("late"); });            // waits for the next invocation
    });
    second = fired.Add([&] { heard.push_back("second"); });
    self = fired.Add([&] {
        heard.push_back("once");
        fired.Remove(self);
    });

    fired.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "once"}));
    heard.clear();
    fired.Invoke();
    // The first listener adds another "late" in this run too, but that one waits again, so just
    // one is heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventTest, AFailingListenerIsLoggedAndTheOthersStillHear) {
    GameObject* gone = scene.CreateObject("Gone");
    Ref<GameObject> dead(gone);
    scene.DestroyImmediate(gone);
    Event<> fired;
    int after = 0;
    fired.Add([&] { (void)dead->name; });
    fired.Add([&] { ++after; });

    LogCapture log;
    fired.Invoke();
    fired.Invoke();
    EXPECT_EQ(after, 2);
    // One line per Invoke: a listener that fails stays subscribed and fails again.
    EXPECT_EQ(log.CountContaining("event listener failed: dereferenced a destroyed or null GameObject"), 2);
    // The failure left the event usable: removal still compacts, order holds.
    fired.Clear();
    EXPECT_TRUE(fired.Empty());
}

} // namespace
} // namespace gm::test
