// Loading builds every object of a tree first, then runs the creation steps in file order; a tree
// instantiated from inside a creation step is built and run at once.
#include "tests/engine/core/SceneFixture.h"

namespace gm::test {
namespace {

using CreationOrderTest = SceneTest;

TEST_F(CreationOrderTest, AllObjectsExistBeforeTheFirstCreationStepAndNestedTreesRunAtOnce) {
    // Root { A, B { B1 }, Hidden (inactive) }, as the loader builds it.
    GameObject* root = scene.CreateDormant("Root", nullptr, true);
    GameObject* a = scene.CreateDormant("A", &root->transform(), true);
    GameObject* b = scene.CreateDormant("B", &root->transform(), true);
    GameObject* b1 = scene.CreateDormant("B1", &b->transform(), true);
    GameObject* hidden = scene.CreateDormant("Hidden", &root->transform(), false);
    Recorder* ra = a->AddComponent<Recorder>(trace, "A");
    b->AddComponent<Recorder>(trace, "B");
    b1->AddComponent<Recorder>(trace, "B1");
    hidden->AddComponent<Recorder>(trace, "Hidden");
    EXPECT_EQ(Take(), Trace{}) << "nothing runs while the loader fills the tree";

    bool laterObjectReady = false;
    ra->onAwake = [&] {
        // Later objects of the file exist but have not run their own steps yet.
        GameObject* found = scene.Find("/Root/B/B1");
        laterObjectReady = found == b1 && !found->GetComponent<Recorder>()->awoken();
        // The map, instantiated by a creation step.
        GameObject* map = scene.CreateDormant("Map", nullptr, true);
        GameObject* enemy = scene.CreateDormant("Enemy", &map->transform(), true);
        map->AddComponent<Recorder>(trace, "Map");
        enemy->AddComponent<Recorder>(trace, "Enemy");
        scene.FinishCreation(*map);
    };
    scene.FinishCreation(*root);

    EXPECT_TRUE(laterObjectReady);
    EXPECT_EQ(Take(), (Trace{"A.Awake", "Map.Awake", "Map.OnEnable", "Enemy.Awake", "Enemy.OnEnable", "A.OnEnable",
                             "B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable"}));
    Tick();
    // First-activation steps keep the order in which the creation steps began.
    Trace t = Take();
    EXPECT_EQ(Trace(t.begin(), t.begin() + 5), (Trace{"A.Start", "Map.Start", "Enemy.Start", "B.Start", "B1.Start"}));

    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(CreationOrderTest, ACreationStepThatSwitchesALaterObjectOffDefersItsAwake) {
    GameObject* root = scene.CreateDormant("Root", nullptr, true);
    GameObject* a = scene.CreateDormant("A", &root->transform(), true);
    GameObject* panel = scene.CreateDormant("Panel", &root->transform(), true);
    a->AddComponent<Recorder>(trace, "A")->onAwake = [&] { panel->SetActive(false); };
    panel->AddComponent<Recorder>(trace, "Panel");
    scene.FinishCreation(*root);
    EXPECT_EQ(Take(), (Trace{"A.Awake", "A.OnEnable"}));
    panel->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"Panel.Awake", "Panel.OnEnable"}));
}

} // namespace
} // namespace gm::test
