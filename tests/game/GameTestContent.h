#pragma once
// Content of a test's own in a temporary folder, made the content root while it lives, with the
// scene loader installed and the clocks, saved data and load history starting afresh.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineGlobals.h"
#include "support/TempContent.h"

namespace gametest {

class GameTestContent {
public:
    GameTestContent() {
        Write("layers.json", R"({"layers": ["Default"]})");
        gm::test::UseMemoryPrefs();
        gm::Time::Reset();
        gm::SceneManager::ClearHistory();
    }
    ~GameTestContent() {
        gm::Scene::SetActive(nullptr);
        content_.reset();
        std::string error;
        gm::Resources::LoadLayers(error);
    }
    GameTestContent(const GameTestContent&) = delete;
    GameTestContent& operator=(const GameTestContent&) = delete;

    void Write(const std::string& rel, const std::string& text) {
        content_->Write(rel, text);
        gm::Resources::ClearCache();
    }
    // Call once everything is written: reads the layers and lets SceneManager build scenes.
    void Install() {
        std::string error;
        ASSERT_TRUE(gm::ContentLoader::Install(error)) << error;
    }

private:
    std::unique_ptr<gm::test::TempContent> content_ = std::make_unique<gm::test::TempContent>();
};

// Runs frames of 1/60 s until `seconds` of game time have passed.
inline void Step(gm::Scene& scene, float seconds) {
    const float dt = 1.0f / 60;
    for (int frames = static_cast<int>(seconds / dt + 0.5f); frames > 0; --frames) scene.Tick(dt);
}

} // namespace gametest
