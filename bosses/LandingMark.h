#pragma once
// A thrown bomb's mark: from the throw until it blows up, a disc on the floor where it will come
// down, worked out from its flight (its pace along its heading, its fall under gravity); once it is
// down and rolling, the disc rides under it.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {
class Rigidbody;
}

namespace gunman {

class WindUpMark;

class LandingMark : public gm::Component {
public:
    gm::Ref<WindUpMark> mark;
    // The floor's height: the arenas are flat at 0 (the blast is left there too).
    float floorY = 0;

    void Awake() override;
    void LateUpdate() override;
    void Describe(gm::Fields& f) override;

    // Seconds until a body at height y rising at vy comes down to `contact` under gravity g (< 0);
    // negative when it never does.
    static float TimeToFall(float y, float vy, float contact, float g);

private:
    gm::Ref<gm::Rigidbody> body_;
    float contact_ = 0;  // the body's centre over the floor at the touch
    float arc_ = 0;      // this hop's whole fall time, for how near it is
};

} // namespace gunman
