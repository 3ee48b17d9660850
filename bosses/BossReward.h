#pragma once
// What a boss's case pays on top of its money: a few diamonds, set per boss in its template. The
// diamonds are the shop's second currency and nothing else in the game earns them.
#include "engine/core/Component.h"

namespace gunman {

class BossReward : public gm::Component {
public:
    int diamonds = 0;

    void Describe(gm::Fields& f) override;
};

} // namespace gunman
