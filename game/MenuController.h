#pragma once
// Button actions of a menu: play, and quit the application.
#include "engine/core/Component.h"

namespace gunman {

class MenuController : public gm::Component {
public:
    void PlayGame();
    void Exit() { Quit(); }
    // Ends the game now; every saved value is already written.
    static void Quit();
};

} // namespace gunman
