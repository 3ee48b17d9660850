#pragma once
// A trap part that spins for ever, about one axis or all three, one full turn per timePerRound.
#include <cstdint>

#include "engine/content/EnumNames.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gunman {

class SelfSpinner : public gm::Component {
public:
    enum class SpinAxis : int32_t { x = 0, y = 1, z = 2, xyz = 3 };

    gm::Ref<gm::GameObject> pivotRotate;
    bool isRotate = false;
    SpinAxis spinningAxis = SpinAxis::y;
    float timePerRound = 1;
    float speed = 0;
    bool clockwise = true;

    void Start() override;
    void Describe(gm::Fields& f) override;
};

} // namespace gunman

GM_ENUM_NAMES(gunman::SelfSpinner::SpinAxis, x, y, z, xyz)
