/*
 * Waits for asynchronous results by repeating a step, a check and a 1 ms sleep. The check follows
 * the step, so at least one step runs and a result from the last one still counts.
 */
#include "support/PumpUntil.h"

#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"

namespace gm::test {

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, const std::function<void()>& step) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (step) {
            step();
        } else {
            MainThreadQueue::Drain();
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool TickUntil(Scene& scene, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // A condition that already holds costs no frame.
    if (done()) return true;
    return PumpUntil(done, limit, [&] { scene.Tick(1.0f / 60); });
}

} // namespace gm::test
