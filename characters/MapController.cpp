/*
 * Tracks a map's enemies and money cases and passes its settings to scene services and the UI.
 * Awake hands over the arena and the coin scale, then Start collects the cases and the enemies
 * under the container. Enemies also join by themselves from their Init, so either side may come
 * first.
 */
#include "characters/MapController.h"

#include "characters/EnemyController.h"
#include "characters/MoneyCase.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "combat/ArenaBounds.h"
#include "game/CoinScale.h"
#include "ui/UI.h"
#include "ui/UIController.h"

namespace gunman {

GM_REGISTER_COMPONENT(MapController)

void MapController::Describe(gm::Fields& f) {
    f.Field("transGetChildEnemy", transGetChildEnemy).Field("gameMode", gameMode);
    f.Field("coinScale", coinScale);
    // The negated test also refuses NaN, which would slip past a check for below 0 or above 100.
    f.Refuse(!(coinScale >= 0 && coinScale <= 100), "coinScale", "must be between 0 and 100");
}

void MapController::Awake() {
    Singleton<MapController>::Awake();
    scene().Service<ArenaBounds>().Take(*gameObject());
    scene().Service<CoinScale>().value = coinScale;
}

void MapController::Start() {
    SetUIGameMode();
    std::vector<MoneyCase*> cases;
    gameObject()->GetComponentsInChildren<MoneyCase>(cases, true);
    for (MoneyCase* c : cases) listCases.emplace_back(c);
    gm::GameObject* container = transGetChildEnemy.Get();
    if (!container) return;
    for (gm::Transform* child : container->transform().children()) {
        // A child without an EnemyController leaves an empty entry, which PruneEnemies later
        // removes.
        listEnemies.emplace_back(child->gameObject().GetComponent<EnemyController>());
        if (EnemyController* e = listEnemies.back().Get()) JoinFight(*e);
    }
}

void MapController::JoinFight(EnemyController& enemy) {
    // Start and the enemy's own Init may both bring the same enemy, and it must be listed once.
    for (const auto& e : liveEnemies)
        if (e.Get() == &enemy) return;
    liveEnemies.emplace_back(&enemy);
}

bool MapController::Fighting(const EnemyController& enemy) {
    // Kill sets HasDied at once, while isDead is set separately by the death handling, so one sign
    // of death is enough to end the fight.
    return !enemy.isDead && !enemy.HasDied() && enemy.state != State::Die;
}

void MapController::PruneEnemies() {
    auto gone = [](const gm::Ref<EnemyController>& e) { return !e.Get() || !Fighting(*e.Get()); };
    std::erase_if(listEnemies, gone);
    std::erase_if(liveEnemies, gone);
}

int MapController::CasesLeft() const {
    int left = 0;
    for (const auto& c : listCases)
        if (const MoneyCase* v = c.Get(); v && !v->Opened()) ++left;
    return left;
}

void MapController::ShowCasesLeft() const {
    if (gameMode != GameMode::Collection) return;
    // Destroyed cases are not left but stay in the total: of 5 cases, 2 opened and 1 destroyed
    // show 2 of 5.
    if (UIController* ui = UI::Instance()) ui->SetCasesLeft(CasesLeft(), static_cast<int>(listCases.size()));
}

void MapController::SetUIGameMode() {
    const auto mode = static_cast<int32_t>(gameMode);
    // The mode is a described field, so a number outside Normal to Boss is ignored and the UI
    // stays as it is.
    if (mode < static_cast<int32_t>(GameMode::Normal) || mode > static_cast<int32_t>(GameMode::Boss)) return;
    if (UIController* ui = UI::Instance()) ui->UpdateUIGameMode(gameMode);
}

} // namespace gunman
