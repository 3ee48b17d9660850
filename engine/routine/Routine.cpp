/*
 * Connects coroutine suspension to the task record that the scheduler reads. A wait writes its
 * kind and wake condition into the RoutineTask reached through the promise. Awaiting a child moves
 * the task's leaf down to it and the child's end moves the leaf back up, so resuming the leaf
 * continues the innermost routine. When the root ends, the task is marked done for the scheduler
 * to free.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace gm {

// The exception stops here: the routine then goes on to its final suspend, so a parent awaiting a
// failed child continues as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Errorf("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown error");
    }
}

Routine::FinalHandover Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task) {
            // Set before control passes to the parent, which may await another child at once and
            // move the leaf again.
            p.task->leaf = p.parent;
            p.task->wait = WaitKind::None;
        }
#ifdef __EMSCRIPTEN__
        // A child that ends while its parent is still starting it: the parent goes on by itself.
        if (p.parentSuspended) p.parent.resume();
        return;
#else
        return p.parent;
#endif
    }
    if (p.task) p.task->done = true;
#ifndef __EMSCRIPTEN__
    return coro::noop_coroutine();
#endif
}

Routine::Handover Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.parent = parent;
    child.task = parent.promise().task;
    if (child.task) {
        child.task->leaf = h_;
        child.task->wait = WaitKind::Child;
    }
#ifdef __EMSCRIPTEN__
    h_.resume();
    if (h_.done()) return false;  // it ended without waiting: the parent goes on at once
    // Only from here on must the child's end resume the parent; during the resume above the flag
    // is still false, so the parent is not resumed inside its own await_suspend.
    child.parentSuspended = true;
    return true;
#else
    return h_;
#endif
}

namespace {

// A wait of NaN or below zero is none; one past a year is a year (the clock's slots must stay countable).
double WaitLength(float seconds) {
    constexpr double kLongest = 365.0 * 24 * 3600;
    // NaN fails the comparison and so gives 0, as -2 does; 40000000 is cut to 31536000.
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
        // The task keeps its own copy, which Resume clears before the routine goes on.
        t->until = pred;
        t->frame = Time::frameCount();
    }
}

void WaitForSignal::await_suspend(Routine::Handle h) noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = WaitKind::Signal;
        t->signal = signal;
        t->frame = Time::frameCount();
    }
}

} // namespace gm
