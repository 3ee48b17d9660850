#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace gm {
namespace {

constexpr float kSkin = 0.01f;         // contact distance of the mover: touching within it counts
constexpr float kMaxRayLength = 1e6f;  // "infinite" rays stop here
constexpr int kMaxMoveSteps = 256;

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 Gm(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion Bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat Gm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Component* Owner(const btCollisionObject* o) { return static_cast<Component*>(o->getUserPointer()); }
Collider* AsCollider(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderProxy ? static_cast<Collider*>(Owner(o)) : nullptr;
}

int ClaimId(uint64_t serial) { return static_cast<int>(serial & 0x7fffffff) | 1; }

// Who meets whom in Bullet's broad phase. Collider pairs exist only for trigger detection (the exact
// test is ours); bodies meet other bodies and the solid colliders that no simulated body stands for.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        Component* ca = Owner(a);
        Component* cb = Owner(b);
        if (!ca || !cb || ca->gameObject() == cb->gameObject()) return false;
        const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
        const bool colliderA = a->getUserIndex() == kColliderProxy, colliderB = b->getUserIndex() == kColliderProxy;
        if (colliderA && colliderB) {
            if (a->getUserIndex3() != 0 && a->getUserIndex3() == b->getUserIndex3()) return false;
            return ((fa | fb) & kTriggerFlag) != 0;
        }
        if (!colliderA && !colliderB) return ((fa | fb) & kGhostFlag) == 0;
        const int collider = colliderA ? fa : fb, body = colliderA ? fb : fa;
        if (body & kGhostFlag) return false;
        return (collider & (kTriggerFlag | kBodyOwnedFlag)) == 0;
    }
};

// Only pairs with a body need contacts; collider pairs are read from the pair cache directly.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getUserIndex() != kBodyProxy && b->getUserIndex() != kBodyProxy) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct Candidates : btBroadphaseRayCallback {
    std::vector<Collider*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        if (Collider* c = AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found.push_back(c);
        return true;
    }
    void Sort() {
        std::sort(found.begin(), found.end(),
                  [](Collider* x, Collider* y) { return x->creationSerial() < y->creationSerial(); });
    }
};

// The Bullet shape of a world shape, and the numbers it was built from.
std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w, float dims[4]) {
    if (w.kind == WorldShape::Kind::Box) {
        dims[0] = 0, dims[1] = w.box.half.x, dims[2] = w.box.half.y, dims[3] = w.box.half.z;
        return std::make_unique<btBoxShape>(Bt(w.box.half));
    }
    const float half = glm::length(w.capsule.b - w.capsule.a) * 0.5f;
    dims[1] = w.capsule.radius, dims[2] = half, dims[3] = 0;
    if (half <= 1e-6f) {
        dims[0] = 1;
        return std::make_unique<btSphereShape>(w.capsule.radius);
    }
    dims[0] = 2;
    return std::make_unique<btCapsuleShape>(w.capsule.radius, half * 2);
}

btTransform ShapePose(const WorldShape& w) {
    if (w.kind == WorldShape::Kind::Box) return btTransform(Bt(w.box.rotation), Bt(w.box.center));
    return btTransform(Bt(w.rotation), Bt(w.Center()));
}

bool SameNumber(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameDims(const float a[4], const float b[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

} // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), bt_(std::make_unique<Bullet>()) {
    // Gravity and drag are applied by us (each body has its own switch); Bullet only moves and collides.
    bt_->world.setGravity(btVector3(0, 0, 0));
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->dispatcher.setNearCallback(NearCallback);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        Unregister(*c);
        c->world_ = nullptr;
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) {
        Forget(*b);
        b->world_ = nullptr;
    }
}

void PhysicsWorld::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::FixedStep) Step(Time::fixedDeltaTime());
}

// ---- colliders ----

