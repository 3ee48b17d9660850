#pragma once
#include <chrono>
#include <functional>

namespace gm {
class Scene;
}

namespace gm::test {

// Worker threads answer when they answer: a test waits for them as the game loop would, stepping and
// asking again, and gives up at a deadline instead of hanging.

// Runs step() (by default: drains the main-thread queue) until done() holds; false at the deadline.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5),
               const std::function<void()>& step = {});

// Steps the scene one 1/60 s frame at a time until done() holds; false at the deadline.
bool TickUntil(Scene& scene, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace gm::test
