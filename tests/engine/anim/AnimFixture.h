#pragma once
// A scene stepped at 60 frames a second over a content folder of the test's own controllers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/EngineGlobals.h"
#include "support/TempContent.h"

namespace gm::test {

class AnimTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    AnimTest() { Scene::SetActive(&scene); }
    ~AnimTest() override { AnimatorController::ClearCache(); }

    // Writes content/resources/Animator/<name>.json.
    void Write(const std::string& name, const std::string& json) {
        content.Write("resources/Animator/" + name + ".json", json);
    }
    // A live animator on a new node, playing the named controller.
    Animator* Make(const std::string& controller, const std::string& node = "Model", Transform* parent = nullptr) {
        GameObject* o = scene.CreateObject(node, parent);
        auto* a = o->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(AnimatorControllerRef::Load("Animator/" + controller));
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    static std::string State(const Animator& a) { return a.GetCurrentAnimatorStateInfo().name; }

    TempContent content;
    Scene scene{"AnimTest"};
};

} // namespace gm::test