void PhysicsWorld::Register(Collider& c) {
    if (c.proxy_) return;
    c.world_ = this;
    c.proxy_ = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *c.proxy_;
    p.object.setUserPointer(static_cast<Component*>(&c));
    p.object.setUserIndex(kColliderProxy);
    p.local = c.LocalShape();
    p.trigger = c.isTrigger && p.local.kind != ColliderShape::Kind::UprightCapsule;
    p.world = MakeWorldShape(p.local, c.gameObject()->transform());
    p.version = c.gameObject()->transform().version();
    p.shape = MakeShape(p.world, p.shapeDims);
    p.object.setCollisionShape(p.shape.get());
    p.object.setWorldTransform(ShapePose(p.world));
    p.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    p.object.setUserIndex2(p.trigger ? kTriggerFlag : 0);
    p.object.setUserIndex3(0);  // Bullet starts it at -1, which the pair filter reads as a claim
    // Static for Bullet: only we move it, so the world never updates its bounds on its own.
    p.object.forceActivationState(ISLAND_SLEEPING);
    bt_->world.addCollisionObject(&p.object);
    auto at = std::upper_bound(colliders_.begin(), colliders_.end(), &c, [](Collider* x, Collider* y) {
        return x->creationSerial() < y->creationSerial();
    });
    colliders_.insert(at, &c);
    ++colliderChanges_;
    if (p.trigger) ++triggerCount_;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.proxy_) return;
    bt_->world.removeCollisionObject(&c.proxy_->object);
    if (c.proxy_->trigger) --triggerCount_;
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), c.serial_,
                               [](Collider* x, uint64_t s) { return x->creationSerial() < s; });
    if (it != colliders_.end() && *it == &c) colliders_.erase(it);
    ++colliderChanges_;
    std::erase_if(overlaps_, [&](const PairKey& k) { return k.first == c.serial_ || k.second == c.serial_; });
    if (delivering_) disabledInStep_.insert(c.serial_);
    c.proxy_.reset();
}

void PhysicsWorld::SetBroadphaseFlags(Collider& c, bool trigger, bool bodyOwned, int claim) {
    ColliderProxy& p = *c.proxy_;
    if (p.trigger != trigger) triggerCount_ += trigger ? 1 : -1;
    p.trigger = trigger;
    p.bodyOwned = bodyOwned;
    p.claim = claim;
    // Pairs are filtered when they form, so the object goes out and back in to be filtered anew.
    bt_->world.removeCollisionObject(&p.object);
    p.object.setUserIndex2((trigger ? kTriggerFlag : 0) | (bodyOwned ? kBodyOwnedFlag : 0));
    p.object.setUserIndex3(claim);
    p.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    bt_->world.addCollisionObject(&p.object);
}

void PhysicsWorld::SyncCollider(Collider& c, bool checkShape) {
    ColliderProxy& p = *c.proxy_;
    const Transform& t = c.gameObject()->transform();
    const bool trigger = c.isTrigger && p.local.kind != ColliderShape::Kind::UprightCapsule;
    if (trigger != p.trigger) SetBroadphaseFlags(c, trigger, p.bodyOwned, p.claim);
    ColliderShape local = checkShape ? c.LocalShape() : p.local;
    if (t.version() == p.version && local == p.local) return;
    p.local = local;
    p.version = t.version();
    p.world = MakeWorldShape(local, t);
    float dims[4];
    std::unique_ptr<btCollisionShape> shape = MakeShape(p.world, dims);
    if (!SameDims(dims, p.shapeDims)) {
        // A new shape invalidates the contact algorithms cached for the old one.
        bt_->world.removeCollisionObject(&p.object);
        p.shape = std::move(shape);
        std::copy(dims, dims + 4, p.shapeDims);
        p.object.setCollisionShape(p.shape.get());
        p.object.setWorldTransform(ShapePose(p.world));
        bt_->world.addCollisionObject(&p.object);
        return;
    }
    p.object.setWorldTransform(ShapePose(p.world));
    bt_->world.updateSingleAabb(&p.object);
}

void PhysicsWorld::SyncTransforms() {
    // Moves are seen at once; changed fields (size, radius...) from the next frame, which spares the
    // many queries of one frame a look at every collider's fields.
    const bool checkShape = Time::frameCount() != shapesCheckedFrame_;
    // Nothing has moved since the last sync: the queries of one frame share it.
    if (!checkShape && Transform::LatestVersion() == syncedTransforms_ && colliderChanges_ == syncedColliders_) return;
    shapesCheckedFrame_ = Time::frameCount();
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i], checkShape);
    syncedTransforms_ = Transform::LatestVersion();
    syncedColliders_ = colliderChanges_;
}

