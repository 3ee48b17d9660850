/*
 * Step keeps one corner between calls and steers at it, asking the navmesh again only when the
 * answer is older than kRefresh or the goal has moved by more than 1.
 */
#include "app/BotPath.h"

#include "app/BotSight.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavigationWorld.h"

namespace gunman {

gm::Vec3 BotPath::Step(gm::Scene& scene, const gm::Vec3& from, const gm::Vec3& to) {
    const double now = gm::Time::timeAsDouble();
    auto* nav = scene.FindService<gm::NavigationWorld>();
    if (!nav || !nav->navMesh()) {
        goal_ = to;
        return bot::Unit(to - from);
    }
    if (now - askedAt_ > kRefresh || glm::distance(to, goal_) > 1.0f) {
        askedAt_ = now;
        goal_ = to;
        // The goal itself stands in when no path is found or no corner lies beyond kCornerReached.
        corner_ = to;
        if (nav->PathCorners(from, to, corners_))
            for (const gm::Vec3& c : corners_)
                if (glm::distance(bot::Flat(c), bot::Flat(from)) > kCornerReached) {
                    corner_ = bot::Flat(c);
                    break;
                }
    }
    return bot::Unit(corner_ - from);
}

} // namespace gunman
