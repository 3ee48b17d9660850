#pragma once
// The facade's objects live once for the whole run: the first copy survives scene loads and is
// T::Instance(); a copy made later (the "Loading" scene loaded again) removes its own object.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace gunman {

template <class T>
class PersistentInstance {
public:
    // The live instance, or null when none exists.
    static T* Instance() { return instance_.Get(); }

protected:
    // From Awake. False for a later copy: its object is on its way out and it must do nothing more.
    bool ClaimInstance(T& self) {
        if (T* live = instance_.Get(); live && live != &self) {
            self.scene().Destroy(self.gameObject());
            return false;
        }
        instance_ = gm::Ref<T>(&self);
        self.scene().DontDestroyOnLoad(*self.gameObject());
        return true;
    }
    bool IsInstance(const T& self) const { return instance_.Get() == &self; }

private:
    static inline gm::Ref<T> instance_;
};

} // namespace gunman
