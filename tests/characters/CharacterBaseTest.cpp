// Health and its death event, the target search with its line of sight, and the death presentation.
#include <string>
#include <vector>

#include "characters/BaseCharacter.h"
#include "combat/BulletController.h"
#include "combat/CombatFixture.h"
#include "engine/physics/CapsuleCollider.h"

using namespace gunman;

namespace {

using gm::Vec3;

// The smallest character: records its death handler.
class Dummy : public BaseCharacter {
public:
    // Not owned: it points at the fixture's list. While it is null, deaths go unrecorded.
    std::vector<std::string>* trace = nullptr;
    void CharacterIdle() override {}
    void CharacterMove() override {}
    void CharacterAttack() override {}
    void CharacterDestroy() override {
        if (trace) trace->push_back("self");
    }
    void SetHealth(float v) { maxValue = currentValue = v; }
};

// Does nothing itself; it is the owner a death listener is tied to, so destroying its object shows
// whether the listener goes too.
class Listener : public gm::Component {};

class CharacterBaseTest : public combattest::CombatTest {
protected:
    // The capsule is 1.8 high around y 0.9, so it stands on the ground at the given point. It is
    // added before Dummy, so it already exists when the character's creation step runs.
    Dummy* MakeDummy(Vec3 at, float health) {
        gm::GameObject* o = scene.CreateObject("Dummy");
        o->transform().SetPosition(at);
        o->layer = gm::Layers::NameToLayer("Player");
        auto* capsule = o->AddComponent<gm::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->height = 1.8f;
        capsule->radius = 0.4f;
        Dummy* d = o->AddComponent<Dummy>();
        d->trace = &trace;
        d->SetHealth(health);
        return d;
    }
    // The layer is the one the tests put in targetMask, and the collider gives the search
    // something to find.
    gm::GameObject* Target(Vec3 at) {
        gm::GameObject* o = scene.CreateObject("Target");
        o->layer = gm::Layers::NameToLayer("Enemy");
        o->transform().SetPosition(at);
        auto* capsule = o->AddComponent<gm::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        return o;
    }
    // Shared by the character and its listeners, so a single list shows the order in which they
    // ran.
    std::vector<std::string> trace;
};

TEST_F(CharacterBaseTest, DeathListenersRunInJoiningOrderOnceAndNeverOnADestroyedObject) {
    Dummy* d = MakeDummy({0, 0, 0}, 10);
    std::vector<Listener*> listeners;
    for (int i = 0; i < 3; ++i) {
        Listener* l = scene.CreateObject("L" + std::to_string(i))->AddComponent<Listener>();
        d->deadEvent.Add(l, [this, i] { trace.push_back("L" + std::to_string(i)); });
        listeners.push_back(l);
    }
    scene.Destroy(listeners[1]->gameObject());
    // Lets the destruction finish before the death event is raised.
    Frames(1);

    d->TakeDamage(4);
    EXPECT_TRUE(trace.empty()) << "alive at 6";
    EXPECT_FLOAT_EQ(d->GetCurrentValue(), 6);
    d->TakeHit(6, nullptr);  // exactly what is left
    // The character's own handler comes before the listeners, and L1 is absent because its object
    // was destroyed.
    EXPECT_EQ(trace, (std::vector<std::string>{"self", "L0", "L2"}));
    EXPECT_FLOAT_EQ(d->GetCurrentValue(), 0);
}

TEST_F(CharacterBaseTest, HealthBelowZeroIsStoredAsZeroAndNegativeDamageHeals) {
    Dummy* d = MakeDummy({0, 0, 0}, 5);
    // 5 - (-3) = 8, which is above the maxValue of 5.
    d->TakeDamage(-3);
    EXPECT_FLOAT_EQ(d->GetCurrentValue(), 8) << "nothing clamps to maxValue";
    d->TakeDamage(20);
    // 8 - 20 = -12 is stored as 0, and the handler has run once.
    EXPECT_FLOAT_EQ(d->GetCurrentValue(), 0);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(CharacterBaseTest, TheCreationStepDropsEarlierListeners) {
    gm::GameObject* o = scene.CreateObject("Late");
    // Inactive, so adding the component doesn't run its creation step yet and the listener can
    // join ahead of it.
    o->SetActive(false);
    Dummy* d = o->AddComponent<Dummy>();
    d->trace = &trace;
    d->deadEvent.Add(nullptr, [this] { trace.push_back("early"); });
    o->SetActive(true);  // creation step now
    d->SetHealth(1);
    d->TakeDamage(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"self"}));
}

