#pragma once
// One worker thread that runs jobs in the order they were handed in, for work that must stay off the
// frame (file reads, image decoding). A job hands its result to the main thread through
// MainThreadQueue itself.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace gm {

class JobThread {
public:
    explicit JobThread(std::string name);
    // Finishes the job in hand; jobs not yet started are dropped.
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Thread-safe; the thread starts with the first job.
    void Run(std::function<void()> job);

private:
    void Loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
#ifndef __EMSCRIPTEN__
    bool stopping_ = false;
    std::thread thread_;
#endif
};

} // namespace gm
