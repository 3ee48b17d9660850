/*
 * Awake finds the canvas model on the same node, SetMesh gives it the mesh, tint and scale, and
 * OnDisable empties it again.
 */
#include "ui/UIMeshRenderer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/visual/UIModel.h"

namespace gunman {

GM_REGISTER_COMPONENT(UIMeshRenderer)

void UIMeshRenderer::Describe(gm::Fields& f) { f.Field("mesh", mesh).Field("material", material).Field("scale", scale); }

void UIMeshRenderer::Awake() { canvasRenderer = GetComponent<gm::UIModel>(); }

void UIMeshRenderer::SetMesh() {
    gm::UIModel* ui = canvasRenderer.Get();
    if (!ui) return;
    // Emptied before the checks, so that a missing mesh or material leaves nothing drawn instead
    // of the model from an earlier call.
    ui->model = gm::ModelRef();
    if (!mesh) {
        gm::Log::Warning("Mesh is null.");
        return;
    }
    if (!material.set) {
        gm::Log::Warning("Material is null.");
        return;
    }
    transform().SetLocalScale(gm::Vec3(scale));
    ui->model = mesh;
    ui->tint = material.color;
}

void UIMeshRenderer::OnDisable() {
    if (gm::UIModel* ui = canvasRenderer.Get()) ui->model = gm::ModelRef();
}

} // namespace gunman
