/*
 * Overwrites the rotation with identity in LateUpdate, after the frame's Update calls.
 */
#include "characters/PivotHealth.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace gunman {

GM_REGISTER_COMPONENT(PivotHealth)

void PivotHealth::LateUpdate() { transform().SetRotation(gm::Quat(1, 0, 0, 0)); }

} // namespace gunman
