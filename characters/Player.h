#pragma once
// The player is reached as Player::Instance(): the first active PlayerController of the scene.
#include "characters/PlayerController.h"
#include "base/Singleton.h"

namespace gunman {

class Player : public Singleton<PlayerController> {};

} // namespace gunman
