/*
 * A game object owns its transform and components and answers typed look-ups over them, while
 * changes of activity, parent or component list go through its scene. Look-ups test each component
 * with dynamic_cast, so asking for a base class finds derived ones, and they pass over components
 * already being destroyed. Searches downwards follow the transform's children and searches upwards
 * follow its parents.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace gm {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    uint64_t creationIndex() const { return creationIndex_; }
    bool isDestroying() const { return destroying_; }
    // True while the loader is still filling the object's fields (no lifecycle step has run).
    bool underConstruction() const { return underConstruction_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        // MakeComponent records which steps T overrides; a component built otherwise and given to
        // the overload below is stepped in every step.
        auto c = MakeComponent<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AddComponent(std::unique_ptr<Component>(std::move(c)));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Results come in the order the components were added.
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, unless includeInactive is set.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        // Depth first: the first child's whole subtree is searched before the second child is
        // looked at.
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it, so results from several roots can be gathered in one
    // list.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroying_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        // Starts at this object itself, and inactive objects count as well.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // Unlike the look-ups, this includes components that are being destroyed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void OnParentChanged();

    Scene* scene_;
    // Built with a reference to this object, and outlives the components, which the destructor
    // clears first.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t creationIndex_ = 0;
    size_t sceneSlot_ = 0;  // its place in the scene's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool underConstruction_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
};

// Defined here because these bodies need the full GameObject, which Component.h only declares. The
// component must already have an owner.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

} // namespace gm
