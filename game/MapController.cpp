/*
 * At start, passes the map's game mode to the HUD, then lists the enemies found on the direct
 * children of a container node; with no container set, only the mode is passed on.
 */
#include "game/MapController.h"

#include "characters/EnemyController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "ui/UI.h"
#include "ui/UIController.h"

GM_REGISTER_COMPONENT(MapController)

void MapController::Describe(gm::Fields& f) {
    f.Field("transGetChildEnemy", transGetChildEnemy).Field("gameMode", gameMode);
}

void MapController::Start() {
    SetUIGameMode();
    gm::GameObject* container = transGetChildEnemy.Get();
    if (!container) return;
    for (gm::Transform* child : container->transform().children())
        listEnemies.emplace_back(child->gameObject().GetComponent<EnemyController>());
}

void MapController::SetUIGameMode() {
    const auto mode = static_cast<int32_t>(gameMode);
    // A number outside Normal to Boss leaves the HUD as it is.
    if (mode < static_cast<int32_t>(GameMode::Normal) || mode > static_cast<int32_t>(GameMode::Boss)) return;
    if (UIController* ui = UI::Instance()) ui->UpdateUIGameMode(gameMode);
}
