#include "engine/core/JobThread.h"

#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

// The browser build has no threads: a job runs on the main thread from the main-thread queue, after
// the frame that handed it in, in the order the jobs came. A job of a worker destroyed by then is
// dropped, as the desktop drops the jobs not yet started.
namespace gm {
namespace {

std::unordered_set<const JobThread*>& LiveWorkers() {
    static std::unordered_set<const JobThread*> live;
    return live;
}

} // namespace

JobThread::JobThread(std::string name) : name_(std::move(name)) { LiveWorkers().insert(this); }

JobThread::~JobThread() {
    LiveWorkers().erase(this);
    jobs_.clear();
}

void JobThread::Run(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    MainThreadQueue::Post([self = this] {
        if (!LiveWorkers().contains(self)) return;
        self->Loop();
    });
}

// One job a call: the one at the front.
void JobThread::Loop() {
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    try {
        job();
    } catch (const std::exception& e) {
        Log::Errorf("{}: a job failed: {}", name_, e.what());
    }
}

} // namespace gm
