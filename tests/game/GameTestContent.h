#pragma once
// Content of a test's own in a temporary folder, made the content root while it lives, with the
// scene loader installed and the clocks, saved data and load history starting afresh.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

namespace gametest {

class GameTestContent {
public:
    GameTestContent() {
        root_ = std::filesystem::temp_directory_path() / ("gunman-game-" + std::to_string(std::random_device{}()));
        Write("layers.json", R"({"layers": ["Default"]})");
        gm::Resources::SetContentRoot(root_);
        gm::PlayerPrefs::UseMemory();
        gm::Time::Reset();
        gm::SceneManager::ClearHistory();
    }
    ~GameTestContent() {
        gm::Scene::SetActive(nullptr);
        gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
        std::string error;
        gm::Resources::LoadLayers(error);
        std::filesystem::remove_all(root_);
    }
    GameTestContent(const GameTestContent&) = delete;
    GameTestContent& operator=(const GameTestContent&) = delete;

    void Write(const std::string& rel, const std::string& text) {
        auto file = root_ / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        gm::Resources::ClearCache();
    }
    // Call once everything is written: reads the layers and lets SceneManager build scenes.
    void Install() {
        std::string error;
        ASSERT_TRUE(gm::ContentLoader::Install(error)) << error;
    }

private:
    std::filesystem::path root_;
};

// Runs frames of 1/60 s until `seconds` of game time have passed.
inline void Step(gm::Scene& scene, float seconds) {
    const float dt = 1.0f / 60;
    for (int frames = static_cast<int>(seconds / dt + 0.5f); frames > 0; --frames) scene.Tick(dt);
}

} // namespace gametest
