#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace gm {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // The scene tears the hierarchy down before deleting; components go before the transform.
    components_.clear();
}

void GameObject::SetActive(bool active) { scene_->SetObjectActive(*this, active); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(*raw);
    return raw;
}

void GameObject::OnParentChanged() { scene_->OnParentChanged(*this); }

} // namespace gm
