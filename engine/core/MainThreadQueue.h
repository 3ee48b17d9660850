#pragma once
// Work handed from worker threads (HTTP, remote configuration, advert network, device layer) to the
// main thread. Post is thread-safe; Drain runs once per frame on the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace gm {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted before the call; work posted while draining waits for the next drain.
    // Returns how many items ran.
    static int Drain();
    static size_t Pending();
    static void Clear();
};

} // namespace gm
