// The facade's objects live once for the whole run: they survive scene loads, and a copy made by
// loading the first scene again removes itself.
#include "engine/core/SceneManager.h"
#include "sdk/AdsHelper.h"
#include "sdk/FIRhelper.h"
#include "sdk/FacadeTestFixture.h"
#include "sdk/GameHelper.h"

using namespace gunman;

namespace {

// Runs the three helpers through real scene changes. The fixture installs a loader that builds
// them for "Loading" and a lone GameManager for any other name, so going to "Game" and back
// creates a second set beside the survivors. The tests then count objects by name and compare
// instance pointers to see which set remained.
class FacadePersistenceTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        gm::SceneManager::SetLoader([](gm::Scene& scene, const std::string& name) {
            if (name == "Loading") {
                scene.CreateObject("AdsHelper")->AddComponent<AdsHelper>();
                scene.CreateObject("GameHelper")->AddComponent<GameHelper>();
                scene.CreateObject("FIRhelper")->AddComponent<FIRhelper>();
            } else {
                scene.CreateObject("GameManager");
            }
            return true;
        });
    }
    void TearDown() override {
        // The loader is global, so it is taken out again before the next test.
        gm::SceneManager::SetLoader({});
        FacadeTest::TearDown();
    }

    size_t CountOf(const char* name) const {
        size_t n = 0;
        for (auto& o : scene_->Objects())
            if (o->name == name) ++n;
        return n;
    }
};

TEST_F(FacadePersistenceTest, FirstCopiesSurviveSceneLoadsAndLaterCopiesRemoveThemselves) {
    ASSERT_TRUE(gm::SceneManager::LoadInto(*scene_, "Loading"));
    Tick();
    AdsHelper* ads = AdsHelper::Instance();
    GameHelper* game = GameHelper::Instance();
    FIRhelper* fir = FIRhelper::Instance();
    ASSERT_TRUE(ads && game && fir);

    // The change is not expected inside the call; the frames that follow carry it out.
    gm::SceneManager::LoadScene("Game");
    Tick(2);
    EXPECT_EQ(scene_->name(), "Game");
    EXPECT_EQ(CountOf("GameManager"), 1u);

    gm::SceneManager::LoadScene("Loading");
    Tick(3);
    // The count alone would also hold if the newer copy had won; the pointer comparisons below
    // rule that out.
    for (const char* name : {"AdsHelper", "GameHelper", "FIRhelper"}) EXPECT_EQ(CountOf(name), 1u) << name;
    EXPECT_EQ(CountOf("GameManager"), 0u);
    EXPECT_EQ(AdsHelper::Instance(), ads);
    EXPECT_EQ(GameHelper::Instance(), game);
    EXPECT_EQ(FIRhelper::Instance(), fir);
    // The copy never ran a launch's work: one launch counted.
    EXPECT_EQ(gm::PlayerPrefs::GetInt(GameHelper::KEY_COUNT_OPEN), 1);
}

TEST_F(FacadePersistenceTest, InstanceIsNullWhenNoneExists) {
    EXPECT_EQ(AdsHelper::Instance(), nullptr);
    EXPECT_EQ(GameHelper::Instance(), nullptr);
    EXPECT_EQ(FIRhelper::Instance(), nullptr);
    gm::GameObject* o = scene_->CreateObject("GameHelper");
    o->AddComponent<GameHelper>();
    ASSERT_NE(GameHelper::Instance(), nullptr);
    scene_->Destroy(o);
    // The instance is checked after a frame, which lets the destruction finish.
    Tick();
    EXPECT_EQ(GameHelper::Instance(), nullptr);
}

} // namespace
