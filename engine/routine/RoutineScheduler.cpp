#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace gm {
namespace {
// Float game time accumulates rounding error; a wait that is due within this margin is due.
constexpr float kTimeSlack = 1e-4f;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.task && e.task->root) e.task->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine&& routine) {
    if (routine.done()) return {};
    if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        Log::Warning("StartCoroutine on an inactive object: the routine does not run");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->root = routine.release();
    task->leaf = task->root;
    task->root.promise().task = task.get();
    uint64_t id = nextId_++;
    entries_.push_back(Entry{id, owner.Handle(), owner.gameObject()->Handle(), std::move(task)});
    // Like a call: the routine runs at once up to its first wait.
    Resume(entries_.back());
    Sweep();
    return RoutineHandle{id};
}

void RoutineScheduler::Resume(Entry& e) {
    RoutineTask* t = e.task.get();
    if (!t || t->done || t->stopped || t->running) return;
    t->wait = WaitKind::None;
    t->until = nullptr;
    t->signal.reset();
    t->running = true;
    ++depth_;
    // Resuming can start other routines (entries_ may grow and move): hold the task, not the entry.
    Routine::Handle leaf = t->leaf;
    leaf.resume();
    --depth_;
    t->running = false;
}

void RoutineScheduler::Kill(Entry& e) {
    if (!e.task) return;
    e.task->stopped = true;
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0) return;
    for (auto& e : entries_) {
        RoutineTask* t = e.task.get();
        if (t && (t->done || t->stopped) && !t->running) {
            if (t->root) t->root.destroy();
            e.task.reset();
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.task; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id) Kill(e);
    Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == owner.Handle()) Kill(e);
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e.id == handle.id) return e.task && !e.task->done && !e.task->stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.task && !e.task->done && !e.task->stopped) ++n;
    return n;
}

void RoutineScheduler::RunPhase(ScenePhase phase) {
    if (phase != ScenePhase::AfterUpdate && phase != ScenePhase::EndOfFrame) return;
    const long long frame = Time::frameCount();
    const float now = Time::time();
    const size_t n = entries_.size();  // routines started now wait for their own first wait
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        RoutineTask* t = entries_[i].task.get();
        if (!t || t->done || t->stopped || t->running) continue;
        bool due = false;
        if (phase == ScenePhase::EndOfFrame) {
            due = t->wait == WaitKind::EndOfFrame;
        } else {
            switch (t->wait) {
            case WaitKind::Seconds: due = now >= t->wakeTime - kTimeSlack && frame > t->frame; break;
            case WaitKind::RealSeconds: due = Time::unscaledTime() >= t->realWakeTime - kTimeSlack; break;
            case WaitKind::NextFrame: due = frame > t->frame; break;
            case WaitKind::Until: due = frame > t->frame && t->until && t->until(); break;
            case WaitKind::Signal: due = !t->signal || t->signal->fired; break;
            case WaitKind::None: due = true; break;
            default: break;
            }
        }
        if (!due) continue;
        if (!Object::Resolve(entries_[i].owner)) {
            Kill(entries_[i]);
            continue;
        }
        Resume(entries_[i]);
    }
    Sweep();
}

void RoutineScheduler::OnObjectDeactivated(GameObject& object) {
    for (auto& e : entries_)
        if (e.ownerObject == object.Handle()) Kill(e);
    Sweep();
}

void RoutineScheduler::OnComponentDestroyed(Component& component) {
    StopAll(component);
}

RoutineHandle Component::StartCoroutine(Routine&& routine) {
    return scene().Service<RoutineScheduler>().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (!handle) return;
    if (auto* s = scene().FindService<RoutineScheduler>()) s->Stop(handle);
}

void Component::StopAllCoroutines() {
    if (auto* s = scene().FindService<RoutineScheduler>()) s->StopAll(*this);
}

} // namespace gm
