#pragma once
// A level map's own controller: its game mode and the enemies placed in it, which hold back the win.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "base/GameMode.h"
#include "base/Singleton.h"

namespace gunman {

class EnemyController;
class MoneyCase;

class MapController : public Singleton<MapController> {
public:
    gm::Ref<gm::GameObject> transGetChildEnemy;
    // An entry may be empty: a child without an enemy still takes its place until the player prunes it.
    std::vector<gm::Ref<EnemyController>> listEnemies;
    // Every enemy fighting in the map, listed or spawned (each joins as it starts).
    std::vector<gm::Ref<EnemyController>> liveEnemies;
    GameMode gameMode = GameMode::Normal;
    // What each coin dropped in this map is worth, as a multiple of a coin's usual worth: the last
    // stretch of the climb pays more, so the dearest weapon comes within reach there.
    float coinScale = 1;
    // The money cases placed in the map (a collection map's goal), found at its start.
    std::vector<gm::Ref<MoneyCase>> listCases;

    // Takes the arena's bounds from the map's ground and walls, as it loads.
    void Awake() override;
    void Start() override;
    void SetUIGameMode();
    // An enemy starts fighting in this map; joining twice keeps one entry.
    void JoinFight(EnemyController& enemy);
    // Drops the dead and the gone from both lists.
    void PruneEnemies();
    // The placed cases not yet opened.
    int CasesLeft() const;
    // On a collection map, the HUD's counter shows the cases still closed.
    void ShowCasesLeft() const;
    // Alive and not yet dying.
    static bool Fighting(const EnemyController& enemy);
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
