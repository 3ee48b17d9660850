/*
 * Looks up its sibling components on every activation, starts the coin effect and disables the
 * renderer and collider; an absent component is skipped, and nothing here enables them again.
 */
#include "ui/MoneyController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/visual/MeshRenderer.h"
#include "ui/FXD_Money.h"

GM_REGISTER_COMPONENT(MoneyController)

void MoneyController::OnEnable() {
    meshRenderer = GetComponent<gm::MeshRenderer>();
    collider = GetComponent<gm::Collider>();
    if (FXD_Money* fx = GetComponent<FXD_Money>()) fx->PlayFx();
    if (gm::MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(false);
    if (gm::Collider* c = collider.Get()) c->SetEnabled(false);
}
