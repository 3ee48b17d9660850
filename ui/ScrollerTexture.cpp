/*
 * Moves a mesh's picture by a steady step each frame. Start looks up the renderer once and keeps
 * it; without one it warns a single time and Update then does nothing.
 */
#include "ui/ScrollerTexture.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/visual/MeshRenderer.h"

namespace gunman {

GM_REGISTER_COMPONENT(ScrollerTexture)

void ScrollerTexture::Describe(gm::Fields& f) { f.Field("speeScroll", speeScroll).Field("isDirX", isDirX); }

void ScrollerTexture::Start() {
    _material = gm::Ref<gm::MeshRenderer>(gameObject()->GetComponent<gm::MeshRenderer>());
    if (!_material) gm::Log::Warning("ScrollerTexture: " + gameObject()->name + " has no mesh renderer");
}

void ScrollerTexture::Update() {
    gm::MeshRenderer* renderer = _material.Get();
    if (!renderer) return;
    offset += gm::Time::deltaTime() * speeScroll / 10;
    // Subtracting the floor wraps both directions: 1.02 becomes 0.02, and a negative speed's -0.02
    // becomes 0.98.
    offset -= std::floor(offset);
    renderer->textureOffset = isDirX ? gm::Vec2(offset, 0) : gm::Vec2(0, offset);
}

} // namespace gunman
