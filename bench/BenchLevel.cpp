// One frame of a real level as a player gets it: the shipped "Game" scene on the map given as the
// argument (5: the golem's hall) with the bot at the stick, every step of the frame timed. The map is
// set again before each reload, so a win or a death replays it.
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
#include "engine/prefs/PlayerPrefs.h"
#include "base/Utils.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    gm::Log::SetConsoleLevel(gm::LogLevel::Error);
    gm::PlayerPrefs::UseMemory();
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
    for (auto _ : state) {
        if (Utils::GetStage() != map) Utils::SetStage(map);
        bot.Update(*scene);
        scene->Tick(1.0f / 60);
    }
    scene.reset();
    gm::Scene::SetActive(nullptr);
    gm::MainThreadQueue::Clear();
}
BENCHMARK(BM_LevelFrame)->Arg(5)->Arg(28)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
