// The pool hands out free objects by template name, prunes destroyed entries as it walks, and never
// hands out an object of the wrong kind. Singletons find the first active instance.
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ObjectPooling.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

using namespace gunman;

namespace {

// Two empty kinds of component, registered so that the templates' JSON can name them. They differ
// in type alone, which is what the pool has to tell apart.
class PoolProbe : public gm::Component {};
class OtherProbe : public gm::Component {};
GM_REGISTER_COMPONENT(PoolProbe)
GM_REGISTER_COMPONENT(OtherProbe)

class ObjectPoolingTest : public gm::test::EngineTest {
protected:
    // Both templates are named "Blood" though their paths differ, so they share one list in the
    // pool. The dictionary is static and outlives a test, hence the clearing here and in TearDown.
    // The files must be written before they are loaded.
    void SetUp() override {
        Write("layers.json", R"({"layers": ["Default"]})");
        Write("resources/Fx/Blood.json", R"({"name": "Blood", "position": [1, 0, 0], "components": [{"type": "PoolProbe"}]})");
        Write("resources/Fx/OtherBlood.json", R"({"name": "Blood", "components": [{"type": "OtherProbe"}]})");
        ObjectPooling::dic_PoolingObject().clear();
        scene = std::make_unique<gm::Scene>("test");
        gm::Scene::SetActive(scene.get());
        blood = gm::PrefabRef(gm::Resources::Load("Fx/Blood"));
        other = gm::PrefabRef(gm::Resources::Load("Fx/OtherBlood"));
    }
    void TearDown() override {
        scene.reset();
        ObjectPooling::dic_PoolingObject().clear();
    }
    void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
    // Declared first and so destroyed last: the folder outlasts the scene and the templates read
    // from it.
    gm::test::TempContent content;
    std::unique_ptr<gm::Scene> scene;
    gm::PrefabRef blood, other;
};

// An object is free when it is inactive. A request that finds none free makes a new one and adds
// it to the list, so two requests in a row give two objects.
TEST_F(ObjectPoolingTest, ReusesFreeObjectsAndGrowsWhenAllAreInUse) {
    PoolProbe* a = ObjectPooling::CreatePooling<PoolProbe>(blood);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->transform().position(), gm::Vec3(1, 0, 0)) << "made at the template's own place";
    EXPECT_EQ(ObjectPooling::dic_PoolingObject()["Blood"].size(), 1u);
    PoolProbe* b = ObjectPooling::CreatePooling<PoolProbe>(blood);
    EXPECT_NE(a, b);
    EXPECT_EQ(ObjectPooling::dic_PoolingObject()["Blood"].size(), 2u);
    // Moved away from the template's (1, 0, 0), so the check below can tell a kept place from a
    // reset one.
    b->transform().SetPosition(gm::Vec3(5, 5, 5));
    // Deactivating the object is all it takes to give it back; there is no release call.
    b->gameObject()->SetActive(false);
    PoolProbe* c = ObjectPooling::CreatePooling<PoolProbe>(blood);
    EXPECT_EQ(c, b);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(c->transform().position(), gm::Vec3(5, 5, 5)) << "a reused object keeps its place until the caller sets it";
}

TEST_F(ObjectPoolingTest, DeadEntriesArePrunedOneAtATimeAsTheWalkMeetsThem) {
    PoolProbe* first = ObjectPooling::CreatePooling<PoolProbe>(blood);
    PoolProbe* second = ObjectPooling::CreatePooling<PoolProbe>(blood);
    PoolProbe* third = ObjectPooling::CreatePooling<PoolProbe>(blood);
    third->gameObject()->SetActive(false);
    // Destroyed at once, without waiting for a frame, so both entries are already dead when the
    // next request walks the list.
    scene->DestroyImmediate(first->gameObject());
    scene->DestroyImmediate(second->gameObject());
    // [dead, dead, free]: the first dead entry goes, the walk goes on at index 1 (now the free one).
    EXPECT_EQ(ObjectPooling::CreatePooling<PoolProbe>(blood), third);
    auto& list = ObjectPooling::dic_PoolingObject()["Blood"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0]) << "the second dead entry is left in place";
    EXPECT_EQ(list[1].Get(), third);
}

// The request for a PoolProbe meets the free OtherProbe first, since both are listed under
// "Blood". It logs the mismatch, leaves that object inactive and makes a new one.
TEST_F(ObjectPoolingTest, AFreeEntryOfAnotherKindUnderTheSameNameIsNotHandedOut) {
    OtherProbe* wrong = ObjectPooling::CreatePooling<OtherProbe>(other);
    wrong->gameObject()->SetActive(false);
    gm::test::LogCapture log;
    PoolProbe* right = ObjectPooling::CreatePooling<PoolProbe>(blood);
    ASSERT_TRUE(right);
    // The two probe types are unrelated, so their pointers can be compared only through the common
    // base.
    EXPECT_NE(static_cast<gm::Component*>(right), static_cast<gm::Component*>(wrong));
    EXPECT_TRUE(log.Contains("OtherProbe"));
    EXPECT_FALSE(wrong->gameObject()->activeSelf()) << "the other kind stays free for its own requests";
    EXPECT_EQ(ObjectPooling::CreatePooling<OtherProbe>(other), wrong);
}

TEST_F(ObjectPoolingTest, SingletonFindsTheFirstActiveInstanceAndLogsWhenThereIsNone) {
    gm::test::LogCapture log;
    EXPECT_EQ(ObjectPooling::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("ObjectPooling == Null"));
    auto* o = scene->CreateObject("Pool");
    auto* pool = o->AddComponent<ObjectPooling>();
    EXPECT_EQ(ObjectPooling::Instance(), pool);
    // The duplicate is reported as soon as it is added, but its removal is checked only after a
    // frame has run.
    auto* dup = scene->CreateObject("Pool 2")->AddComponent<ObjectPooling>();
    EXPECT_TRUE(log.Contains("Singleton = 2"));
    scene->Tick(1 / 60.f);
    EXPECT_EQ(scene->FindObjectsOfType<ObjectPooling>().size(), 1u);
    EXPECT_TRUE(scene->Find("/Pool 2")) << "the duplicate removes the component, not its object";
    (void)dup;
    // The lookup above cached this pool. Returning it after its object is gone would hand out a
    // dead pointer, so the cache must notice the destruction.
    scene->DestroyImmediate(o);
    EXPECT_EQ(ObjectPooling::Instance(), nullptr) << "a destroyed cached instance is looked up again";
}

} // namespace
