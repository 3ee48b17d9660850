#pragma once
// A scene's components by type, so that a typed look-up visits only the components that can match
// instead of every component of every object. Each component is listed under its own (most-derived)
// type, in scene order: its owner's creation order, then the order of the owner's components. A
// look-up for T keeps the lists whose type converts to T; it learns that of each type once, from the
// first component of the type it meets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace gm {

class ComponentIndex {
public:
    struct Entry {
        uint64_t order;  // the owner's creation index
        Component* component;
    };
    using List = std::vector<Entry>;

    ComponentIndex() = default;
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    // Called once the component has its owner and its full type, and before it is freed.
    void Add(Component& c);
    void Remove(Component& c);
    void Clear();

    // The lists of every type that converts to T (no two lists of one type).
    template <class T> const std::vector<const List*>& ListsOf() {
        return Lists(typeid(T), +[](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    }

    // True when a comes before b in scene order.
    static bool Before(const Entry& a, const Entry& b);

private:
    struct Query {
        std::vector<const List*> lists;
        size_t known = 0;              // how many of lists_ it has looked at
        std::vector<size_t> unknown;   // lists that were empty when it looked: their type is not yet known
    };
    const std::vector<const List*>& Lists(const std::type_info& type, bool (*converts)(Component*));

    std::vector<std::unique_ptr<List>> lists_;  // in the order their types first appeared
    std::unordered_map<const std::type_info*, List*> byType_;
    std::unordered_map<const std::type_info*, Query> queries_;
};

} // namespace gm
