#pragma once
// A scene stepped at 60 frames a second, with the clock and the random source reset for every test.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineGlobals.h"

namespace gm::test {

class TweenTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Random::InitState(7);
        Scene::SetActive(&scene);
    }

    Transform& Make(const char* name, const Vec3& position = Vec3(0)) {
        GameObject* o = scene.CreateObject(name);
        o->transform().SetPosition(position);
        return o->transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    TweenManager& manager() { return scene.Service<TweenManager>(); }

    Scene scene{"TweenTest"};
};

// Rotations compared as orientations (q and -q are the same one).
inline ::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float tolerance = 1e-4f) {
    if (1.0f - std::abs(glm::dot(a, b)) < tolerance) return ::testing::AssertionSuccess();
    Vec3 ea = math::EulerAngles(a), eb = math::EulerAngles(b);
    return ::testing::AssertionFailure() << "rotations differ: (" << ea.x << ", " << ea.y << ", " << ea.z << ") vs ("
                                         << eb.x << ", " << eb.y << ", " << eb.z << ")";
}

} // namespace gm::test
