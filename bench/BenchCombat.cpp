// One frame of a busy fight: 40 enemies (shooters and chasers) against a player whose saved health
// cannot run out, with 200 bullets in flight, on a navmeshed map with walls. The whole frame is timed:
// physics, navigation, routines, tweens, animation and particles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/BulletController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/visual/Camera.h"
#include "game/AudioManager.h"
#include "game/CreateController.h"
#include "game/GameManager.h"
#include "game/ObjectPooling.h"
#include "base/Utils.h"

using namespace gunman;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kShooters = 20;
constexpr int kChasers = 20;
constexpr int kBullets = 200;

// Builds the map and fighters in its constructor, then advances them a frame at a time. The active
// scene and the object pools are reached through static calls and shared by the process, so two
// Fights must not be alive at once.
class Fight {
public:
    Fight() {
        gm::Log::SetConsoleLevel(gm::LogLevel::Error);
        gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
        std::string error;
        gm::ContentLoader::Install(error);
        gm::PlayerPrefs::Use(std::make_shared<gm::MemoryPreferenceStore>());
        Utils::SetValueHealth(1e6f);  // far more than the fight can take, and still exact in a float
        gm::Time::Reset();
        // The bullets' places and headings in Frame() are drawn from this generator, so the seed
        // is fixed to repeat the same sequence.
        gm::Random::InitState(3);
        // The pools outlive a Fight, and the benchmark library may call BM_CombatFrame several
        // times while it settles the iteration count, so entries of an earlier scene are dropped
        // here.
        ObjectPooling::dic_PoolingObject().clear();
        gm::Scene::SetActive(&scene);

        gm::GameObject* controller = scene.CreateObject("GameManager");
        // Inactive while its fields are set, so the map test values are in place before the
        // manager becomes active.
        controller->SetActive(false);
        GameManager* manager = controller->AddComponent<GameManager>();
        manager->isGetMapTest = true;
        manager->indexMapTest = -1;
        controller->SetActive(true);
        // Set after activation, so this value replaces whatever stage activation left.
        manager->gameStage = GameStage::Ready;

        gm::GameObject* audioObj = scene.CreateObject("AudioManager");
        auto* audio = audioObj->AddComponent<AudioManager>();
        audio->sfxSource = scene.CreateObject("Sfx", &audioObj->transform())->AddComponent<gm::AudioSource>();
        for (int i = 0; i < 12; ++i) {
            Audio entry;
            entry.sound = gm::AudioClip::Silent("sound");
            audio->audio.push_back(entry);
        }
        factory = scene.CreateObject("CreateController")->AddComponent<CreateController>();
        factory->templateBlood = Template("Fx/Blood");
        factory->templateDecalBlood = Template("Fx/DecalBlood");
        factory->templateHealth = Template("Fx/Health");
        bullet = Template("Bullet/Bullet");

        gm::GameObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPositionAndRotation({0, 16, -9}, gm::math::Euler(60, 0, 0));
        cam->AddComponent<gm::Camera>();

        gm::GameObject* map = scene.CreateObject("Map");
        // The centre lies half the thickness below zero, which puts the top of the floor at y 0,
        // where the fighters are placed.
        Box(map, "Ground", "Ground", {0, -0.25f, 0}, {30, 0.5f, 60});
        for (float x : {-15.f, 15.f}) Box(map, "Block", "Block", {x, 1, 0}, {0.5f, 2, 60});
        for (float z : {-30.f, 30.f}) Box(map, "Block", "Block", {0, 1, z}, {30, 2, 0.5f});
        // A row of six pillars at x -9, -5.4 and so on to 9. Each is 1.5 wide, so gaps of 2.1
        // remain between them.
        for (int i = 0; i < 6; ++i) Box(map, "Block", "Block", {-9.f + 3.6f * i, 1, 14}, {1.5f, 2, 1});
        // Added after the boxes, so the floor and walls already stand under the map, and before
        // any fighter exists.
        map->AddComponent<gm::NavMeshSurface>();

        gm::Instantiate(Template("Player/Player"), gm::Vec3(0), gm::Quat(1, 0, 0, 0));
        for (int i = 0; i < kShooters; ++i) {
            // Spaces the shooters evenly on a circle of radius 7 around the player: i = 5 of 20 is
            // a quarter turn, at x 7, z 0.
            const float a = 6.2831853f * i / kShooters;
            gm::Instantiate(Template("Enemy/Shooter"), {7 * std::sin(a), 0, 7 * std::cos(a)}, gm::Quat(1, 0, 0, 0));
        }
        for (int i = 0; i < kChasers; ++i) {
            // Every fourth chaser is a Tanker, making 5 of them and 15 Knives. They start in three
            // staggered rows: i = 7 is a Knife at x -3, z -10.
            const char* kind = i % 4 == 0 ? "Enemy/Tanker" : "Enemy/Knife";
            gm::Instantiate(Template(kind), {-10.f + i, 0, -9.f - float(i % 3)}, gm::Quat(1, 0, 0, 0));
        }
        // Let the fight settle: chasers arrive, shooters lock on, the pools fill.
        for (int i = 0; i < 180; ++i) Frame();
    }
    // The objects are unloaded while their scene is still the active one. The pools are emptied
    // last, so no entry of this scene is left for the next Fight.
    ~Fight() {
        scene.UnloadSceneObjects();
        gm::Scene::SetActive(nullptr);
        ObjectPooling::dic_PoolingObject().clear();
    }

