#pragma once
// The camera's tweens, next to the transform tweens of Tweens.h:
//
//   Tweens::DOFieldOfView(*Camera::main(), fieldOfViewDefault, 1);
//
// The tween belongs to the camera: it stops when the camera or its node is destroyed.
#include "engine/tween/Tweens.h"

namespace gm {

class Camera;

namespace Tweens {

Tween DOFieldOfView(Camera& camera, float to, float duration);

} // namespace Tweens
} // namespace gm
