#pragma once
// The camera rig. Before play it holds a fixed framing over the followed node, during play it trails
// the node on the ground plane, and after a win it glides sideways to the player so the walk into the
// lift stays in view. The follow runs after every other per-frame step, LateUpdates included, so it
// sees where everything ended up this frame. Sideways the rig keeps the level's floor across the view:
// at the followed node's distance the view's edges stay on the floor, and a floor narrower than the
// view is centred, so no wide void shows beside the walls.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {
class Collider;
}

namespace gunman {

class CameraController : public gm::Component {
public:
    gm::Ref<gm::GameObject> Target;
    float SmoothFollow = 0.15f;
    gm::Vec3 m_Offset{0};
    gm::Vec3 m_Offset2{0};
    gm::Vec3 m_Rot{0};

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // One follow step; the scene's late step runs it once a frame.
    void Follow();

    void Describe(gm::Fields& f) override;

private:
    // x for the rig when it wants wantX: moved so the view at the followed point stays on the floor.
    float Framed(float wantX, const gm::Vec3& followed);
    // The rig's z, held back so the top of the picture never looks past the far end of the floor
    // (and never behind where the level started).
    float FramedAhead(float wantZ);
    void FindFloors();

    gm::Vec3 m_Velocity{0};
    std::vector<gm::Ref<gm::Collider>> floors_;
    float startZ_ = 0;
    gm::Vec2 m_Velocity2{0};
};

} // namespace gunman
