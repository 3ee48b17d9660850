/*
 * Closes its object on a button click or the space key. Both ways only deactivate it, and
 * OnDisable then gives back the claim on the key that OnEnable took, so the two have to stay
 * paired.
 */
#include "ui/PopupController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"

namespace gunman {

GM_REGISTER_COMPONENT(PopupController)

void PopupController::Describe(gm::Fields& f) { f.Field("closePopup", closePopup); }

void PopupController::Start() {
    if (gm::Button* b = closePopup.Get()) b->onClick.Add(this, [this] { gameObject()->SetActive(false); });
}

void PopupController::OnEnable() { gm::Input::Claim(gm::KeyCode::Space, *this); }

void PopupController::OnDisable() { gm::Input::Release(gm::KeyCode::Space, *this); }

void PopupController::Update() {
    if (gm::Input::GetKeyDown(gm::KeyCode::Space)) gameObject()->SetActive(false);
}

} // namespace gunman
