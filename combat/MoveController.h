#pragma once
// Moves its node in the node's own axes: a direction of (0, 0, 1) is straight ahead.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gunman {

class MoveController : public gm::Component {
public:
    float speed = 0;

    void Describe(gm::Fields& f) override { f.Field("speed", speed); }

protected:
    virtual void Move(const gm::Vec3& _direction);
};

} // namespace gunman
