#pragma once

#include "base/SceneNames.h"
#include "engine/content/ContentLoader.h"
#include "game/GameManager.h"

namespace gunman {

// What the game loads by name, so that content missing any of it is refused when it loads rather
// than found missing in the middle of a run: the first scene, the one the loading scene goes on to,
// and every map. The application calls this before it checks its content.
inline void RequireGameContent() {
    gm::ContentLoader::RequireScene(scenes::kLoading);
    gm::ContentLoader::RequireScene(scenes::kGame);
    for (int n = 0; n <= GameManager::kLastMap; ++n) gm::ContentLoader::RequireTemplate(GameManager::StagePath(n));
}

} // namespace gunman
