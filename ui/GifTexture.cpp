/*
 * Sets the mesh renderer's texture scale from a node's local scale. The node measured is target
 * when that is set, otherwise this one; a missing renderer is logged and ends the work.
 */
#include "ui/GifTexture.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/visual/MeshRenderer.h"

namespace gunman {

GM_REGISTER_COMPONENT(GifTexture)

void GifTexture::Describe(gm::Fields& f) {
    f.Field("isIgnoreParent", isIgnoreParent).Field("userZ", userZ).Field("fixedY", fixedY);
    f.Field("tileX", tileX).Field("tileY", tileY).Field("target", target);
}

void GifTexture::Start() {
    gm::MeshRenderer* renderer = gameObject()->GetComponent<gm::MeshRenderer>();
    if (!renderer) {
        gm::Log::Warning("GifTexture: " + gameObject()->name + " has no mesh renderer");
        return;
    }
    mat = gm::Ref<gm::MeshRenderer>(renderer);
    gm::GameObject* measured = target.Get() ? target.Get() : gameObject();
    const gm::Vec3 scale = measured->transform().localScale();
    float sx = scale.x, sy = userZ ? scale.z : scale.y;
    // When set, the flag multiplies the parent's scale in. The parent is this node's own, even
    // when target is the node measured.
    if (isIgnoreParent) {
        if (gm::Transform* parent = transform().parent()) {
            const gm::Vec3 p = parent->localScale();
            sx *= p.x;
            sy *= userZ ? p.z : p.y;
        }
    }
    // With tileX 50 and an x scale of 4, 50 * 4 / 100 gives 2 repeats.
    renderer->textureScale = {tileX * sx / 100, fixedY ? 1.0f : sy / 100 * tileY};
}

} // namespace gunman
