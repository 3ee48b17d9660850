#pragma once
// An entry point for animation events: Invoke(i) raises the i-th entry of `action`. An entry names a
// node and one of the operations that animations may call on it, as content writes it:
//
//   { "type": "AnimationEvent", "action": [ { "target": "Trail", "function": "PlayFx" } ] }
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gm {
class Fields;
}

namespace gunman {

struct AnimationAction {
    gm::Ref<gm::GameObject> target;
    std::string function;

    // False when the entry is unset (no node or no operation).
    bool Raise() const;
    void Describe(gm::Fields& f);
};

class AnimationEvent : public gm::Component {
public:
    std::vector<AnimationAction> action;

    void Invoke(int idx);

    void Describe(gm::Fields& f) override;
};

} // namespace gunman
