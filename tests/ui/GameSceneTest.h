#pragma once
// A fixture over the shipped "Game" scene for the HUD's panels: the shipped content installed, fresh
// engine globals and pools, the scene loaded into a scene of the test's own and stepped at 60 frames
// a second.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/ObjectPooling.h"
#include "support/EngineGlobals.h"
#include "ui/UI.h"

using namespace gunman;

class GameSceneTest : public gm::test::EngineTest {
protected:
    void SetUp() override {
        gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
        std::string error;
        ASSERT_TRUE(gm::ContentLoader::Install(error)) << error;
        gm::AudioListener::SetVolume(1);
        gm::SceneManager::ClearHistory();
        ObjectPooling::dic_PoolingObject().clear();
    }
    void TearDown() override {
        scene.reset();
        ObjectPooling::dic_PoolingObject().clear();
        gm::AudioListener::SetVolume(1);
    }
    // Loads "Game" afresh for what is saved now and steps its first frame; beforeFirstFrame may set up
    // the loaded scene before anything in it has started.
    void LoadGame(const std::function<void()>& beforeFirstFrame = {}) {
        scene.reset();
        scene = std::make_unique<gm::Scene>("Game");
        gm::Scene::SetActive(scene.get());
        ASSERT_TRUE(gm::SceneManager::LoadInto(*scene, "Game"));
        if (beforeFirstFrame) beforeFirstFrame();
        Frames(1);
        ui = UI::Instance();
        ASSERT_TRUE(ui);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(1.0f / 60);
    }

    std::unique_ptr<gm::Scene> scene;
    UIController* ui = nullptr;
};