TEST_F(CharacterBaseTest, SightCoversEveryDirectionWithinRangeAndStopsAtWalls) {
    // Taller than the eye line: a wall exactly 1.5 high only grazes the sight ray.
    Wall({0, 1, 3}, {4, 2, 0.4f});
    Dummy* d = MakeDummy({0, 0, 0}, 10);
    // The wall's top at 2 is above the eye line of 1.5, so it hides the target at z 5 although 5
    // is within range. The one at z -7 has a clear line but lies beyond 6.
    d->fovDistance = 6;
    d->targetMask = gm::LayerMask::GetMask({"Enemy"});
    d->obstacleMask = gm::LayerMask::GetMask({"Block"});
    gm::GameObject* behind = Target({0, 0, -4});
    gm::GameObject* left = Target({-4, 0, 0});
    gm::GameObject* right = Target({4, 0, 1});
    Target({0, 0, 5});   // behind the wall
    Target({0, 0, -7});  // out of range in the open
    Frames(1);

    d->FindVisibleTargets();
    std::vector<gm::GameObject*> seen;
    for (auto& t : d->VisibleTargets()) seen.push_back(t.Get());
    // Comparing vectors checks the order as well as the members, so a change in the order of
    // results fails here too.
    EXPECT_EQ(seen, (std::vector<gm::GameObject*>{behind, left, right})) << "in the query's order";

    // A low wall under the eye line does not block sight: the ray leaves from 1.5 units up.
    Wall({-2, 0.4f, 0}, {0.3f, 0.8f, 2});
    Frames(1);
    d->FindVisibleTargets();
    // This wall stands between the character and the left target, but its top is at 0.8, under the
    // ray, so all three remain visible.
    EXPECT_EQ(d->VisibleTargets().size(), 3u);
}

TEST_F(CharacterBaseTest, TheSearchTimerRefreshesTheListOnItsPeriod) {
    Dummy* d = MakeDummy({0, 0, 0}, 10);
    d->fovDistance = 6;
    d->targetMask = gm::LayerMask::GetMask({"Enemy"});
    // At 60 frames a second the first 3 frames make 0.05 s, before the first search; 5 more make
    // about 0.13 s, after it.
    d->StartCoroutine(d->FindTargetsWithDelay(0.1f));
    Target({2, 0, 0});
    Frames(3);
    EXPECT_TRUE(d->VisibleTargets().empty()) << "no search before the first 0.1 s";
    Frames(5);
    EXPECT_EQ(d->VisibleTargets().size(), 1u);
}

TEST_F(CharacterBaseTest, DieDisablesTheColliderSoBulletsPassThroughAndLeavesADecal) {
    Dummy* d = MakeDummy({1, 0, 2}, 10);
    gm::GameObject* bullet = Spawn("Bullet/Bullet", {1, 1, -1});
    // The bullet's tagCheck and the body's tag are made to match, so a missing hit can't be put
    // down to the tags.
    bullet->GetComponent<BulletController>()->tagCheck = "Player";
    d->gameObject()->tag = "Player";
    // Called directly, without damage, so the effects checked below come from Die alone.
    d->Die(0);
    EXPECT_EQ(d->state, State::Die);
    EXPECT_FALSE(d->GetCollider()->enabled());
    ASSERT_EQ(ObjectPooling::dic_PoolingObject()["DecalBlood"].size(), 1u);
    gm::Component* decal = ObjectPooling::dic_PoolingObject()["DecalBlood"][0].Get();
    EXPECT_EQ(decal->transform().position(), Vec3(1, 0, 2));

    // At speed 10 for 0.6 s the bullet covers about 6 units from z -1, well past the body at z 2.
    // It flies at the body's x and at height 1, so an enabled collider would be in its way.
    bullet->GetComponent<BulletController>()->speed = 10;
    Seconds(0.6f);
    EXPECT_TRUE(bullet->activeSelf()) << "flew through the dead body";
    EXPECT_GT(bullet->transform().position().z, 3);
}

} // namespace
