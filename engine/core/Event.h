#pragma once
// A multicast event. Listeners join with their owner's handle and are skipped (and dropped) once the
// owner is destroyed, so no handler ever runs on a dead object. Listeners run in joining order.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace gm {

void ReportListenerFailure(const char* what);  // logs it; out of line to keep the logger out of this header

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    // owner may be null for listeners that belong to no object (static handlers).
    ListenerId Add(const Object* owner, std::function<void(Args...)> fn) {
        ListenerId id = nextId_++;
        listeners_.push_back(Listener{id, owner ? owner->Handle() : ObjectId{}, owner != nullptr, std::move(fn)});
        return id;
    }
    ListenerId Add(std::function<void(Args...)> fn) { return Add(nullptr, std::move(fn)); }

    void Remove(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) l.removed = true;
        Compact();
    }
    // Drops every listener the owner added.
    void RemoveOwner(const Object* owner) {
        if (!owner) return;
        for (auto& l : listeners_)
            if (l.hasOwner && l.owner == owner->Handle()) l.removed = true;
        Compact();
    }
    void Clear() {
        for (auto& l : listeners_) l.removed = true;
        Compact();
    }

    // Listeners added while invoking wait for the next invocation; removed ones are skipped at once.
    // A listener that fails is logged and the others still hear the event.
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (listeners_[i].removed) continue;
            if (listeners_[i].hasOwner && !Object::Resolve(listeners_[i].owner)) {
                listeners_[i].removed = true;
                continue;
            }
            auto fn = listeners_[i].fn;  // a listener may remove itself or others while it runs
            try {
                fn(args...);
            } catch (const std::exception& e) {
                ReportListenerFailure(e.what());
            } catch (...) {
                ReportListenerFailure("unknown error");
            }
        }
        --depth_;
        Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_)
            if (!l.removed && (!l.hasOwner || Object::Resolve(l.owner))) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Listener {
        ListenerId id;
        ObjectId owner;
        bool hasOwner;
        std::function<void(Args...)> fn;
        bool removed = false;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

} // namespace gm
