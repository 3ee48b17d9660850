/*
 * Gives physics tests a live scene that they drive by hand. The placing helpers build on one
 * another: an object is created, positioned and put on its layer, then a collider is attached and
 * shaped. Tests then advance the scene by whole frames or until a fixed step has run. Handlers
 * that fire meanwhile append to one shared log, and taking the log empties it, so each check
 * covers just the entries since the last one.
 */
#pragma once
// A scene stepped at 60 frames a second (three fixed steps every five frames), with helpers that
// place colliders and a component that writes down the trigger entries its object hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineGlobals.h"

namespace gm::test {

// Records "Receiver<-Other" for every entry; onEnter runs inside the handler.
class EntryLog : public Component {
public:
    explicit EntryLog(std::vector<std::string>& log) : log_(&log) {}
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        log_->push_back(gameObject()->name + "<-" + other.gameObject()->name);
        if (onEnter) onEnter(other);
    }

private:
    // Borrowed from the fixture, so the vector must outlive every recorder that writes to it.
    std::vector<std::string>* log_;
};

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60;

    PhysicsTest() { Scene::SetActive(&scene); }

    GameObject* Object(const std::string& name, const Vec3& position, int layer = 0) {
        GameObject* o = scene.CreateObject(name);
        o->transform().SetPosition(position);
        o->layer = layer;
        return o;
    }
    BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false, int layer = 0) {
        auto* c = Object(name, position, layer)->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(const std::string& name, const Vec3& position, float radius, bool trigger = false,
                           int layer = 0) {
        auto* c = Object(name, position, layer)->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    // The height is the full length, caps included: height 4 and radius 0.5 at y = 5 span y = 3 to
    // 7.
    CapsuleCollider* CapsuleAt(const std::string& name, const Vec3& position, float radius, float height,
                               bool trigger = false, int layer = 0) {
        auto* c = Object(name, position, layer)->AddComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->isTrigger = trigger;
        return c;
    }
    EntryLog* Listen(Component* c) { return c->gameObject()->AddComponent<EntryLog>(log); }

    // A frame is shorter than a fixed step, so Frames(1) may run no physics at all; use Step when
    // a test depends on one.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    // Runs frames until at least one more fixed step has run.
    void Step() {
        // Exact float comparison is intended: the fixed clock keeps its value until a step moves
        // it. If fixed time stood still, this loop would not end.
        const float t = Time::fixedTime();
        while (Time::fixedTime() == t) scene.Tick(kDt);
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;  // before the scene: teardown may still write into it
    Scene scene{"PhysicsTest"};
};

// The tolerance bounds the distance between the points, not each axis. A NaN component fails the
// comparison and so reports a failure.
inline ::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

} // namespace gm::test
