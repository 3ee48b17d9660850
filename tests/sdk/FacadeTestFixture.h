#pragma once
// A fresh "Loading" scene, preference store and settings for the facade's tests, with frames stepped
// as the game loop steps them.
#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"
#include "support/PumpUntil.h"

class FacadeTest : public gm::test::EngineTest {
protected:
    void SetUp() override {
        gm::Scene::SetActive(scene_.get());
    }

    void TearDown() override {
        scene_.reset();
    }

    template <class T>
    T* Create(const char* name) {
        return scene_->CreateObject(name)->AddComponent<T>();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene_->Tick(1.0f / 60);
    }

    // Steps frames until done() or the deadline; worker threads answer when they answer.
    bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return gm::test::TickUntil(*scene_, done, limit);
    }

    // The process ends and starts again: the scene and its persistent objects are gone.
    void Restart() {
        scene_ = std::make_unique<gm::Scene>("Loading");
        gm::Scene::SetActive(scene_.get());
        gm::MainThreadQueue::Clear();
    }

    std::unique_ptr<gm::Scene> scene_ = std::make_unique<gm::Scene>("Loading");
    gm::test::LogCapture log_;
};
