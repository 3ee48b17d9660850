#pragma once
// Every component type that content can name registers itself once, in its own .cpp:
//
//   GM_REGISTER_COMPONENT(EnemyKnifeController)
//
// The executables link the libraries whole, so a registration is never dropped by the linker.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace gm {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static bool Register(std::string name) {
        return Register(std::move(name), std::type_index(typeid(T)), [] { return MakeComponent<T>(); });
    }
    static bool Register(std::string name, std::type_index type, Factory factory);

    // Null when no type has that name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of a component's type ("" when it has none).
    static std::string NameOf(const Component& component);
    static std::vector<std::string> Names();
};

} // namespace gm

#define GM_REGISTER_COMPONENT(Type) \
    static const bool gm_registered_##Type [[maybe_unused]] = ::gm::ComponentRegistry::Register<Type>(#Type);
