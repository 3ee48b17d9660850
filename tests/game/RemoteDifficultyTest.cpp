// The remote difficulty values reach the enemies: the shipped "Loading" scene fetches the remote
// configuration from a loopback server, and the next level's enemies are scaled by the class the
// player falls into under the remote bounds.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "characters/EnemyController.h"
#include "config/DataConfigFirebase.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDir.h"
#include "support/LoopbackServer.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"
#include "sdk/FIRhelper.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

struct EnemyStats {
    float damage = 0, health = 0, speed = 0, bulletSpeed = 0;
};

class RemoteDifficultyTest : public gm::test::EngineTest {
protected:
    void SetUp() override {
        gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
        std::string error;
        ASSERT_TRUE(gm::ContentLoader::Install(error)) << error;
        gm::DataDir::Set(data_.Path().string());
        server_.Get("/rc", [this](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            res.Set(document_, "application/json");
        });
        ASSERT_TRUE(server_.Start());
    }
    void TearDown() override {
        server_.Stop();
        gm::DataDir::Set("");
    }

    // A run from a fresh store on map 1 with one won level in the window: the remote step runs in the
    // loading scene, and the enemies of the level loaded after it are measured.
    EnemyStats PlayWith(const std::string& document) {
        document_ = document;
        gm::test::UseMemoryPrefs();
        gm::PlayerPrefs::SetInt("STAGE_DATA_", 1);
        gm::Settings settings;
        settings.remoteConfigUrl = server_.Url("/rc");
        gm::Settings::SetCurrent(settings);
        gm::Time::Reset();
        GameManager::isFirstLoad = false;
        gm::SceneManager::ClearHistory();
        gm::Scene scene("Loading");
        gm::Scene::SetActive(&scene);
        EXPECT_TRUE(gm::SceneManager::LoadInto(scene, "Loading"));
        const auto step = [&] {
            scene.Tick(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        EXPECT_TRUE(Until(step, [] { return FIRhelper::remoteConfigState().status == "ok"; }));
        EXPECT_TRUE(Until(step, [&] { return scene.name() == "Game"; }));
        // The level after the remote values arrived: a won level counts in the window.
        gm::PlayerPrefs::SetInt("CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", 1);
        gm::SceneManager::LoadScene("Game");
        EnemyStats stats;
        EXPECT_TRUE(Until(step, [&] {
            const auto* enemy = scene.FindObjectOfType<EnemyController>();
            if (!enemy || gm::SceneManager::RequestHistory().size() < 2) return false;
            stats = {enemy->damage, enemy->GetMaxValue(), enemy->speedMovement, enemy->speedBullet};
            return gm::PlayerPrefs::GetInt("CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", -1) == 0;
        }));
        return stats;
    }

    template <class Step, class Done>
    static bool Until(Step step, Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frame = 0; frame < 3000; ++frame) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
        }
        return done();
    }

    gm::test::TempDir data_;
    gm::test::LoopbackServer server_;
    std::string document_;
};

TEST_F(RemoteDifficultyTest, TheNextLevelsEnemiesAreScaledByTheRemoteValues) {
    const EnemyStats plain = PlayWith(R"({"TotalLevelPass": "0"})");
    EXPECT_EQ(DataConfigFirebase::GetValueHealthEnemyConfigFirebase(), 0.0f);
    const EnemyStats scaled = PlayWith(R"({"MoneyPlusInLevel": 3, "TotalLevelPass": "0", "PercentTypePlayerVeryEasy": 50})");
    EXPECT_FLOAT_EQ(DataConfigFirebase::GetTotalMoneyFirebase(), 3.0f);
    EXPECT_EQ(DataConfigFirebase::GetTotalLevelPassFirebase(), 0);
    EXPECT_FLOAT_EQ(DataConfigFirebase::GetValueHealthEnemyConfigFirebase(), 50.0f);
    ASSERT_GT(plain.health, 0);
    EXPECT_FLOAT_EQ(scaled.health, plain.health * 1.5f);
    EXPECT_FLOAT_EQ(scaled.damage, plain.damage * 1.5f);
    EXPECT_FLOAT_EQ(scaled.speed, plain.speed * 1.5f);
    EXPECT_FLOAT_EQ(scaled.bulletSpeed, plain.bulletSpeed * 1.5f);
}

} // namespace
