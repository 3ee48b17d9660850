// The player's health in the saved data and his death: his own handler first, then every enemy's
// listener in the order they joined, leaving the game over.
#include <string>
#include <vector>

#include "characters/EnemyKnifeController.h"
#include "characters/EnemyShooterController.h"
#include "characters/PlayerController.h"
#include "combat/CombatFixture.h"
#include "config/DataConfigFirebase.h"
#include "engine/physics/CapsuleCollider.h"
#include "base/StageController.h"
#include "base/Utils.h"

using namespace gunman;

namespace {

// Builds a map with no extra walls and no enemies; a test that needs enemies spawns its own.
class PlayerDeathTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        Map();
        player = Spawn("Player/Player", {0, 0, 0})->GetComponent<PlayerController>();
    }
    PlayerController* player = nullptr;
};

TEST_F(PlayerDeathTest, DamageComesOffTheSavedHealth) {
    Utils::SetValueHealth(3);
    player->TakeHit(1, nullptr);
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 2);
    EXPECT_EQ(player->state, State::Idle);
    EXPECT_FLOAT_EQ(player->GetCurrentValue(), 0) << "the character's own value is not used";
}

TEST_F(PlayerDeathTest, HisHandlerRunsFirstThenEveryEnemysListenerAndTheGameIsOver) {
    // From stage 2 on his handler offers a continue; the enemies' listeners then end the game.
    StageController::AddStage();
    ASSERT_GE(StageController::GetCurrentStage(), 2);
    auto* knife = Spawn("Enemy/Knife", {0, 0, 25})->GetComponent<EnemyKnifeController>();
    auto* shooter = Spawn("Enemy/Shooter", {5, 0, 25})->GetComponent<EnemyShooterController>();
    // This one joins the death event and is then destroyed, so the event has to get past a
    // listener whose owner is gone.
    auto* gone = Spawn("Enemy/Knife", {-5, 0, 25})->GetComponent<EnemyKnifeController>();
    Frames(1);  // every enemy has initialised and joined
    scene.Destroy(gone->gameObject());
    Frames(1);

    std::vector<std::string> seen;
    // Added after everyone else, so it runs last and records the stage the others left. A single
    // entry in the list also shows that the event fired once.
    player->deadEvent.Add(nullptr, [&] { seen.push_back(std::string("stage ") + std::to_string(int(manager->gameStage))); });
    const int diesBefore = DataConfigFirebase::GetCountDiePlayerFirebase();
    // One damage against one health lands exactly on zero, which already counts as death.
    Utils::SetValueHealth(1);
    player->TakeDamage(1);

    // Stays at zero here, unlike the loss in the first stage, which refills it.
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 0);
    EXPECT_EQ(seen, std::vector<std::string>{"stage " + std::to_string(int(GameStage::GameOver))})
        << "the last listener sees the stage the enemies left";
    EXPECT_EQ(manager->gameStage, GameStage::GameOver);
    EXPECT_EQ(player->state, State::Die);
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(player->GetComponent<gm::CapsuleCollider>()->enabled());
    EXPECT_FALSE(player->transform().Find("HealthBar")->gameObject().activeSelf());
    // Compared with the count read beforehand, so whatever the saved data already held does not
    // matter.
    EXPECT_EQ(DataConfigFirebase::GetCountDiePlayerFirebase(), diesBefore + 1);
    // Each listener also lets go of the player, so no enemy keeps chasing or shooting at a dead
    // one.
    EXPECT_FALSE(knife->HasTarget());
    EXPECT_FALSE(shooter->HasTarget());
    EXPECT_EQ(knife->state, State::Idle);
}

// No enemy is spawned, so no enemy's listener can be what sets the game over.
TEST_F(PlayerDeathTest, InTheFirstStageHisOwnHandlerEndsTheGame) {
    Utils::SetValueHealth(1);
    // More damage than health: the 5 read below comes from the refill, not from 1 minus 5.
    player->TakeDamage(5);
    EXPECT_EQ(manager->gameStage, GameStage::GameOver);
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 5) << "the loss refills the saved health";
}

} // namespace
