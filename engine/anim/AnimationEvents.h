#pragma once
// How a controller's events reach game code. A component type names the operations that animations
// may call, once, in its .cpp:
//
//   GM_ANIMATION_EVENT(WeaponEventAnim, Shot)
//   GM_ANIMATION_EVENT(WeaponEventAnim, EndShot)
//   GM_ANIMATION_EVENT(AnimationEvent, Invoke)      // void Invoke(int): gets the event's "int"
//
// An operation takes nothing, an int, a float or a const std::string& (the event's "int", "float" or
// "string" value). An event runs its operation on every live component of the animated node that has
// it (a type also answers for the operations its base types registered); when no component there has
// it, the nearest ancestor node that has one answers instead (a boss's release operations sit on the
// boss while its model, a child node, is animated).
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace gm {

class Component;
class GameObject;

class AnimationEvents {
public:
    // Runs the operation on the component when it is of the registering type.
    using Handler = std::function<bool(Component&, const AnimationEventArgs&)>;
    static void Register(std::string function, Handler handler);

    template <class T>
    static void Register(std::string function, void (T::*op)()) {
        Register(std::move(function), Adapt<T>([op](T& t, const AnimationEventArgs&) { (t.*op)(); }));
    }
    template <class T>
    static void Register(std::string function, void (T::*op)(int)) {
        Register(std::move(function), Adapt<T>([op](T& t, const AnimationEventArgs& a) { (t.*op)(a.intParameter); }));
    }
    template <class T>
    static void Register(std::string function, void (T::*op)(float)) {
        Register(std::move(function), Adapt<T>([op](T& t, const AnimationEventArgs& a) { (t.*op)(a.floatParameter); }));
    }
    template <class T>
    static void Register(std::string function, void (T::*op)(const std::string&)) {
        Register(std::move(function), Adapt<T>([op](T& t, const AnimationEventArgs& a) { (t.*op)(a.stringParameter); }));
    }

    // Calls the operation on the node's components (then its nearest ancestor's, see above). True when
    // some component ran it.
    static bool Send(GameObject& node, std::string_view function, const AnimationEventArgs& args);
    static bool IsRegistered(std::string_view function);

private:
    template <class T, class F>
    static Handler Adapt(F f) {
        return [f](Component& c, const AnimationEventArgs& a) {
            T* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            f(*t, a);
            return true;
        };
    }
};

} // namespace gm

#define GM_ANIMATION_EVENT(Type, Operation)                                                              \
    static const bool gm_animation_event_##Type##_##Operation [[maybe_unused]] =                        \
        (::gm::AnimationEvents::Register<Type>(#Operation, &Type::Operation), true);
