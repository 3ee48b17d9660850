// The physics world: rigid bodies, built from their solid colliders, placed before a step and written back after.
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

// Registering twice changes nothing. The insertion keeps bodies_ sorted by serial, so bodies are
// handled in creation order whatever order they were enabled in.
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
    // The Bullet world holds a plain pointer to the body, so it has to be removed there before the
    // proxy that owns it is freed.
    DropBody(b);
    b.proxy_.reset();
    // Pushes not yet applied are dropped, so they don't act if the body is registered again later.
    b.pendingForce_ = b.pendingAcceleration_ = b.pendingImpulse_ = b.pendingVelocityChange_ = Vec3(0);
    std::erase(bodies_, &b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (!b.registered_) return;
    Forget(b);
    // Its colliders stop being part of it.
    std::vector<Collider*> own;
    // The claim test below releases only colliders held by this body; those claimed by another
    // keep their state.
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

// Makes a fresh Bullet body from the object's solid colliders and records what it was built from,
// which PrepareBodies compares later to decide on a rebuild. Velocities are not set here;
// PrepareBodies does that right after.
void PhysicsWorld::BuildBody(Rigidbody& b) {
    if (!b.proxy_) b.proxy_ = std::make_unique<BodyProxy>();
    // The old body points at the compound replaced below, so it has to go first.
    DropBody(b);
    BodyProxy& p = *b.proxy_;
    Transform& t = b.gameObject()->transform();
    p.compound = std::make_unique<btCompoundShape>(false);
    p.children.clear();
    p.signature.clear();
    p.scale = t.lossyScale();
    const Vec3 scale = glm::abs(p.scale);
    for (Collider* c : b.gameObject()->GetComponents<Collider>()) {
        // Triggers add no solid shape. PrepareBodies skips the same ones, which keeps its count in
        // line with the signature.
        if (!c->proxy_ || c->proxy_->trigger) continue;
        ColliderShape s = c->LocalShape();
        p.signature.emplace_back(c->serial_, s);
        // The body's frame is the object's position and turn; scale goes into the shapes.
        WorldShape w;
        // The offset uses the signed scale while sizes use its absolute value, so a mirrored
        // object mirrors where its shapes sit: centre x 1 under scale -2 lands at -2.
        btTransform pose(btQuaternion::getIdentity(), Bt(s.center * p.scale));
        if (s.kind == ColliderShape::Kind::Box) {
            w.kind = WorldShape::Kind::Box;
            w.box.half = glm::abs(s.size) * scale * 0.5f;
        } else {
            w.kind = WorldShape::Kind::Capsule;
            const bool sphere = s.kind == ColliderShape::Kind::Sphere;
            float r = std::abs(s.radius) * (sphere ? std::max(scale.x, std::max(scale.y, scale.z)) : std::max(scale.x, scale.z));
            // The total height is scaled before the caps come off: height 3, radius 0.5 and scale
            // (1, 2, 1) give 3 - 0.5 = 2.5.
            float half = sphere ? 0 : std::max(0.0f, std::abs(s.height) * scale.y * 0.5f - r);
            w.capsule = Capsule{Vec3(0, -half, 0), Vec3(0, half, 0), r};
        }
        float dims[4];
        p.children.push_back(MakeShape(w, dims));
        p.compound->addChildShape(pose, p.children.back().get());
    }
    // A body without solid colliders still needs a shape for its inertia and for Bullet to move
    // it, so it gets a small sphere and the ghost flag.
    const bool ghost = p.children.empty();
    float mass = b.mass;
    // Written as a negated test so that NaN, which fails every comparison, is caught along with
    // zero and negative values.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warningf("Rigidbody on {}: mass {} is not positive; using 1", b.gameObject()->name, mass);
        mass = 1;
    }
    p.mass = mass;
    // Keeps the value as asked for, not the corrected one. Comparing a mass of -5 with the
    // substitute 1 would rebuild the body and repeat the warning on each step.
    p.requestedMass = b.mass;
    p.freezeRotation = b.freezeRotation;
    if (ghost && !p.placeholder) p.placeholder = std::make_unique<btSphereShape>(0.05f);
    btCollisionShape* shape = ghost ? p.placeholder.get() : static_cast<btCollisionShape*>(p.compound.get());
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    // No motion state is given, so poses are set on the body directly and WriteBodies reads them
    // back the same way.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_restitution = 0;
    info.m_friction = 0.6f;
    p.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *p.body;
    SetProxyOwner(body, b, kBodyProxy);
    SetProxyFlags(body, ghost ? kGhostFlag : 0, ClaimId(b.serial_));
    // A sleeping body would not be moved, and velocities are set from outside on each step.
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
            // A kinematic body has no Bullet body but keeps its claim on its colliders; turning it
            // back to simulated leads to a rebuild.
            DropBody(b);
            continue;
        }
        Transform& t = b.gameObject()->transform();
        // Any of these differences makes the built body out of date. The collider comparison below
        // runs only when they all match, and relies on the proxy existing.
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
            // The loop catches changed or added colliders; this catches ones missing from the end.
            // Three recorded and two still matching leave n at 2, so the body is rebuilt.
            rebuild = rebuild || n != b.proxy_->signature.size();
        }
        if (rebuild) BuildBody(b);
        BodyProxy& p = *b.proxy_;
        btRigidBody& body = *p.body;
        // WriteBodies stores the version after its own write, so a different number means
        // something else has changed the transform since.
        if (t.version() != p.version) {
            // Moved by code or a tween: the body is placed there.
            body.setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.position())));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            p.version = t.version();
        }
        const float mass = p.mass;
        Vec3 v = Finite(b.velocity) ? b.velocity : Vec3(0);
        // Forces and accelerations act over the step, impulses and velocity changes at once. With
        // mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
        v += (b.pendingForce_ / mass + b.pendingAcceleration_) * dt + b.pendingImpulse_ / mass + b.pendingVelocityChange_;
        // Cleared once used, so each push counts for a single step.
        b.pendingForce_ = b.pendingAcceleration_ = b.pendingImpulse_ = b.pendingVelocityChange_ = Vec3(0);
        if (b.useGravity) v += Physics::gravity() * dt;
        // Drag also damps the gravity just added. The floor at 0 stops strong drag from reversing
        // the motion: drag 60 at dt 0.02 would give a factor of -0.2.
        if (b.drag > 0) v *= std::max(0.0f, 1.0f - b.drag * dt);
        body.setLinearVelocity(Bt(v));
        body.setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : Bt(b.angularVelocity));
        any = true;
    }
    return any;
}

// Copies the results of the step into the components and transforms. Velocities go back as well,
// since PrepareBodies starts the next step from them.
void PhysicsWorld::WriteBodies() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& b = *bodies_[i];
        if (!b.proxy_ || !b.proxy_->body) continue;
        btRigidBody& body = *b.proxy_->body;
        b.velocity = Gm(body.getLinearVelocity());
        b.angularVelocity = Gm(body.getAngularVelocity());
        Transform& t = b.gameObject()->transform();
        const btTransform& pose = body.getWorldTransform();
        // With rotation frozen the transform keeps its own turn, and only the position comes from
        // Bullet.
        if (b.freezeRotation) t.SetPosition(Gm(pose.getOrigin()));
        else t.SetPositionAndRotation(Gm(pose.getOrigin()), Gm(pose.getRotation()));
        // Has to follow the write above, which changes the version; otherwise PrepareBodies would
        // take this update for an outside move.
        b.proxy_->version = t.version();
    }
}

} // namespace gm
