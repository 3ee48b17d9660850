// FindObjectOfType / FindObjectsOfType answer from the scene's index of components by type: they must
// give what a scan of every object would, in the same order, whatever was created, moved, switched off
// or destroyed in between.
#include <random>

#include "tests/engine/core/SceneFixture.h"

namespace gm::test {
namespace {

struct Marked {
    virtual ~Marked() = default;
};
class Base : public Component {};
class DerivedA : public Base, public Marked {};
class DerivedB : public Base {};
class Other : public Component, public Marked {};

// What the look-ups promise, by visiting every object in creation order.
template <class T> std::vector<T*> Scan(const Scene& scene, bool includeInactive) {
    std::vector<T*> out;
    for (const auto& o : scene.Objects()) {
        if (!o || o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T> void ExpectSameAsScan(const Scene& scene, int step) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> want = Scan<T>(scene, inactive);
        EXPECT_EQ(scene.FindObjectsOfType<T>(inactive), want) << "step " << step << ", " << typeid(T).name();
        EXPECT_EQ(scene.FindObjectOfType<T>(inactive), want.empty() ? nullptr : want.front())
            << "step " << step << ", " << typeid(T).name();
    }
}

using TypedLookupTest = SceneTest;

TEST_F(TypedLookupTest, MatchesAScanOfEveryObjectThroughRandomChanges) {
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::vector<Ref<GameObject>> objects;
    auto live = [&] {
        std::vector<GameObject*> out;
        for (auto& r : objects)
            if (GameObject* o = r.Get()) out.push_back(o);
        return out;
    };
    for (int step = 0; step < 600; ++step) {
        std::vector<GameObject*> alive = live();
        const size_t op = alive.empty() ? 0 : pick(9);
        GameObject* some = alive.empty() ? nullptr : alive[pick(alive.size())];
        switch (op) {
        case 0:
        case 1: {  // a new object, sometimes under another
            Transform* parent = some && pick(3) == 0 ? &some->transform() : nullptr;
            objects.emplace_back(scene.CreateObject("O" + std::to_string(step), parent));
            break;
        }
        case 2:  // components added to any object, old ones too, so lists are not only appended to
        case 3:
            switch (pick(4)) {
            case 0: some->AddComponent<DerivedA>(); break;
            case 1: some->AddComponent<DerivedB>(); break;
            case 2: some->AddComponent<Other>(); break;
            default: some->AddComponent<Base>(); break;
            }
            break;
        case 4:
            if (!some->components().empty())
                scene.DestroyImmediate(some->components()[pick(some->components().size())].get());
            break;
        case 5: scene.DestroyImmediate(some); break;
        case 6: scene.Destroy(some); break;  // goes at the end of the next frame
        case 7: some->SetActive(!some->activeSelf()); break;
        default: Tick(); break;
        }
        // Now and then the type lists all empty out, so that types are met again after a look-up knew
        // them (and before one did).
        if (step % 150 == 149) {
            for (auto& r : objects)
                if (GameObject* o = r.Get()) scene.DestroyImmediate(o);  // a parent takes its children along
            objects.clear();
        }
        ExpectSameAsScan<Base>(scene, step);
        ExpectSameAsScan<DerivedA>(scene, step);
        ExpectSameAsScan<Marked>(scene, step);
        ExpectSameAsScan<Component>(scene, step);
        if (HasFailure()) return;
    }
}

TEST_F(TypedLookupTest, AnObjectsEarlierComponentComesFirstAcrossTypes) {
    GameObject* first = scene.CreateObject("First");
    GameObject* second = scene.CreateObject("Second");
    DerivedB* late = second->AddComponent<DerivedB>();
    DerivedA* early = second->AddComponent<DerivedA>();
    DerivedB* onFirst = first->AddComponent<DerivedB>();
    Base* plain = second->AddComponent<Base>();
    EXPECT_EQ(scene.FindObjectOfType<Base>(), onFirst);
    EXPECT_EQ(scene.FindObjectsOfType<Base>(), (std::vector<Base*>{onFirst, late, early, plain}));
    scene.DestroyImmediate(onFirst);
    EXPECT_EQ(scene.FindObjectOfType<Base>(), late);
    scene.DestroyImmediate(late);
    EXPECT_EQ(scene.FindObjectOfType<Base>(), early);
    EXPECT_EQ(scene.FindObjectOfType<Marked>(), static_cast<Marked*>(early));
}

} // namespace
} // namespace gm::test
