#pragma once
// Ref<T>: a handle to a scene object or component. A Ref to a destroyed object equals nullptr;
// dereferencing it is a checked error (DeadReferenceError), never a wild pointer.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace gm {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (Object* o = p ? AsObject(p) : nullptr) id_ = o->Handle();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        Object* o = Object::Resolve(id_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const {
        T* p = Get();
        if (!p) ThrowDeadReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    // == nullptr asks whether the object is gone; two handles are equal when they name the same
    // object, alive or not (as their hashes are).
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return id_ == o.Id();
    }
    bool operator==(const T* p) const { return Get() == p; }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    static Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<Object*>(p);
        }
    }
    ObjectId id_;
};

// Checked downcast of a handle: null when the object is gone or is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

} // namespace gm

template <class T>
struct std::hash<gm::Ref<T>> {
    size_t operator()(const gm::Ref<T>& r) const noexcept {
        return std::hash<gm::ObjectId>()(r.Id());
    }
};
