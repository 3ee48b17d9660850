// The physics world: one step, and the trigger entries it raises.
#include "engine/physics/internal/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace gm {

using namespace physics_world;

// Colliders are synced first, fields included, so that the bodies are prepared against current
// shapes. After a simulation the transforms written back are synced again, so trigger detection
// sees the final poses; detection runs even when nothing was simulated.
void PhysicsWorld::Step(float dt) {
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i], true);
    if (PrepareBodies(dt)) {
        // With zero substeps Bullet advances by exactly dt in one go, without saving up leftover
        // time.
        bt_->world.stepSimulation(dt, 0, dt);
        WriteBodies();
        SyncTransforms();
    }
    DetectTriggerEntries();
}

void PhysicsWorld::DetectTriggerEntries() {
    // With no triggers left, a non-empty overlaps_ still needs one more pass to empty it.
    if (triggerCount_ == 0 && overlaps_.empty()) return;
    bt_->broadphase.calculateOverlappingPairs(&bt_->dispatcher);
    struct Contact {
        PairKey key;
        Collider* a;
        Collider* b;
    };
    std::vector<Contact> now;
    btBroadphasePairArray& pairs = bt_->world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        Collider* a = AsCollider(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        Collider* b = AsCollider(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        if (!a || !b || !(a->proxy_->trigger || b->proxy_->trigger)) continue;
        // A cached pair only says that the bounds meet; the exact shapes decide.
        if (!geom::Overlaps(a->proxy_->world, b->proxy_->world)) continue;
        // Ordering by serial gives a pair one key whichever way Bullet lists it: 7 with 3 becomes
        // (3, 7).
        if (b->serial_ < a->serial_) std::swap(a, b);
        now.push_back({{a->serial_, b->serial_}, a, b});
    }
    std::sort(now.begin(), now.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entries;
    std::unordered_set<PairKey, PairHash> next;
    for (const Contact& c : now) {
        next.insert(c.key);
        // Only pairs absent from the previous detection are entries, so staying inside raises
        // nothing. Refs are held because a callback may destroy either collider.
        if (!overlaps_.count(c.key)) entries.emplace_back(Ref<Collider>(c.a), Ref<Collider>(c.b));
    }
    // Swapped in before delivery, so that a collider unregistered by a callback has its pairs
    // erased from the new set.
    overlaps_.swap(next);
    if (entries.empty()) return;
    delivering_ = true;
    delivered_.clear();
    disabledInStep_.clear();
    for (auto& [a, b] : entries) {
        Deliver(a, b);
        Deliver(b, a);
    }
    delivering_ = false;
    delivered_.clear();
    disabledInStep_.clear();
}

// A collider switched off and on again during delivery has a proxy once more; disabledInStep_
// still keeps it out of the remaining entries.
bool PhysicsWorld::Live(const Ref<Collider>& ref) const {
    Collider* c = ref.Get();
    return c && c->proxy_ && !disabledInStep_.count(c->serial_);
}

// OnTriggerEnter(other) on every enabled component of self's object, while both colliders stay in
// the world. An object with two colliders entering the same volume in one step hears of it once.
void PhysicsWorld::Deliver(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!Live(self) || !Live(other)) return;
    GameObject* target = self->gameObject();
    const ObjectId id = target->Handle();
    const PairKey heard{id.Key(), other->serial_};
    if (!delivered_.insert(heard).second) return;
    // Handles are copied first because a callback may add or remove components, which would upset
    // a loop over the live list.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components()) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        if (!Live(self) || !Live(other)) return;
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider& o = *other.Get();
        Scene::Guard("OnTriggerEnter", *c, [&] { c->OnTriggerEnter(o); });
    }
}

} // namespace gm
