#pragma once
// A boss fight in a small arena: the combat scene with a 30 × 60 floor and its navmesh, a player who
// does not die (his saved health is large) and helpers to place the bosses of the shipped templates.
#include <string>
#include <vector>

#include "characters/PlayerController.h"
#include "combat/CombatFixture.h"
#include "base/Utils.h"

using namespace gunman;

namespace bosstest {

class BossTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        Utils::SetValueHealth(1000);
        Map();
        player = Spawn("Player/Player", {0, 0, -25})->GetComponent<PlayerController>();
        player->fovDistance = 0;  // he never shoots back: the tests time the bosses alone
    }
    template <class T>
    T* Boss(const std::string& path, gm::Vec3 at, float yaw = 180) {
        gm::GameObject* o = Spawn(path, at, yaw);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void PlacePlayer(gm::Vec3 at) { player->transform().SetPosition(at); }
    float Health() const { return Utils::GetCurrentValueHealth(); }
    // Live objects of the scene that carry T (projectiles made per attack, pooled ones that are out).
    template <class T>
    int Count() {
        int n = 0;
        for (T* t : scene.FindObjectsOfType<T>())
            if (t->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        for (T* t : scene.FindObjectsOfType<T>())
            if (t->gameObject()->activeInHierarchy()) out.push_back(t);
        return out;
    }
    PlayerController* player = nullptr;
};

} // namespace bosstest