// ---- rigid bodies ----

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.world_ = this;
    auto at = std::upper_bound(bodies_.begin(), bodies_.end(), &b, [](Rigidbody* x, Rigidbody* y) {
        return x->creationSerial() < y->creationSerial();
    });
    bodies_.insert(at, &b);
}

void PhysicsWorld::Forget(Rigidbody& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    DropBody(b);
    b.proxy_.reset();
    b.pendingForce_ = b.pendingAcceleration_ = b.pendingImpulse_ = b.pendingVelocityChange_ = Vec3(0);
    std::erase(bodies_, &b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (!b.registered_) return;
    Forget(b);
    // Its colliders stop being part of it.
    std::vector<Collider*> own;
    b.gameObject()->GetComponentsInChildren<Collider>(own, true);
    for (Collider* c : own)
        if (c->proxy_ && c->proxy_->claim == ClaimId(b.serial_)) SetBroadphaseFlags(*c, c->proxy_->trigger, false, 0);
}

void PhysicsWorld::DropBody(Rigidbody& b) {
    if (b.proxy_ && b.proxy_->body) {
        bt_->world.removeRigidBody(b.proxy_->body.get());
        b.proxy_->body.reset();
        b.proxy_->signature.clear();
    }
}

void PhysicsWorld::BuildBody(Rigidbody& b) {
    if (!b.proxy_) b.proxy_ = std::make_unique<BodyProxy>();
    DropBody(b);
    BodyProxy& p = *b.proxy_;
    Transform& t = b.gameObject()->transform();
    p.compound = std::make_unique<btCompoundShape>(false);
    p.children.clear();
    p.signature.clear();
    p.scale = t.lossyScale();
    const Vec3 scale = glm::abs(p.scale);
    for (Collider* c : b.gameObject()->GetComponents<Collider>()) {
        if (!c->proxy_ || c->proxy_->trigger) continue;
        ColliderShape s = c->LocalShape();
        p.signature.emplace_back(c->serial_, s);
        // The body's frame is the object's position and turn; scale goes into the shapes.
        WorldShape w;
        btTransform pose(btQuaternion::getIdentity(), Bt(s.center * p.scale));
        if (s.kind == ColliderShape::Kind::Box) {
            w.kind = WorldShape::Kind::Box;
            w.box.half = glm::abs(s.size) * scale * 0.5f;
        } else {
            w.kind = WorldShape::Kind::Capsule;
            const bool sphere = s.kind == ColliderShape::Kind::Sphere;
            float r = std::abs(s.radius) * (sphere ? std::max(scale.x, std::max(scale.y, scale.z)) : std::max(scale.x, scale.z));
            float half = sphere ? 0 : std::max(0.0f, std::abs(s.height) * scale.y * 0.5f - r);
            w.capsule = Capsule{Vec3(0, -half, 0), Vec3(0, half, 0), r};
        }
        float dims[4];
        p.children.push_back(MakeShape(w, dims));
        p.compound->addChildShape(pose, p.children.back().get());
    }
    const bool ghost = p.children.empty();
    float mass = b.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warningf("Rigidbody on {}: mass {} is not positive; using 1", b.gameObject()->name, mass);
        mass = 1;
    }
    p.mass = mass;
    p.requestedMass = b.mass;
    p.freezeRotation = b.freezeRotation;
    if (ghost && !p.placeholder) p.placeholder = std::make_unique<btSphereShape>(0.05f);
    btCollisionShape* shape = ghost ? p.placeholder.get() : static_cast<btCollisionShape*>(p.compound.get());
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_restitution = 0;
    info.m_friction = 0.6f;
    p.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *p.body;
    body.setUserPointer(static_cast<Component*>(&b));
    body.setUserIndex(kBodyProxy);
    body.setUserIndex2(ghost ? kGhostFlag : 0);
    body.setUserIndex3(ClaimId(b.serial_));
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    if (b.freezeRotation) body.setAngularFactor(0);
    bt_->world.addRigidBody(&body);
    p.version = t.version();
}

