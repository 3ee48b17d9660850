/*
 * Animates a camera's vertical field of view, in degrees, through FieldTo.
 */
#include "engine/visual/CameraTweens.h"

#include "engine/visual/Camera.h"

namespace gm::Tweens {

Tween DOFieldOfView(Camera& camera, float to, float duration) { return FieldTo(camera, camera.fieldOfView, to, duration); }

} // namespace gm::Tweens
