#include "game/MenuController.h"

#include <cstdlib>

#include "base/SceneNames.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace gunman {

GM_REGISTER_COMPONENT(MenuController)

void MenuController::PlayGame() { gm::SceneManager::LoadScene(scenes::kGame); }

void MenuController::Quit() {
    // Every saved value is already written, so the process may simply end.
    gm::Log::Info("Quit");
    std::exit(0);
}

} // namespace gunman