// Claims, builds and places the bodies, and sets the velocities they start this step with. False when
// no body is simulated.
bool PhysicsWorld::PrepareBodies(float dt) {
    bool any = false;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& b = *bodies_[i];
        const bool simulated = !b.isKinematic;
        const int claim = ClaimId(b.serial_);
        // Every collider under the body that has no body of its own is part of it: such colliders never
        // raise entries among themselves, and while the body is simulated it stands for them.
        std::vector<Collider*> own;
        b.gameObject()->GetComponentsInChildren<Collider>(own, false);
        for (Collider* c : own) {
            if (!c->proxy_ || c->attachedRigidbody() != &b) continue;
            if (c->proxy_->claim != claim || c->proxy_->bodyOwned != simulated)
                SetBroadphaseFlags(*c, c->proxy_->trigger, simulated, claim);
        }
        if (!simulated) {
            DropBody(b);
            continue;
        }
        Transform& t = b.gameObject()->transform();
        bool rebuild = !b.proxy_ || !b.proxy_->body || !SameNumber(b.proxy_->requestedMass, b.mass) ||
                       b.proxy_->freezeRotation != b.freezeRotation || b.proxy_->scale != t.lossyScale();
        if (!rebuild) {
            size_t n = 0;
            for (Collider* c : b.gameObject()->GetComponents<Collider>()) {
                if (!c->proxy_ || c->proxy_->trigger) continue;
                auto& sig = b.proxy_->signature;
                if (n >= sig.size() || sig[n].first != c->serial_ || !(sig[n].second == c->LocalShape())) {
                    rebuild = true;
                    break;
                }
                ++n;
            }
            rebuild = rebuild || n != b.proxy_->signature.size();
        }
        if (rebuild) BuildBody(b);
        BodyProxy& p = *b.proxy_;
        btRigidBody& body = *p.body;
        if (t.version() != p.version) {
            // Moved by code or a tween: the body is placed there.
            body.setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            p.version = t.version();
        }
        const float mass = p.mass;
        Vec3 v = Finite(b.velocity) ? b.velocity : Vec3(0);
        v += (b.pendingForce_ / mass + b.pendingAcceleration_) * dt + b.pendingImpulse_ / mass + b.pendingVelocityChange_;
        b.pendingForce_ = b.pendingAcceleration_ = b.pendingImpulse_ = b.pendingVelocityChange_ = Vec3(0);
        if (b.useGravity) v += Physics::gravity() * dt;
        if (b.drag > 0) v *= std::max(0.0f, 1.0f - b.drag * dt);
        body.setLinearVelocity(Bt(v));
        body.setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : Bt(b.angularVelocity));
        any = true;
    }
    return any;
}

void PhysicsWorld::WriteBodies() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& b = *bodies_[i];
        if (!b.proxy_ || !b.proxy_->body) continue;
        btRigidBody& body = *b.proxy_->body;
        b.velocity = Gm(body.getLinearVelocity());
        b.angularVelocity = Gm(body.getAngularVelocity());
        Transform& t = b.gameObject()->transform();
        const btTransform& pose = body.getWorldTransform();
        if (b.freezeRotation) t.SetPosition(Gm(pose.getOrigin()));
        else t.SetPositionAndRotation(Gm(pose.getOrigin()), Gm(pose.getRotation()));
        b.proxy_->version = t.version();
    }
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i], true);
    if (PrepareBodies(dt)) {
        bt_->world.stepSimulation(dt, 0, dt);
        WriteBodies();
        SyncTransforms();
    }
    DetectTriggerEntries();
}

