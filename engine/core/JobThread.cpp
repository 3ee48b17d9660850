/*
 * Runs queued jobs one at a time on a single thread; mutex_ guards the queue, the stop flag and
 * the thread's start.
 */
#include "engine/core/JobThread.h"

#include <exception>

#include "engine/core/Log.h"

namespace gm {

JobThread::JobThread(std::string name) : name_(std::move(name)) {}

JobThread::~JobThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined outside the lock, because Loop needs the mutex once more to see stopping_ and return.
    if (thread_.joinable()) thread_.join();
}

void JobThread::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

void JobThread::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            // The job leaves the queue under the lock but runs without it, so it may call Run
            // itself.
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Errorf("{}: a job failed: {}", name_, e.what());
        }
    }
}

} // namespace gm
