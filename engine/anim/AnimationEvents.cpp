#include "engine/anim/AnimationEvents.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace gm {
namespace {

std::map<std::string, std::vector<AnimationEvents::Handler>, std::less<>>& Table() {
    static std::map<std::string, std::vector<AnimationEvents::Handler>, std::less<>> table;
    return table;
}

// Calls every handler of the function on every live component of the node; true when one ran.
bool SendTo(GameObject& node, const std::vector<AnimationEvents::Handler>& handlers, std::string_view function,
            const AnimationEventArgs& args) {
    std::vector<Ref<Component>> components;
    for (auto& c : node.components()) components.emplace_back(c.get());
    bool handled = false;
    const std::string what = "animation event " + std::string(function);
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        for (auto& h : handlers) {
            bool ran = false;
            Scene::Guard(what.c_str(), *c, [&] { ran = h(*c, args); });
            if (ran) {
                handled = true;
                break;  // one run per component, even when a type and its base both registered it
            }
        }
    }
    return handled;
}

} // namespace

void AnimationEvents::Register(std::string function, Handler handler) {
    Table()[std::move(function)].push_back(std::move(handler));
}

bool AnimationEvents::IsRegistered(std::string_view function) { return Table().find(function) != Table().end(); }

bool AnimationEvents::Send(GameObject& node, std::string_view function, const AnimationEventArgs& args) {
    auto it = Table().find(function);
    if (it == Table().end()) return false;
    Ref<GameObject> start(&node);
    for (Transform* t = &node.transform(); t; t = t->parent()) {
        if (SendTo(t->gameObject(), it->second, function, args)) return true;
        if (!start) return false;  // a handler destroyed the node
    }
    return false;
}

} // namespace gm
