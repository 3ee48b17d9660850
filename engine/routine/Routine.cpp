/*
 * Records in the shared RoutineTask what a suspended routine waits for, and passes control between
 * parent and child routines. Awaiting a child makes it the task's leaf, and its end makes the
 * parent the leaf again, so the scheduler resumes only the innermost frame. Each wait fills in its
 * kind and data before control returns to the scheduler, which files the task by them.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace gm {

void Routine::promise_type::unhandled_exception() {
    try {
        // The exception goes no further: the routine then ends as if it had returned, so an
        // awaiting parent carries on.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Errorf("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown error");
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task) {
            p.task->leaf = p.parent;
            p.task->wait = WaitKind::None;
        }
        return p.parent;
    }
    // Only marks the root as ended; the scheduler frees the frame once resume() has returned.
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.parent = parent;
    // Must be set before the child runs, since its own waits are written to this task.
    child.task = parent.promise().task;
    if (child.task) {
        child.task->leaf = h_;
        child.task->wait = WaitKind::Child;
    }
    return h_;
}

namespace {

// A wait of NaN or below zero is none; one past a year is a year (the clock's slots must stay countable).
double WaitLength(float seconds) {
    constexpr double kLongest = 365.0 * 24 * 3600;
    // NaN fails the comparison and gives 0; 1e9 gives 31,536,000.
    return seconds > 0 ? std::min(static_cast<double>(seconds), kLongest) : 0.0;
}

} // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = WaitKind::Seconds;
        t->wakeTime = Time::time() + WaitLength(seconds);
        t->frame = Time::frameCount();
    }
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = WaitKind::RealSeconds;
        t->realWakeTime = Time::unscaledTime() + WaitLength(seconds);
        t->frame = Time::frameCount();
    }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = WaitKind::NextFrame;
        t->frame = Time::frameCount();
    }
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = WaitKind::EndOfFrame;
        t->frame = Time::frameCount();
    }
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = WaitKind::Until;
        t->until = pred;
        t->frame = Time::frameCount();
    }
}

void WaitForSignal::await_suspend(Routine::Handle h) noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = WaitKind::Signal;
        // Shared ownership keeps the signal alive while the task waits.
        t->signal = signal;
        t->frame = Time::frameCount();
    }
}

} // namespace gm
