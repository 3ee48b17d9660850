/*
 * Each time its object is enabled, starts the coin burst of the MoneyDrop beside it and switches
 * off the renderer and collider, leaving the object itself active.
 */
#include "ui/MoneyController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/visual/MeshRenderer.h"
#include "ui/MoneyDrop.h"

namespace gunman {

GM_REGISTER_COMPONENT(MoneyController)

void MoneyController::OnEnable() {
    meshRenderer = GetComponent<gm::MeshRenderer>();
    collider = GetComponent<gm::Collider>();
    if (MoneyDrop* fx = GetComponent<MoneyDrop>()) fx->PlayFx();
    if (gm::MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(false);
    if (gm::Collider* c = collider.Get()) c->SetEnabled(false);
}

} // namespace gunman
