#include "engine/core/internal/ComponentIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace gm {

namespace {

bool OrderBefore(const ComponentIndex::Entry& e, uint64_t order) { return e.order < order; }
bool OrderAfter(uint64_t order, const ComponentIndex::Entry& e) { return order < e.order; }

} // namespace

void ComponentIndex::Add(Component& c) {
    const std::type_info* type = &typeid(c);
    List*& list = byType_[type];
    if (!list) list = lists_.emplace_back(std::make_unique<List>()).get();
    const Entry entry{c.gameObject()->creationIndex(), &c};
    // A component goes after those its owner already has: mostly at the end, for the newest object.
    if (list->empty() || list->back().order <= entry.order) list->push_back(entry);
    else list->insert(std::upper_bound(list->begin(), list->end(), entry.order, OrderAfter), entry);
}

void ComponentIndex::Remove(Component& c) {
    auto it = byType_.find(&typeid(c));
    if (it == byType_.end()) return;
    List& list = *it->second;
    const uint64_t order = c.gameObject()->creationIndex();
    for (auto e = std::lower_bound(list.begin(), list.end(), order, OrderBefore); e != list.end() && e->order == order; ++e)
        if (e->component == &c) {
            list.erase(e);
            return;
        }
}

void ComponentIndex::Clear() {
    for (auto& list : lists_) list->clear();
}

bool ComponentIndex::Before(const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    // One object: its own list says which came first.
    for (const auto& c : a.component->gameObject()->components()) {
        if (c.get() == a.component) return a.component != b.component;
        if (c.get() == b.component) return false;
    }
    return false;
}

const std::vector<const ComponentIndex::List*>& ComponentIndex::Lists(const std::type_info& type,
                                                                      bool (*converts)(Component*)) {
    Query& q = queries_[&type];
    for (; q.known < lists_.size(); ++q.known) q.unknown.push_back(q.known);
    // A type is learnt from one of its components, so a list with none waits until it has one.
    std::erase_if(q.unknown, [&](size_t i) {
        const List& list = *lists_[i];
        if (list.empty()) return false;
        if (converts(list.front().component)) q.lists.push_back(&list);
        return true;
    });
    return q.lists;
}

} // namespace gm
