#include "characters/EnemyKnifeController.h"

#include "engine/content/ComponentRegistry.h"

GM_REGISTER_COMPONENT(EnemyKnifeController)
