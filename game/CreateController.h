#pragma once
// The factory of short-lived objects (bullets, darts, shells, blood, money, the health effect): each
// operation takes an object from the pool, places it and hands it back. The kind of object is the
// caller's: CreateBlood<Explosion>(...) returns the Explosion of the pooled blood burst.
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "game/ObjectPooling.h"
#include "base/Singleton.h"

namespace gunman {

class MoneyCase;

class CreateController : public Singleton<CreateController> {
public:
    // Bullets and shells come from each gun's own template; these two are kept for the scene.
    gm::PrefabRef templateBulletPlayer;
    gm::PrefabRef templateBulletAddForce;
    gm::PrefabRef templateVali;
    gm::PrefabRef templateBlood;
    gm::PrefabRef templateDecalBlood;
    gm::PrefabRef templateMoney;
    gm::PrefabRef templateHealth;

    static constexpr float kCaseRaise = 0.15f;
    static constexpr float kCaseYaw = 180;
    static constexpr float kFxHealthRaise = 0.25f;
    // Darts spread by a whole number of degrees in [min, max).
    static constexpr int kDartsSpreadMin = -5;
    static constexpr int kDartsSpreadMax = 5;

    void Describe(gm::Fields& f) override;

    // The rotation about the vertical axis alone.
    static gm::Quat YawOnly(const gm::Quat& q) { return gm::math::Euler(0, gm::math::EulerAngles(q).y, 0); }

    // A blood burst at the node's place and rotation.
    template <class T = gm::Component>
    T* CreateBlood(const gm::Transform& transExplosion) {
        return Place<T>(templateBlood, transExplosion.position(), transExplosion.rotation());
    }

    // A decal on the floor under the point; its yaw is minus the point's height in degrees.
    template <class T = gm::Component>
    T* CreateDecalBlood(const gm::Vec3& transExplosion) {
        return Place<T>(templateDecalBlood, gm::Vec3(transExplosion.x, 0, transExplosion.z),
                        gm::math::Euler(0, -transExplosion.y, 0));
    }

    // A money case just above the point, facing back down the screen; T carries openCase and
    // diamonds (callers of the default include characters/MoneyCase.h). A boss's reward:
    // CreateVali(position, true, its diamonds).
    template <class T = MoneyCase>
    T* CreateVali(const gm::Vec3& transVali, bool isOpen, int diamonds = 0) {
        T* vali = ObjectPooling::CreatePooling<T>(templateVali);
        if (!vali) return nullptr;
        vali->transform().SetPositionAndRotation(transVali + gm::Vec3(0, kCaseRaise, 0), gm::math::Euler(0, kCaseYaw, 0));
        vali->openCase = isOpen;
        vali->diamonds = diamonds;
        vali->gameObject()->SetActive(true);
        return vali;
    }
    template <class T = MoneyCase>
    T* CreateVali(const gm::Transform& transVali, bool isOpen, int diamonds = 0) {
        return CreateVali<T>(transVali.position(), isOpen, diamonds);
    }

    // A bullet at the muzzle, flying level: along the muzzle, or towards the target when there is one.
    template <class T = gm::Component>
    T* CreateBullet(const gm::PrefabRef& _template, const gm::Transform& rot, const gm::Transform* target) {
        gm::Quat aim = target ? gm::math::LookRotation(target->position() - rot.position()) : rot.rotation();
        return Place<T>(_template, rot.position(), YawOnly(aim));
    }

    template <class T = gm::Component>
    T* CreateBulletAddForce(const gm::PrefabRef& _template, const gm::Transform& rot) {
        return Place<T>(_template, rot.position(), YawOnly(rot.rotation()));
    }

    // A dart at trans, along rot's yaw give or take a few degrees.
    template <class T = gm::Component>
    T* CreateBulletDarts(const gm::PrefabRef& _template, const gm::Transform& trans, const gm::Transform& rot) {
        T* dart = ObjectPooling::CreatePooling<T>(_template);
        if (!dart) return nullptr;
        const float yaw = rot.eulerAngles().y + static_cast<float>(gm::Random::Range(kDartsSpreadMin, kDartsSpreadMax));
        dart->transform().SetPositionAndRotation(trans.position(), gm::math::Euler(0, yaw, 0));
        return dart;
    }

    template <class T = gm::Component>
    T* CreateMoney(const gm::Vec3& transMoney) {
        return Place<T>(templateMoney, transMoney, gm::Quat(1, 0, 0, 0));
    }

    // The effect rides along with the node, just above its feet.
    template <class T = gm::Component>
    T* CreateFxHealth(gm::Transform& transFXHealth) {
        T* fx = ObjectPooling::CreatePooling<T>(templateHealth);
        if (!fx) return nullptr;
        fx->transform().SetParent(&transFXHealth, true);
        fx->transform().SetPositionAndRotation(transFXHealth.position() + gm::Vec3(0, kFxHealthRaise, 0),
                                               gm::Quat(1, 0, 0, 0));
        fx->gameObject()->SetActive(true);
        return fx;
    }

private:
    template <class T>
    static T* Place(const gm::PrefabRef& prefab, const gm::Vec3& position, const gm::Quat& rotation) {
        T* made = ObjectPooling::CreatePooling<T>(prefab);
        if (!made) return nullptr;
        made->transform().SetPositionAndRotation(position, rotation);
        made->gameObject()->SetActive(true);
        return made;
    }
};

} // namespace gunman
