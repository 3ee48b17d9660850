#pragma once
// A scene of its own for each test, with game time from zero, and a component that writes down every
// lifecycle step it receives ("label.Step"), with hooks to act inside a step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Behaviour.h"
#include "support/EngineGlobals.h"

namespace gm::test {

using Trace = std::vector<std::string>;

class Recorder : public Behaviour {
public:
    Recorder(Trace& trace, std::string label) : trace_(&trace), label_(std::move(label)) {}

    bool recordFixed = false;  // fixed steps are many; most tests leave them out of the trace
    std::function<void()> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable, onDestroy;

    void Awake() override { Step("Awake", onAwake); }
    void OnEnable() override { Step("OnEnable", onEnable); }
    void Start() override { Step("Start", onStart); }
    void Update() override { Step("Update", onUpdate); }
    void LateUpdate() override { Step("LateUpdate", onLateUpdate); }
    void FixedUpdate() override {
        if (recordFixed) Step("FixedUpdate", onFixedUpdate);
        else if (onFixedUpdate) onFixedUpdate();
    }
    void OnDisable() override { Step("OnDisable", onDisable); }
    void OnDestroy() override { Step("OnDestroy", onDestroy); }

    const std::string& label() const { return label_; }

private:
    void Step(const char* name, const std::function<void()>& hook) {
        trace_->push_back(label_ + "." + name);
        if (hook) hook();
    }
    Trace* trace_;
    std::string label_;
};

class SceneTest : public EngineTest {
protected:
    SceneTest() { Scene::SetActive(&scene); }

    // An active object with a Recorder labelled after it.
    Recorder* Make(const std::string& name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent)->AddComponent<Recorder>(trace, name);
    }
    void Tick(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) scene.Tick(dt);
    }
    // The trace since the last call.
    Trace Take() { return std::exchange(trace, {}); }

    Trace trace;  // declared first: the scene's teardown still writes OnDestroy lines into it
    Scene scene{"Test"};
};

} // namespace gm::test
