#pragma once
// A scene for combat tests, built in code on the shipped templates: the game controller (with no map),
// the sound table, the factory with its effects, a main camera looking down at the origin, and
// helpers for floors, walls, templates and stepping at 1/60 s. Saved data, clocks, the random source
// and the pool start afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/IDamageable.h"
#include "combat/ArenaBounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/internal/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/visual/Camera.h"
#include "game/AudioManager.h"
#include "game/CreateController.h"
#include "game/GameManager.h"
#include "game/ObjectPooling.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace combattest {

// Something that can be struck, recording what reached it.
class DamageProbe : public gm::Component, public IDamageable {
public:
    std::vector<float> hits;
    std::vector<HitFrom> froms;
    void TakeHit(float damage, gm::Collider*, HitFrom from = std::nullopt) override { TakeDamage(damage, from); }
    void TakeDamage(float damage, HitFrom from = std::nullopt) override {
        hits.push_back(damage);
        froms.push_back(from);
    }
};

class CombatTest : public gm::test::EngineTest {
protected:
    CombatTest() {
        gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
        std::string error;
        EXPECT_TRUE(gm::ContentLoader::Install(error)) << error;
        gm::Random::InitState(7);
        gm::NavMeshCache::Clear();
        ObjectPooling::dic_PoolingObject().clear();
        gm::Scene::SetActive(&scene);

        // A controller that loads no map: a missing map only logs.
        gm::GameObject* controller = scene.CreateObject("GameManager");
        controller->SetActive(false);
        manager = controller->AddComponent<GameManager>();
        manager->isGetMapTest = true;
        manager->indexMapTest = -1;
        controller->SetActive(true);

        gm::GameObject* audioObj = scene.CreateObject("AudioManager");
        audio = audioObj->AddComponent<AudioManager>();
        audio->sfxSource = scene.CreateObject("Sfx", &audioObj->transform())->AddComponent<gm::AudioSource>();
        for (int i = 0; i < 12; ++i) {
            Audio entry;
            entry.sound = gm::AudioClip::Silent("sound " + std::to_string(i));
            audio->audio.push_back(entry);
        }

        factory = scene.CreateObject("CreateController")->AddComponent<CreateController>();
        factory->templateBlood = Template("Fx/Blood");
        factory->templateDecalBlood = Template("Fx/DecalBlood");
        factory->templateHealth = Template("Fx/Health");
        factory->templateMoney = InMemory("Money", R"({"name": "Money", "components": [{"type": "Explosion", "timeDestroy": 1000}]})");
        factory->templateVali = Template("Item/Vali");

        gm::GameObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 30, -12});
        cam->transform().SetEulerAngles({65, 0, 0});
        cam->AddComponent<gm::Camera>()->fieldOfView = 75;
    }
    ~CombatTest() override {
        scene.UnloadSceneObjects();
        ObjectPooling::dic_PoolingObject().clear();
    }

    static gm::PrefabRef Template(const std::string& path) { return gm::PrefabRef(gm::Resources::Load(path)); }
    static gm::PrefabRef InMemory(const std::string& path, const std::string& json) {
        auto prefab = std::make_shared<gm::Prefab>();
        prefab->path = path;
        prefab->file = path + " (test)";
        prefab->root = gm::Json::parse(json);
        return gm::PrefabRef(prefab);
    }
    gm::GameObject* Spawn(const std::string& path, gm::Vec3 at, float yaw = 0) {
        gm::GameObject* o = gm::Instantiate(Template(path), at, gm::math::Euler(0, yaw, 0));
        EXPECT_TRUE(o) << path;
        return o;
    }

    // A box collider on a tagged, layered node (solid unless trigger).
    gm::GameObject* Box(const std::string& name, const std::string& tag, const std::string& layer, gm::Vec3 center,
                        gm::Vec3 size, bool trigger = false, gm::Transform* parent = nullptr) {
        gm::GameObject* o = scene.CreateObject(name, parent);
        o->tag = tag;
        o->layer = gm::Layers::NameToLayer(layer);
        o->transform().SetPosition(center);
        auto* box = o->AddComponent<gm::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    gm::GameObject* Wall(gm::Vec3 center, gm::Vec3 size, gm::Transform* parent = nullptr) {
        return Box("Wall", "Block", "Block", center, size, false, parent);
    }
    // A 30 × 60 floor (x −15…15, z −30…30, top at y = 0) with a navmesh, and walls from `walls`; its
    // arena is taken as a map's controller takes it when the map loads.
    gm::GameObject* Map(const std::function<void(gm::Transform*)>& walls = {}) {
        gm::GameObject* map = scene.CreateObject("Map");
        Box("Ground", "Ground", "Ground", {0, -0.25f, 0}, {30, 0.5f, 60}, false, &map->transform());
        if (walls) walls(&map->transform());
        map->AddComponent<gm::NavMeshSurface>();
        scene.Service<ArenaBounds>().Take(*map);
        return map;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Steps frames until done() holds; false when it never did within maxSeconds.
    bool RunUntil(float maxSeconds, const std::function<bool()>& done) {
        for (int i = 0, n = static_cast<int>(maxSeconds * 60); i < n; ++i) {
            scene.Tick(1.0f / 60);
            if (done()) return true;
        }
        return false;
    }

    gm::Scene scene{"Game"};
    GameManager* manager = nullptr;
    AudioManager* audio = nullptr;
    CreateController* factory = nullptr;
};

} // namespace combattest