    // Tops the bullets in flight up to kBullets (guns firing), then runs one frame.
    void Frame() {
        int live = 0;
        // Inactive entries are spent bullets awaiting reuse and do not count. CreateBullet has to
        // file its bullets under this same key; otherwise live would stay 0 and 200 more would be
        // fired each frame.
        for (auto& e : ObjectPooling::dic_PoolingObject()["Bullet"])
            if (e && e->gameObject()->activeSelf()) ++live;
        // With 185 in flight, 15 are fired. The count rises even when CreateBullet returns null,
        // so the loop always ends.
        for (; live < kBullets; ++live) {
            // One muzzle serves every shot. The ranges keep it inside the outer walls at x 15 and
            // z 30, and at y 1.2 it is below their tops at y 2.
            muzzle->transform().SetPositionAndRotation(
                {gm::Random::Range(-13.f, 13.f), 1.2f, gm::Random::Range(-25.f, 25.f)},
                gm::math::Euler(0, gm::Random::Range(0.f, 360.f), 0));
            if (auto* b = factory->CreateBullet<BulletController>(bullet, muzzle->transform(), nullptr)) {
                b->speed = 24;
                b->damage = 0;
                b->tagCheck = "Shield";  // flies through the fighters, stops at walls
            }
        }
        scene.Tick(kFrame);
    }

private:
    static gm::PrefabRef Template(const char* path) { return gm::PrefabRef(gm::Resources::Load(path)); }
    void Box(gm::GameObject* map, const char* tag, const char* layer, gm::Vec3 at, gm::Vec3 size) {
        gm::GameObject* o = scene.CreateObject(tag, &map->transform());
        o->tag = tag;
        o->layer = gm::Layers::NameToLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<gm::BoxCollider>()->size = size;
    }

    // Must stay declared before muzzle, whose initializer creates an object in it: members are
    // initialized in declaration order.
    gm::Scene scene{"Game"};
    CreateController* factory = nullptr;
    gm::PrefabRef bullet;
    gm::GameObject* muzzle = scene.CreateObject("Muzzle");
};

void BM_CombatFrame(benchmark::State& state) {
    auto fight = std::make_unique<Fight>();
    // Read after the constructor's 180 settling frames, so the counter covers the damage of the
    // timed frames alone.
    const float health = Utils::GetCurrentValueHealth();
    for (auto _ : state) fight->Frame();
    // The fight really happens: blows and shots land on the player.
    state.counters["damage/frame"] = (health - Utils::GetCurrentValueHealth()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
