// One frame of a real level as a player gets it: the shipped "Game" scene on the map given as the
// argument (5: the golem's hall) with the bot at the stick, every step of the frame timed. The map is
// set again before each reload, so a win or a death replays it. BM_LevelFrameCoins does the same with
// a drop of money bursting beside the player every half second, so coins are always in flight.
// BM_LevelFrameAtBudget plays map 1 grown to the content budget (copies of its enemies, or of its
// walls, added until one more would be refused): the frame the largest map content can make.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/Bot.h"
#include "engine/content/internal/ContentBuilder.h"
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
#include "base/StageController.h"
#include "base/Utils.h"
#include "characters/Player.h"
#include "game/CreateController.h"
#include "game/SavedProgress.h"

using namespace gunman;

namespace {

// dropEvery: frames between money drops beside the player (0: none).
void LevelFrames(benchmark::State& state, int map, int dropEvery,
                 const std::filesystem::path& content = gm::Resources::DefaultContentRoot()) {
    gm::Log::SetConsoleLevel(gm::LogLevel::Error);
    gm::PlayerPrefs::Use(std::make_shared<gm::MemoryPreferenceStore>());
    gm::DeviceLayer::Current().SetExternalOpenAllowed(false);
    gm::Resources::SetContentRoot(content);
    std::string error;
    if (!gm::ContentLoader::Install(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    gm::Random::InitState(1);
    gm::Time::Reset();
    // The stage record and the map index both name the map, as a player's save does; a save with the
    // two apart is mended to the one further along, which would be the next map after a win.
    auto placeAtMap = [map] {
        StageController::SetStageData(SavedProgress::RecordOf(map));
        Utils::SetStage(map);
    };
    placeAtMap();
    auto scene = std::make_unique<gm::Scene>("Game");
    gm::Scene::SetActive(scene.get());
    if (!gm::SceneManager::LoadInto(*scene, "Game")) {
        state.SkipWithError("the Game scene did not load");
        return;
    }
    Bot bot(1, BotRun(0, -1, 1 << 30));
    int frame = 0;
    for (auto _ : state) {
        if (Utils::GetStage() != map) placeAtMap();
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
void BM_LevelFrame(benchmark::State& state) { LevelFrames(state, static_cast<int>(state.range(0)), 0); }
void BM_LevelFrameCoins(benchmark::State& state) { LevelFrames(state, static_cast<int>(state.range(0)), 30); }

// What one build of the template makes, or nothing when it is refused.
std::optional<gm::ContentBuilder::Built> BuildCost(const std::shared_ptr<const gm::Prefab>& prefab) {
    gm::Scene scratch("measure");
    gm::Scene::SetActive(&scratch);
    gm::ContentBuilder builder(scratch);
    std::optional<gm::ContentBuilder::Built> built;
    if (builder.Build(prefab, prefab->root, nullptr) && builder.SetFields()) built = builder.built();
    builder.Discard();
    gm::Scene::SetActive(nullptr);
    return built;
}

// A copy of the content where map 1 holds as many copies of its fighters (spread over the floor) or
// of its walls (each copy where the wall stands) as the budget lets it.
std::filesystem::path ContentGrownToBudget(bool fighters) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "gunman-budget-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path root = pattern;
    fs::copy(gm::Resources::DefaultContentRoot(), root, fs::copy_options::recursive);
    gm::Resources::SetContentRoot(root);
    std::string error;
    if (!gm::Resources::LoadLayers(error)) return {};
    const std::string stage = "Level/Stage 1";
    const fs::path file = root / "resources" / (stage + ".json");
    gm::Json doc;
    if (!gm::Resources::ReadDocument(file, doc, error)) return {};
    gm::Json* children = &doc["children"];
    gm::Json originals = gm::Json::array();
    for (gm::Json& child : doc["children"]) {
        if (fighters && child.value("name", "") == "Enemies") children = &child["children"], originals = *children;
        if (!fighters && child.value("tag", "") == "Block") originals.push_back(child);
    }
    if (originals.empty()) return {};
    // Copies go in groups (a content list holds at most a thousand members); the map grows in halving
    // steps, each adding as many copies as still fit.
    constexpr size_t kGroup = 500;
    size_t copies = 0;
    for (size_t step = 1024; step > 0;) {
        const gm::Json before = *children;
        for (size_t k = 0; k < step; ++k, ++copies) {
            if (copies % kGroup == 0) children->push_back({{"name", "Copies" + std::to_string(copies / kGroup)}, {"children", gm::Json::array()}});
            gm::Json copy = originals[copies % originals.size()];
            copy["name"] = "Copy" + std::to_string(copies);
            if (fighters)
                copy["position"] = {-6.0 + static_cast<double>(copies % 13), 0.0, -12.0 - static_cast<double>((copies / 13) % 30)};
            children->back()["children"].push_back(std::move(copy));
        }
        std::ofstream(file, std::ios::trunc) << doc.dump();
        gm::Resources::ClearCache();
        if (BuildCost(gm::Resources::TryLoad(stage))) continue;
        *children = before;
        copies -= step;
        step /= 2;
    }
    std::ofstream(file, std::ios::trunc) << doc.dump();
    gm::Resources::ClearCache();
    return root;
}

void BM_LevelFrameAtBudget(benchmark::State& state) {
    const std::filesystem::path root = ContentGrownToBudget(state.range(0) == 0);
    if (root.empty()) {
        state.SkipWithError("map 1 could not be grown to the budget");
        return;
    }
    if (auto built = BuildCost(gm::Resources::TryLoad("Level/Stage 1"))) {
        state.counters["objects"] = static_cast<double>(built->objects);
        state.counters["components"] = static_cast<double>(built->components);
        state.counters["colliders"] = static_cast<double>(built->colliders);
    }
    LevelFrames(state, 1, 0, root);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

BENCHMARK(BM_LevelFrame)->Arg(5)->Arg(28)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameCoins)->Arg(3)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);
// 0: map 1's fighters copied up to the budget; 1: its walls.
BENCHMARK(BM_LevelFrameAtBudget)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
