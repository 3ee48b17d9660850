// The map's enemy list, the arena it takes as it loads, and the wave spawner: its ticks, its
// overspawn and its death count-down.
#include <string>
#include <vector>

#include "characters/EnemyKnifeController.h"
#include "combat/ArenaBounds.h"
#include "combat/CombatFixture.h"
#include "engine/core/Time.h"
#include "characters/MapController.h"
#include "characters/Spawner.h"
#include "engine/physics/BoxCollider.h"
#include "base/Utils.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

using gm::Vec3;

// Builds on the combat fixture, which supplies the scene, the templates and the frame stepping.
// The tests watch a spawner from outside, through the number of knife enemies in the scene and
// through its own counters.
class MapControllerTest : public combattest::CombatTest {
protected:
    int Knives() { return static_cast<int>(scene.FindObjectsOfType<EnemyKnifeController>().size()); }
    // Returns a spawner that is already running. Its object stays inactive while the component is
    // added and filled, so that activation finds the template, the points and the waves in place.
    Spawner* MakeSpawner(std::vector<Wave> waves, int points) {
        gm::GameObject* o = scene.CreateObject("Spawner");
        o->SetActive(false);
        auto* s = o->AddComponent<Spawner>();
        s->enemyKife = Template("Enemy/Knife");
        for (int i = 0; i < points; ++i) {
            gm::GameObject* p = scene.CreateObject("Point" + std::to_string(i));
            // Points stand 3 units apart from x −3, so two points lie at x −3 and 0. The 45° turn
            // is there to be ignored: an enemy that copied its point's rotation would show it.
            p->transform().SetPositionAndRotation({float(i) * 3 - 3, 0, 20}, gm::math::Euler(0, 45, 0));
            s->listPosSpawnEnemy.emplace_back(p);
        }
        s->waves = std::move(waves);
        o->SetActive(true);
        return s;
    }
};

// Map 5's ground is x −7.5…7.5 and z −44…−1.5, its walls reach z −44.5 and its lift's 2.5 high; the
// arena is that box 2 units wider on every side, whatever the camera shows.
TEST_F(MapControllerTest, ALoadedMapTakesItsArenaFromItsGroundAndWalls) {
    // Taken before the map loads and read again afterwards, so the map has to change this same
    // service object rather than put another in its place.
    const ArenaBounds& arena = scene.Service<ArenaBounds>();
    EXPECT_TRUE(arena.Contains({0, 1, 400})) << "no map yet: a wide box";
    ASSERT_TRUE(gm::Instantiate(Template("Level/Stage 5"), Vec3(0), gm::Quat(1, 0, 0, 0)));
    const Vec3 lo = arena.bounds().min(), hi = arena.bounds().max();
    // The walls and ground give −7.5 − 2 = −9.5 and −44.5 − 2 = −46.5, and the lift's top gives
    // 2.5 + 2 = 4.5.
    EXPECT_NEAR(lo.x, -9.5f, 1e-3f);
    EXPECT_NEAR(hi.x, 9.5f, 1e-3f);
    EXPECT_NEAR(lo.z, -46.5f, 1e-3f);
    EXPECT_NEAR(lo.y, -2.5f, 1e-3f);
    EXPECT_NEAR(hi.y, 4.5f, 1e-3f);
    // x 9 is off the ground, which ends at 7.5, but inside the margin that ends at 9.5; x 10 is
    // past it.
    EXPECT_TRUE(arena.Contains({9, 1, -20}));
    EXPECT_FALSE(arena.Contains({10, 1, -20}));
    EXPECT_FALSE(arena.Contains({0, 1, 400}));
}

TEST_F(MapControllerTest, TheMapListsTheContainersChildrenInOrderKeepingEmptyPlaces) {
    gm::GameObject* mapObj = scene.CreateObject("Map");
    // Held inactive until the container has its three children, so the map doesn't come alive with
    // an incomplete container.
    mapObj->SetActive(false);
    gm::GameObject* container = scene.CreateObject("Enemies", &mapObj->transform());
    auto* map = mapObj->AddComponent<MapController>();
    map->transGetChildEnemy = container;
    gm::GameObject* a = Spawn("Enemy/Knife", {0, 0, 10});
    a->transform().SetParent(&container->transform());
    // Stands between the two enemies on purpose: if it were skipped, the shooter would move up to
    // index 1 and the list would hold 2 entries.
    scene.CreateObject("Marker", &container->transform());
    gm::GameObject* b = Spawn("Enemy/Shooter", {3, 0, 10});
    b->transform().SetParent(&container->transform());
    mapObj->SetActive(true);
    Frames(1);
    ASSERT_EQ(map->listEnemies.size(), 3u);
    EXPECT_EQ(map->listEnemies[0].Get(), a->GetComponent<EnemyController>());
    EXPECT_FALSE(map->listEnemies[1]) << "a child without an enemy adds an empty entry";
    EXPECT_EQ(map->listEnemies[2].Get(), b->GetComponent<EnemyController>());
}

