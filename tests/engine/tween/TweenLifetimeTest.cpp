// When tweens end: targets and links that die, kills, callbacks that start and kill tweens, handles
// kept after the end, paused game time, values through getters and setters.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/TweenFixture.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// Stands in for a gameplay component: hits counts callbacks that reached it, and fieldOfView is a
// value for getters and setters to drive.
struct Probe : Component {
    int hits = 0;
    float fieldOfView = 75;
};

using TweenLifetime = TweenTest;

TEST_F(TweenLifetime, DestroyedTargetStopsItsTweensWithoutCallbacks) {
    Transform& enemy = Make("Enemy");
    int updates = 0, starts = 0;
    bool completed = false;
    Tween walk = Tweens::DOMove(enemy, {0, 0, 10}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { completed = true; });
    // Still in its delay when the target dies, so this covers a tween that has not started, next
    // to one in motion.
    Tween late = Tweens::DOScale(enemy, 2, 0.1f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(10);
    scene.Destroy(&enemy.gameObject());  // gone at the end of this frame
    Frames(1);
    // Read after the frame in which the object dies, so updates made during that frame do not
    // matter; from here on the count must stand still.
    const int before = updates;
    // 70 frames are about 1.17 s, past the planned end of both tweens.
    Frames(70);
    EXPECT_EQ(updates, before);
    EXPECT_FALSE(completed);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(walk.IsActive());
    EXPECT_FALSE(late.IsActive());
    walk.Kill(true);  // safe on a dead handle, and runs nothing
    EXPECT_FALSE(completed);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenLifetime, LinkedComponentStopsTheTweensThatUseIt) {
    Transform& obj = Make("Trap");
    auto* probe = obj.gameObject().AddComponent<Probe>();
    // The callback holds a raw pointer, so the link is what keeps it from running after the
    // component is gone.
    Tween call = Tweens::DelayedCall(0.5f, [probe] { ++probe->hits; }).SetLink(*probe);
    // The target here is the transform, which survives. Only the link to the probe can end this
    // tween.
    Tween spin = Tweens::DORotate(obj, {0, 90, 0}, 1).SetLink(*probe).OnComplete([probe] { ++probe->hits; });
    Frames(5);
    scene.DestroyImmediate(probe);  // the component goes, its object stays
    Frames(70);
    EXPECT_FALSE(call.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(obj.gameObject().isDestroying());
}

// A component that gives a tween callbacks links it to itself unless it says otherwise; a tween it
// starts on another object without callbacks is not its own.
struct Mover : Component {
    Transform* other = nullptr;
    int done = 0, calls = 0;
    Tween slide, free, push, call;
    void Start() override {
        slide = Tweens::DOMoveX(transform(), 5, 1).OnComplete([this] { ++done; });
        // Heads for the same x as slide, so after slide has been stopped, reaching 5 proves that
        // this one played on. Its callback captures nothing and may outlive the component.
        free = Tweens::DOMoveX(transform(), 5, 1).Unlinked().OnComplete([] {});
        push = Tweens::DOMoveZ(*other, 5, 1);
        call = Tweens::DelayedCall(0.5f, [this] { ++calls; });
    }
};

TEST_F(TweenLifetime, TweensWhoseCallbacksUseAComponentGoWithIt) {
    Transform& obj = Make("Saw");
    Transform& crate = Make("Crate");
    auto* mover = obj.gameObject().AddComponent<Mover>();
    // Has to be set before the first tick, because Start dereferences it there.
    mover->other = &crate;
    Frames(5);
    const Tween slide = mover->slide, call = mover->call;  // the handles, kept past the component
    ASSERT_TRUE(slide.IsActive());
    scene.DestroyImmediate(mover);  // the component goes, its object stays
    Frames(2);
    EXPECT_FALSE(slide.IsActive()) << "its callback would run on a destroyed component";
    EXPECT_FALSE(call.IsActive());
    Frames(70);
    EXPECT_EQ(crate.position().z, 5) << "a tween on another object without callbacks plays on";
    EXPECT_EQ(obj.position().x, 5) << "the unlinked tween played to its end";
}

TEST_F(TweenLifetime, KillTweensEndsOnlyThatTargetsTweens) {
    Transform& ninja = Make("Ninja");
    Transform& other = Make("Other");
    GameObject& camObj = Make("Camera").gameObject();
    auto* cam = camObj.AddComponent<Probe>();
    int ninjaDone = 0, otherDone = 0;
    Tweens::DOMove(ninja, {5, 0, 0}, 1).OnComplete([&] { ++ninjaDone; });
    // Lasts 0.12 s, a little over 7 frames, so it is still running after the 3 frames below and
    // counts towards the 2 killed.
    Tweens::DOLookAt(ninja, {0, 0, -5}, 0.12f).OnComplete([&] { ++ninjaDone; });
    Tweens::DOMove(other, {0, 0, 5}, 1).OnComplete([&] { ++otherDone; });
    // A getter and a setter do not tell whose value they drive. SetTarget files the tween under
    // the component, so that KillTweens can find it.
    Tween fov = Tweens::To([cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, 90, 1)
                    .SetTarget(*cam);
    Frames(3);
    const Vec3 stoppedAt = ninja.position();

    EXPECT_EQ(Tweens::KillTweens(ninja), 2);
    EXPECT_EQ(Tweens::KillTweens(camObj), 1);  // a component's tweens belong to its object too
    Frames(60);
    EXPECT_EQ(ninja.position(), stoppedAt);
    EXPECT_EQ(ninjaDone, 0);
    EXPECT_FALSE(fov.IsActive());
    EXPECT_EQ(other.position(), Vec3(0, 0, 5));
    EXPECT_EQ(otherDone, 1);
}

TEST_F(TweenLifetime, KillWithCompleteJumpsToTheEndAndRunsTheCallbacks) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    std::vector<std::string> calls;
    // With a delay of 2 s this tween has not started after 2 frames. Killing it with completion
    // therefore has to run the start callback first and then the complete callback.
    Tweens::DOMoveX(a, 4, 1).SetDelay(2).OnStart([&] { calls.push_back("a start"); }).OnComplete([&] {
        calls.push_back("a complete");
    });
    Tween tb = Tweens::DOScale(b, 3, 1).OnComplete([&] { calls.push_back("b complete"); });
    Frames(2);
    EXPECT_EQ(Tweens::KillTweens(a, true), 1);
    tb.Complete();
    EXPECT_EQ(a.position().x, 4);
    EXPECT_EQ(b.localScale(), Vec3(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"a start", "a complete", "b complete"}));
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenLifetime, KillAllStopsEveryTween) {
    Transform& a = Make("A");
    bool ran = false;
    Tweens::DOMove(a, {1, 1, 1}, 1).OnComplete([&] { ran = true; });
    Tweens::DORotate(a, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetLoops(-1);
    Tweens::DelayedCall(0.2f, [&] { ran = true; });
    Frames(1);
    // The count includes the endless rotation and the delayed call, which moves nothing.
    EXPECT_EQ(Tweens::KillAll(), 3);
    Frames(90);
    EXPECT_FALSE(ran);
    EXPECT_EQ(manager().ActiveCount(), 0u);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

TEST_F(TweenLifetime, CompletionCanChainTheNextTween) {
    // The money case: grow with an elastic ease, then shrink away after a pause.
    Transform& box = Make("Case");
    bool gone = false;
    // The first tween ends in frame 30, and its callback makes the second. That one first steps in
    // frame 31, waits 30 frames and shrinks for 15, so it ends in frame 75 = 30 + 29 + 16.
    Tweens::DOScale(box, 1.5f, 0.5f).SetEase(Ease::OutElastic).OnComplete([&] {
        Tweens::DOScale(box, 0, 0.25f).SetEase(Ease::OutElastic).SetDelay(0.5f).OnComplete([&] { gone = true; });
    });
    Frames(30);
    EXPECT_EQ(box.localScale(), Vec3(1.5f));
    Frames(29);
    EXPECT_EQ(box.localScale(), Vec3(1.5f));  // the pause
    Frames(16);  // the new tween takes its first step in the frame after it was made
    EXPECT_EQ(box.localScale(), Vec3(0));
    EXPECT_TRUE(gone);
}

TEST_F(TweenLifetime, CallbacksMayKillTweensWhileTheManagerSteps) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    int aUpdates = 0, bUpdates = 0, cUpdates = 0;
    // Declared ahead of the assignment so that the callback can capture the handle by reference
    // and kill its own tween.
    Tween ta;
    ta = Tweens::DOMoveX(a, 10, 1).OnUpdate([&] {
        if (++aUpdates == 3) ta.Kill();  // itself
    });
    Tweens::DOMoveX(b, 10, 1).OnUpdate([&] {
        if (++bUpdates == 5) scene.DestroyImmediate(&c.gameObject());  // a later tween's target
    });
    Tweens::DOMoveX(c, 10, 1).OnUpdate([&] { ++cUpdates; });
    Frames(20);
    EXPECT_EQ(aUpdates, 3);
    // Tweens step in the order they were made. In frame 5 b's callback destroys c's target before
    // c has its turn, which leaves c at 4 updates.
    EXPECT_EQ(cUpdates, 4);
    EXPECT_EQ(bUpdates, 20);
    EXPECT_FALSE(ta.IsActive());
}

TEST_F(TweenLifetime, KillAllFromACallbackSparesTweensMadeAfterIt) {
    // A boss death stops every tween, then its own code starts new ones.
    Transform& boss = Make("Boss");
    Transform& trap = Make("Trap");
    bool trapDone = false, fresh = false;
    // KillAll runs inside the callback of a tween that is just ending, while the manager is
    // stepping. The tween made on the next line must not be swept up when the killed ones are
    // removed.
    Tweens::DOMoveX(boss, 1, 0.1f).OnComplete([&] {
        Tweens::KillAll();
        Tweens::DOScale(boss, 0, 0.1f).OnComplete([&] { fresh = true; });
    });
    Tweens::DOMoveX(trap, 1, 1).OnComplete([&] { trapDone = true; });
    // 80 frames exceed the trap's full second, so it would have completed had it survived.
    Frames(80);
    EXPECT_FALSE(trapDone);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(boss.localScale(), Vec3(0));
}

TEST_F(TweenLifetime, HandlesOutliveTheirTweens) {
    // A default handle belongs to no tween. Its setters can still be chained and do nothing.
    Tween empty;
    EXPECT_FALSE(empty.SetEase(Ease::Linear).SetDelay(1).SetLoops(3).IsActive());
    empty.Kill(true);

    Transform& t = Make("T");
    Tween first = Tweens::DOMoveX(t, 1, 0.1f);
    Frames(6);
    EXPECT_FALSE(first.IsActive());
    // The next tween may take the ended one's place; the old handle must not reach it.
    Tween second = Tweens::DOMoveX(t, 5, 1).SetEase(Ease::Linear);
    // If the old handle reached the second tween, that one would be stopped short of 5.
    first.SetLoops(-1).Kill();
    EXPECT_NE(first, second);
    Frames(60);
    EXPECT_EQ(t.position().x, 5);
    EXPECT_FALSE(second.IsActive());
}

// A loop of no length would fit into a frame endlessly often. The tween stays active, yet x
// remains at 2 and does not grow by 2 with each round, although the loop type is Incremental.
TEST_F(TweenLifetime, ZeroLengthEndlessLoopsDoNotHang) {
    Transform& t = Make("T");
    Tween tw = Tweens::DOMoveX(t, 2, 0).SetLoops(-1, LoopType::Incremental);
    Frames(3);
    EXPECT_EQ(t.position().x, 2);
    EXPECT_TRUE(tw.IsActive());
}

TEST_F(TweenLifetime, UnscaledTweensRunWhileGameTimeIsPaused) {
    Transform& scaled = Make("Scaled");
    Transform& unscaled = Make("Popup");
    int calls = 0, unscaledCalls = 0;
    // The manager keeps stepping at scale 0. Only the tweens marked as unscaled, by
    // SetUpdate(true) or by the last argument of DelayedCall, make progress.
    Time::SetTimeScale(0);
    Tweens::DOMoveX(scaled, 1, 1);
    Tween popup = Tweens::DOScale(unscaled, 0, 0.25f).SetUpdate(true);
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Tweens::DelayedCall(0.5f, [&] { ++unscaledCalls; }, true);
    Frames(60);
    EXPECT_EQ(scaled.position().x, 0);
    EXPECT_EQ(unscaled.localScale(), Vec3(0));
    EXPECT_FALSE(popup.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(unscaledCalls, 1);

    Time::SetTimeScale(1);
    // The scaled tweens need their whole duration from here; the paused second has not been
    // counted.
    Frames(60);
    EXPECT_EQ(scaled.position().x, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenLifetime, ValueTweensDriveGettersAndSetters) {
    float fov = 75;
    Color tint = Color::White();
    Vec2 anchored(0, 40);
    Tweens::To([&] { return fov; }, [&](float v) { fov = v; }, 90, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return tint; }, [&](Color c) { tint = c; }, Color::Clear(), 0.5f);
    Tweens::To([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2(0, 60), 0.5f)
        .SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    Frames(30);
    // Half of the way from 75 to 90 is 82.5. The other two last 0.5 s and stand at their end
    // values in this frame.
    EXPECT_NEAR(fov, 82.5f, 1e-3f);
    EXPECT_EQ(tint, Color::Clear());
    EXPECT_NEAR(anchored.y, 60, 1e-3f);
    Frames(15);
    // At 0.75 s the yoyo is half-way back from 60 to 40.
    EXPECT_NEAR(anchored.y, 50, 1e-3f);
    Frames(15);
    EXPECT_EQ(fov, 90);
}

TEST_F(TweenLifetime, AFailingSetterStopsOnlyItsTween) {
    LogCapture log;
    Transform& holder = Make("Holder");
    Ref<Probe> gone(holder.gameObject().AddComponent<Probe>());
    // Leaves the Ref without a component, so the setter below fails on its first use.
    scene.DestroyImmediate(gone.Get());
    float safe = 0;
    Tween bad = Tweens::To([] { return 0.0f; }, [gone](float v) { gone->fieldOfView = v; }, 1, 1);
    Tweens::To([&] { return safe; }, [&](float v) { safe = v; }, 1, 1);
    Frames(60);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(safe, 1);
    EXPECT_TRUE(log.Contains("A tween failed and was stopped"));

    // An empty getter is refused at the call: the handle that comes back is inactive and the
    // reason is logged.
    EXPECT_FALSE(Tweens::To(std::function<float()>(), [](float) {}, 1, 1).IsActive());
    EXPECT_TRUE(log.Contains("Tweens.To: a getter and a setter are needed"));
}

struct StartsATween : Component {
    float seenInLateUpdate = -1;
    void Update() override {
        if (!started) Tweens::DOMoveX(transform(), 6, 1).SetEase(Ease::Linear);
        started = true;
    }
    void LateUpdate() override { seenInLateUpdate = transform().position().x; }
    bool started = false;
};

TEST_F(TweenLifetime, TweensStepAfterUpdateAndBeforeLateUpdate) {
    auto* c = Make("Mover").gameObject().AddComponent<StartsATween>();
    Frames(1);
    // One frame of a linear move to 6 in 1 s is 6 / 60 = 0.1. The tween made in Update has thus
    // taken its first step before LateUpdate of the same frame.
    EXPECT_NEAR(c->seenInLateUpdate, 0.1f, 1e-5f);
}

} // namespace
} // namespace gm::test
