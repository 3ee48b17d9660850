#pragma once
// The player is reached as Player::Instance(): the first active PlayerController of the scene.
#include "characters/PlayerController.h"
#include "base/Singleton.h"

class Player : public Singleton<PlayerController> {};
