#include "characters/EnemyTankerController.h"

#include "engine/content/ComponentRegistry.h"

GM_REGISTER_COMPONENT(EnemyTankerController)
