#pragma once
// Resumable routines (C++20 coroutines) for behaviour spread over time. A routine belongs to the
// component that started it and dies with that component's object's deactivation or destruction.
//
//   Routine Blink() { WaitForSeconds w{0.5f}; co_await w; ... }
//   StartCoroutine(Blink());
//
// GCC 12 miscompiles some awaits of temporaries that have destructors: name the awaitable first
// (`auto child = Sub(); co_await child;`). Plain waits such as WaitForSeconds are trivially
// destructible and may be awaited in place.
#include "engine/routine/CoroutineHeader.h"
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace gm {

class RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // A routine hands over to its parent, and a parent to the child it awaits, by symmetric transfer
    // (a tail call). The browser build cannot make tail calls through its frame loop's unwinding, so
    // there the hand-over is a plain call, which the standard allows from await_suspend.
#ifdef __EMSCRIPTEN__
    using Handover = bool;
    using FinalHandover = void;
#else
    using Handover = coro::coroutine_handle<>;
    using FinalHandover = coro::coroutine_handle<>;
#endif

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        FinalHandover await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle parent;
#ifdef __EMSCRIPTEN__
        // The parent has suspended on this child (it is not still inside its await_suspend).
        bool parentSuspended = false;
#endif
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it at once as a child; the parent continues when it ends.
    bool await_ready() const noexcept { return done(); }
    Handover await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// What a suspended routine is waiting for.
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Signal, Child };

// Set by another party (an HTTP reply, an advert event) to wake the routine waiting on it.
struct RoutineSignal {
    bool fired = false;
    void Fire() { fired = true; }
};

class RoutineTask {
public:
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost running routine
    WaitKind wait = WaitKind::None;
    float wakeTime = 0;
    double realWakeTime = 0;
    long long frame = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineSignal> signal;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

// Resumes after t seconds of game time.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float t) : seconds(t) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after t seconds of real time (unaffected by the time scale).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float t) : seconds(t) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after its Updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which pred() holds.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame after the signal fired (at once if it already has).
struct WaitForSignal {
    std::shared_ptr<RoutineSignal> signal;
    explicit WaitForSignal(std::shared_ptr<RoutineSignal> s) : signal(std::move(s)) {}
    bool await_ready() const noexcept { return !signal || signal->fired; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

} // namespace gm
