#pragma once
// The scene's physics: a Bullet world holding every live collider and rigid body. Each fixed step it
// places bodies and colliders where their transforms are, moves the bodies, writes their transforms
// back, and raises trigger entries for the pairs (at least one of them a trigger) that began to overlap.
//
// The service holds the colliders and bodies it was given only while they are enabled on an active
// object: OnDisable (which runs before any destruction) and the destructors take them out.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace gm {
namespace physics_world {
struct Candidates;
}

class Scene;
class Collider;
class Rigidbody;
class CharacterController;
struct RaycastHit;
struct WorldShape;
struct Capsule;
enum class CollisionFlags : uint32_t;

class PhysicsWorld : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void RunPhase(ScenePhase phase) override;
    // One physics step of dt seconds (the scene runs one per fixed step).
    void Step(float dt);
    // Places every collider whose transform (or, once a frame, whose fields) changed since it was last placed.
    void SyncTransforms();

    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask mask, bool includeTriggers);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, bool includeTriggers,
                 RaycastHit* hit);
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                          LayerMask mask, bool includeTriggers);
    CollisionFlags MoveCharacter(CharacterController& controller, const Vec3& motion);

    // The colliders in the world, in creation order. The pointers are for the caller's current call.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Unregister without touching the body's object (which may be half destroyed).
    void Forget(Rigidbody& body);

private:
    struct Bullet;
    using PairKey = std::pair<uint64_t, uint64_t>;  // creation serials, lower first
    struct PairHash {
        size_t operator()(const PairKey& k) const noexcept { return k.first * 0x9E3779B97F4A7C15ull ^ k.second; }
    };

    void SyncCollider(Collider& collider, bool checkShape);
    void SetBroadphaseFlags(Collider& collider, bool trigger, bool bodyOwned, int claim);
    bool Live(const Ref<Collider>& collider) const;
    bool PrepareBodies(float dt);
    void BuildBody(Rigidbody& body);
    void DropBody(Rigidbody& body);
    void WriteBodies();
    void DetectTriggerEntries();
    void Deliver(const Ref<Collider>& self, const Ref<Collider>& other);
    template <class F> void ForEachCandidate(const Vec3& lo, const Vec3& hi, F&& f);
    void RayCandidates(const Vec3& origin, const Vec3& dir, float reach, float grow, physics_world::Candidates& found);
    bool Resolve(CharacterController& controller, Capsule& capsule, Vec3& position, CollisionFlags& flags);

    Scene& scene_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;  // sorted by creation serial
    std::vector<Rigidbody*> bodies_;    // sorted by creation serial
    std::unordered_set<PairKey, PairHash> overlaps_;
    std::unordered_set<PairKey, PairHash> delivered_;  // (receiving object, other collider) in this step
    std::unordered_set<uint64_t> disabledInStep_;      // colliders taken out while entries are delivered
    bool delivering_ = false;
    int triggerCount_ = 0;
    long long shapesCheckedFrame_ = -1;
    uint64_t syncedTransforms_ = ~0ull;  // Transform::LatestVersion() at the last full sync
    uint64_t colliderChanges_ = 0;  // registrations and removals so far
    uint64_t syncedColliders_ = ~0ull;
};

} // namespace gm
