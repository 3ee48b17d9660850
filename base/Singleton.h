#pragma once
// The way scene controllers are reached: Singleton<T>::Instance() is the first active T of the scene,
// looked up once and cached until that object is destroyed. It never creates one.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

template <class T>
class Singleton : public gm::Behaviour {
public:
    static T* Instance() {
        if (T* cached = instance.Get()) return cached;
        T* found = gm::FindObjectOfType<T>();
        if (!found) {
            gm::Log::Error(gm::TypeName(typeid(T)) + " == Null");
            return nullptr;
        }
        instance = found;
        return found;
    }

    // The same without the error line, for callers to whom a missing T is no fault.
    static T* InstanceIfAny() {
        if (T* cached = instance.Get()) return cached;
        T* found = gm::FindObjectOfType<T>();
        if (found) instance = found;
        return found;
    }

    // A second copy in the scene removes itself (this component, not its object). Classes with a
    // creation step of their own replace this check.
    void Awake() override {
        auto all = scene().template FindObjectsOfType<T>();
        if (all.size() >= 2) {
            gm::Log::Error("Singleton = " + std::to_string(all.size()));
            scene().Destroy(this);
        }
    }

protected:
    static inline gm::Ref<T> instance;
};

} // namespace gunman