void PhysicsWorld::DetectTriggerEntries() {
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
        if (!geom::Overlaps(a->proxy_->world, b->proxy_->world)) continue;
        if (b->serial_ < a->serial_) std::swap(a, b);
        now.push_back({{a->serial_, b->serial_}, a, b});
    }
    std::sort(now.begin(), now.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entries;
    std::unordered_set<PairKey, PairHash> next;
    for (const Contact& c : now) {
        next.insert(c.key);
        if (!overlaps_.count(c.key)) entries.emplace_back(Ref<Collider>(c.a), Ref<Collider>(c.b));
    }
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

// ---- queries ----

template <class F>
void PhysicsWorld::ForEachCandidate(const Vec3& lo, const Vec3& hi, F&& f) {
    Candidates found;
    bt_->broadphase.aabbTest(Bt(lo), Bt(hi), found);
    found.Sort();
    for (Collider* c : found.found)
        if (c->proxy_) f(*c);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                                   bool includeTriggers) {
    std::vector<Collider*> out;
    if (!Finite(centre) || !(radius >= 0) || !std::isfinite(radius)) return out;
    SyncTransforms();
    ForEachCandidate(centre - Vec3(radius), centre + Vec3(radius), [&](Collider& c) {
        if (!mask.Contains(c.gameObject()->layer) || (c.proxy_->trigger && !includeTriggers)) return;
        if (geom::OverlapsSphere(c.proxy_->world, centre, radius)) out.push_back(&c);
    });
    return out;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           bool includeTriggers, RaycastHit* hit) {
    const float len = glm::length(direction);
    if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0)) return false;
    SyncTransforms();
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kMaxRayLength);
    Candidates found;
    for (int k = 0; k < 3; ++k) {
        found.m_rayDirectionInverse[k] = dir[k] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[k];
        found.m_signs[k] = found.m_rayDirectionInverse[k] < 0;
    }
    found.m_lambda_max = reach;
    bt_->broadphase.rayTest(Bt(origin), Bt(origin + dir * reach), found);
    found.Sort();
    Collider* best = nullptr;
    float bestDistance = reach;
    Vec3 bestNormal(0);
    for (Collider* c : found.found) {
        if (!c->proxy_ || !mask.Contains(c->gameObject()->layer) || (c->proxy_->trigger && !includeTriggers)) continue;
        float d;
        Vec3 n;
        if (geom::Raycast(c->proxy_->world, origin, dir, bestDistance, d, n) && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    if (hit) {
        hit->point = origin + dir * bestDistance;
        hit->normal = bestNormal;
        hit->distance = bestDistance;
        hit->collider = best;
    }
    return true;
}

// ---- the character mover ----

// Pushes the capsule out of every solid collider it overlaps; a few rounds settle corners.
bool PhysicsWorld::Resolve(CharacterController& cc, Capsule& capsule, Vec3& position, CollisionFlags& flags) {
    const float groundY = std::cos(cc.slopeLimit * math::Deg2Rad);
    const GameObject* self = cc.gameObject();
    bool touched = false;
    for (int round = 0; round < 4; ++round) {
        bool pushed = false;
        Vec3 lo = glm::min(capsule.a, capsule.b) - Vec3(capsule.radius + kSkin);
        Vec3 hi = glm::max(capsule.a, capsule.b) + Vec3(capsule.radius + kSkin);
        ForEachCandidate(lo, hi, [&](Collider& other) {
            if (other.gameObject() == self || other.proxy_->trigger) return;
            Capsule probe{capsule.a, capsule.b, capsule.radius + kSkin};
            Vec3 n;
            float depth;
            if (!geom::Penetration(probe, other.proxy_->world, n, depth)) return;
            touched = true;
            if (n.y >= groundY) flags = flags | CollisionFlags::Below;
            else if (n.y <= -groundY) flags = flags | CollisionFlags::Above;
            else flags = flags | CollisionFlags::Sides;
            if (depth <= kSkin) return;
            Vec3 push = n * (depth - kSkin);
            position += push;
            capsule.a += push;
            capsule.b += push;
            pushed = true;
        });
        if (!pushed) break;
    }
    return touched;
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion) {
    CollisionFlags flags = CollisionFlags::None;
    if (!cc.proxy_ || !Finite(motion)) return flags;
    SyncTransforms();
    Transform& t = cc.gameObject()->transform();
    Vec3 position = t.position();
    const Capsule start = cc.proxy_->world.capsule;
    const Vec3 offsetA = start.a - position, offsetB = start.b - position;
    // Small steps (half the radius at most), so that no wall is thinner than one step can skip.
    const float maxStep = std::max(start.radius * 0.5f, 0.01f);
    const int steps = std::clamp(static_cast<int>(std::ceil(glm::length(motion) / maxStep)), 1, kMaxMoveSteps);
    const Vec3 step = motion / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        position += step;
        Capsule capsule{position + offsetA, position + offsetB, start.radius};
        Resolve(cc, capsule, position, flags);
    }
    t.SetPosition(position);
    SyncCollider(cc, false);
    return flags;
}

} // namespace gm