// A tick spawns one enemy at every point, even when the wave has fewer left. With 5 to spawn on 2
// points the counter runs 5, 3, 1, −1, so 6 enemies appear.
TEST_F(MapControllerTest, FiveEnemiesOnTwoPointsSpawnTwoTwoAndTwoATickApart) {
    Map();
    Spawner* s = MakeSpawner({Wave{5, 2.0f}}, 2);
    std::vector<std::pair<double, int>> ticks;
    int last = 0;
    // Seven seconds leave room for a fourth tick at about 6 s, which would make the list of ticks
    // too long.
    for (int i = 0; i < 60 * 7; ++i) {
        Frames(1);
        if (Knives() != last) ticks.emplace_back(gm::Time::timeAsDouble(), Knives() - last);
        last = Knives();
    }
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[0].first, 1.0 / 60, 1e-4) << "the first tick falls on the first frame";
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ticks[i].second, 2);
    // A tick can land only on a frame, so the gap may be off by one frame's length.
    EXPECT_NEAR(ticks[1].first - ticks[0].first, 2.0, 1.0 / 60 + 1e-4);
    EXPECT_NEAR(ticks[2].first - ticks[1].first, 2.0, 1.0 / 60 + 1e-4);
    EXPECT_EQ(s->enemiesRemainingToSpawn, -1);
    for (auto* k : scene.FindObjectsOfType<EnemyKnifeController>())
        EXPECT_EQ(gm::math::EulerAngles(k->transform().rotation()).y, 0) << "spawned with no rotation";
}

TEST_F(MapControllerTest, TheNextWaveStartsAfterAsManyDeathsAsTheWaveCounted) {
    Map();
    gm::test::LogCapture log;
    // One point means one enemy a tick, so the wave of 2 needs two ticks half a second apart; 1.2
    // s covers both.
    Spawner* s = MakeSpawner({Wave{2, 0.5f}, Wave{1, 0.5f}}, 1);
    Seconds(1.2f);
    auto first = scene.FindObjectsOfType<EnemyKnifeController>();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(log.HasLine("Wave: 1"));
    // No frame runs between the hits and the checks: the death is counted, and the next wave
    // begun, inside the call itself.
    first[0]->TakeDamage(1000);
    EXPECT_EQ(s->currentWaveNumber, 1);
    first[1]->TakeDamage(1000);
    EXPECT_EQ(s->currentWaveNumber, 2);
    EXPECT_TRUE(log.HasLine("Wave: 2"));
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 2) << "spawned enemies count as kills";
    Seconds(1);
    EXPECT_EQ(s->enemiesRemainingToSpawn, 0);
    EXPECT_EQ(s->enemiesRemainingAlive, 1);
}

TEST_F(MapControllerTest, EveryDeathCountsOnceTowardsTheNextWaveWhateverKilledIt) {
    Map();
    gm::test::LogCapture log;
    // With two points both enemies come on the first tick, so two frames are enough.
    Spawner* s = MakeSpawner({Wave{2, 0.5f}, Wave{1, 0.5f}}, 2);
    Frames(2);
    auto knives = scene.FindObjectsOfType<EnemyKnifeController>();
    ASSERT_EQ(knives.size(), 2u);
    // The second one has a second collider, as a bigger body might.
    auto* extra = knives[1]->gameObject()->AddComponent<gm::BoxCollider>();
    extra->size = Vec3(1);
    // One unit wide and centred on the first knife, while the points are 3 apart, so the other
    // knife is left alone.
    Box("Saw", "Obstacle", "Obstacle", knives[0]->transform().position() + Vec3(0, 0.5f, 0), {1, 1, 1}, true);
    Frames(3);
    ASSERT_TRUE(knives[0]->isDead) << "the trap killed it";
    EXPECT_EQ(s->enemiesRemainingAlive, 1) << "and the spawner heard of it";
    knives[0]->TakeDamage(1000);  // a bullet into the body, or a second trap
    knives[0]->Kill();
    // Had the two calls above counted, the wave's 2 deaths would be reached with one knife still
    // alive.
    EXPECT_EQ(s->enemiesRemainingAlive, 1);
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 1) << "a second death does nothing";

    // Two colliders still make one death: the count goes from 1 to 0 and the second wave starts.
    knives[1]->TakeDamage(1000);
    EXPECT_FALSE(extra->enabled()) << "death disables every collider of the body";
    EXPECT_FALSE(knives[1]->GetCollider()->enabled());
    EXPECT_EQ(s->currentWaveNumber, 2);
    EXPECT_TRUE(log.HasLine("Wave: 2"));
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 2);
}

TEST_F(MapControllerTest, NoTicksOnceTheGameIsOverAndNoWavesMeansNoSpawns) {
    Map();
    gm::test::LogCapture log;
    MakeSpawner({}, 2);
    Seconds(1);
    EXPECT_TRUE(log.HasLine("Wave: 1"));
    EXPECT_EQ(Knives(), 0);

    // Set before the spawner exists, because a wave's first tick comes on the first frame.
    manager->gameStage = GameStage::GameOver;
    Spawner* s = MakeSpawner({Wave{3, 0.1f}}, 1);
    Seconds(1);
    EXPECT_EQ(Knives(), 0);
    // The wave was set up with its 3 enemies, but a second of 0.1 s ticks took none of them.
    EXPECT_EQ(s->enemiesRemainingToSpawn, 3);
}

} // namespace
