#pragma once
// The way the bot walks to a place: the navmesh's shortest path, asked of the scene's navigation a
// few times a second, and the next corner of it to head for.
#include <vector>

#include "engine/core/MathUtil.h"

namespace gm {
class Scene;
}

namespace gunman {

class BotPath {
public:
    // How often the path is asked for again while the goal stays put (seconds of game time).
    static constexpr double kRefresh = 0.25;
    // A corner this close counts as reached: the walk heads for the next.
    static constexpr float kCornerReached = 0.4f;

    // The unit direction on the ground towards the next corner on the way from one point to another;
    // straight at the goal where there is no navmesh.
    gm::Vec3 Step(gm::Scene& scene, const gm::Vec3& from, const gm::Vec3& to);
    // The goal of the last walk asked for.
    const gm::Vec3& goal() const { return goal_; }
    void Reset() { askedAt_ = -10; }

private:
    gm::Vec3 goal_{0};
    gm::Vec3 corner_{0};
    double askedAt_ = -10;
    std::vector<gm::Vec3> corners_;
};

} // namespace gunman
