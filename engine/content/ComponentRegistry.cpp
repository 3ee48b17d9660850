/*
 * Keeps one table from the type names used in content to the factories that make the components.
 * Registration fills it, and the lookups search it by name, or by exact C++ type in NameOf.
 */
#include "engine/content/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace gm {
namespace {

struct Entry {
    std::type_index type;
    ComponentRegistry::Factory factory;
};

// Built on first use, so a registration that runs as a static initializer finds the table ready
// whatever order the source files initialize in.
std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

} // namespace

bool ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    auto& table = Table();
    if (auto it = table.find(name); it != table.end()) {
        // The first registration stays in both cases. Only a clash between two types is logged;
        // the same pair again just returns false.
        if (it->second.type != type) Log::Errorf("Component type name {} is registered twice", name);
        return false;
    }
    table.emplace(std::move(name), Entry{type, std::move(factory)});
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) return nullptr;
    return it->second.factory();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::string ComponentRegistry::NameOf(const Component& component) {
    std::type_index type(typeid(component));
    for (auto& [name, entry] : Table())
        if (entry.type == type) return name;
    return "";
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, entry] : Table()) out.push_back(name);
    return out;
}

} // namespace gm
