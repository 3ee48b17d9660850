#pragma once
// A boss's name, by its key in the text tables. When the level starts it is written on the HUD's boss
// bar, where it stays, and on the name card that opens the fight and fades.
#include <string>

#include "engine/core/Component.h"

namespace gunman {

class BossName : public gm::Component {
public:
    std::string nameKey;

    // The labels it writes: the boss bar's caption and the opening card.
    static constexpr const char* kBarCaption = "/Canvas/PanelIngame/BarBoss/Stage";
    static constexpr const char* kCard = "/Canvas/PanelIngame/BossCard";

    void Start() override;
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
