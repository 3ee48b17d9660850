#pragma once
// The HUD is reached as UI::Instance(): the first active UIController of the scene.
#include "base/Singleton.h"
#include "ui/UIController.h"

namespace gunman {

class UI : public Singleton<UIController> {};

} // namespace gunman
