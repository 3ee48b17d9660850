#pragma once
// The box a projectile has to stay in: around the loaded map's "Ground" and "Block" colliders, taken
// once when the map loads, widened by kMargin on every side. Whatever flies out of it has left the
// arena for good, wherever the camera looks. A scene with no map taken (a test scene) uses a wide box
// around the origin, so nothing flies for ever there either.
#include <optional>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneService.h"
#include "engine/physics/Collider.h"

namespace gm {
class GameObject;
class Scene;
}

namespace gunman {

class ArenaBounds : public gm::SceneService {
public:
    static constexpr float kMargin = 2;
    // Half the side of the box used when no map was taken.
    static constexpr float kNoMapHalfExtent = 500;

    explicit ArenaBounds(gm::Scene&) {}

    // Takes the box of the map under root; a map with no ground or wall leaves the wide box in place.
    void Take(const gm::GameObject& map);
    const gm::Bounds& bounds() const { return taken_ ? *taken_ : kNoMap; }
    bool Contains(const gm::Vec3& point) const;

    // Outside the active scene's arena (false with no active scene).
    static bool Outside(const gm::Vec3& point);

private:
    static inline const gm::Bounds kNoMap{gm::Vec3(0), gm::Vec3(2 * kNoMapHalfExtent)};
    std::optional<gm::Bounds> taken_;
};

} // namespace gunman
