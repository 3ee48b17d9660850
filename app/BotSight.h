#pragma once
// What the bot reads off the field, as a person reads the screen: directions on the ground, the live
// enemies with what a fight teaches of them (how far a boss's blow reaches, the pose it is in), and
// when to keep off or dodge.
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"

namespace gm {
class GameObject;
class Scene;
} // namespace gm

namespace gunman {

class BaseCharacter;

namespace bot {

gm::Vec3 Flat(const gm::Vec3& v);
// The unit direction on the ground, or zero.
gm::Vec3 Unit(const gm::Vec3& v);
// The direction turned about the vertical axis by degrees (positive turns +z towards +x).
gm::Vec3 Turn(const gm::Vec3& v, float degrees);
// The point of a box nearest to p, on the ground plane.
gm::Vec3 ClosestOnBounds(const gm::Bounds& b, const gm::Vec3& p);
std::string PathOf(const gm::GameObject& o);

struct Enemy {
    gm::Vec3 position;
    bool melee;
    bool listed;  // one of the map's own enemies, which hold the lift shut
    float reach = 0;  // how far its blade reaches: the bot keeps further off than this
    const BaseCharacter* body = nullptr;  // for this frame's look at its pose
};

// The character of each active object tagged "Enemy", in the scene's order (alive or not).
std::vector<BaseCharacter*> EnemyBodies(gm::Scene& scene);
// Every enemy alive on the field.
std::vector<Enemy> LiveEnemies(gm::Scene& scene);
// A melee boss's reach is the distance to keep: the bot stands off just past it while its guns work.
void KeepOutOfReach(const Enemy& e, float sight, float& range, float& close);
// Which way to dash from a boss's blow about to land, or zero.
gm::Vec3 BossDodge(const std::vector<Enemy>& enemies, const gm::Vec3& at, float side);

} // namespace bot

} // namespace gunman
