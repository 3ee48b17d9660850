// One frame of a real level as a player gets it: the shipped "Game" scene on the map given as the
// argument (5: the golem's hall) with the bot at the stick, every step of the frame timed. The map is
// set again before each reload, so a win or a death replays it. BM_LevelFrameCoins does the same with
// a drop of money bursting beside the player every half second, so coins are always in flight.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Bot.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "base/Utils.h"
#include "characters/Player.h"
#include "game/CreateController.h"

namespace {

// dropEvery: frames between money drops beside the player (0: none).
void LevelFrames(benchmark::State& state, int dropEvery) {
    const int map = static_cast<int>(state.range(0));
    gm::Log::SetConsoleLevel(gm::LogLevel::Error);
    gm::PlayerPrefs::Use(std::make_shared<gm::MemoryPreferenceStore>());
    gm::DeviceLayer::Current().SetExternalOpenAllowed(false);
    gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
    std::string error;
    if (!gm::ContentLoader::Install(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    gm::Random::InitState(1);
    gm::Time::Reset();
    Utils::SetStage(map);
    auto scene = std::make_unique<gm::Scene>("Game");
    gm::Scene::SetActive(scene.get());
    if (!gm::SceneManager::LoadInto(*scene, "Game")) {
        state.SkipWithError("the Game scene did not load");
        return;
    }
    Bot bot(1, BotRun(0, -1, 1 << 30));
    int frame = 0;
    for (auto _ : state) {
        if (Utils::GetStage() != map) Utils::SetStage(map);
        if (dropEvery > 0 && ++frame % dropEvery == 0)
            if (PlayerController* player = Player::Instance(); player && CreateController::Instance())
                CreateController::Instance()->CreateMoney(player->transform().position() + gm::Vec3(3, 0, 2));
        bot.Update(*scene);
        scene->Tick(1.0f / 60);
    }
    scene.reset();
    gm::Scene::SetActive(nullptr);
    gm::MainThreadQueue::Clear();
}
void BM_LevelFrame(benchmark::State& state) { LevelFrames(state, 0); }
void BM_LevelFrameCoins(benchmark::State& state) { LevelFrames(state, 30); }

BENCHMARK(BM_LevelFrame)->Arg(5)->Arg(28)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameCoins)->Arg(3)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
