/*
 * Checks that a scene change is only noted when asked for and carried out at the end of the frame:
 * old objects go, then the loader builds the new ones. The fixture's loader records each name and
 * creates one Recorder root, so loads and the trace together show when the build ran. The loader,
 * history and load events belong to SceneManager and not to a test's scene, so they have to be
 * reset or removed by hand.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "tests/engine/core/SceneFixture.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

class SceneManagerTest : public SceneTest {
protected:
    SceneManagerTest() {
        SceneManager::ClearHistory();
        SceneManager::SetLoader([this](Scene& s, const std::string& name) {
            loads.push_back(name);
            s.CreateObject(name + "Root")->AddComponent<Recorder>(trace, name + "Root");
            return true;
        });
    }
    // The loader captures this and must not outlive the fixture.
    ~SceneManagerTest() override { SceneManager::SetLoader({}); }
    std::vector<std::string> loads;
};

TEST_F(SceneManagerTest, SwitchHappensAtFrameEndKeepingDontDestroyOnLoadObjects) {
    Recorder* keeper = Make("Keeper");
    Recorder* keeperChild = Make("KeeperChild", &keeper->transform());
    DontDestroyOnLoad(*keeperChild->gameObject());  // marks its root
    Recorder* level = Make("Level");
    Make("LevelChild", &level->transform());
    Ref<GameObject> levelRef(level->gameObject());
    Tick();
    Take();

    level->onUpdate = [&] {
        SceneManager::LoadScene("Game");
        EXPECT_TRUE(loads.empty()) << "nothing switches during the frame";
    };
    Tick();
    Trace t = Take();
    // Six lines cover the switch alone; the frame's updates come before them. Parents are disabled
    // before children but destroyed after them, and the new root wakes only when the old level is
    // gone.
    const Trace tail(t.end() - 6, t.end());
    EXPECT_EQ(tail, (Trace{"Level.OnDisable", "LevelChild.OnDisable", "LevelChild.OnDestroy", "Level.OnDestroy",
                           "GameRoot.Awake", "GameRoot.OnEnable"}));
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Game");
    EXPECT_EQ(SceneManager::RequestHistory(), std::vector<std::string>{"Game"});
    EXPECT_FALSE(levelRef);
    EXPECT_EQ(scene.Find("/Keeper/KeeperChild"), keeperChild->gameObject());

    Tick();
    // GameRoot woke at the end of the last frame, so its Start falls in this one, ahead of every
    // Update.
    EXPECT_EQ(Take(), (Trace{"GameRoot.Start", "Keeper.Update", "KeeperChild.Update", "GameRoot.Update",
                             "Keeper.LateUpdate", "KeeperChild.LateUpdate", "GameRoot.LateUpdate"}));
}

TEST_F(SceneManagerTest, BackgroundLoadReportsWhenDoneAndTheLoadEventsFireAroundTheBuild) {
    std::vector<std::string> heard;
    auto before = SceneManager::sceneLoading().Add([&](const std::string& name) {
        // loads is filled by the loader, so an empty list means the build has not begun.
        heard.push_back("loading " + name + (loads.empty() ? " before the build" : " after it"));
    });
    auto after = SceneManager::sceneLoaded().Add([&](const std::string& name) { heard.push_back("loaded " + name); });
    auto op = SceneManager::LoadSceneAsync("Loading");
    EXPECT_FALSE(op->isDone);
    Tick();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"loading Loading before the build", "loaded Loading"}));
    // The handlers refer to locals of this test and must be gone before it returns.
    SceneManager::sceneLoading().Remove(before);
    SceneManager::sceneLoaded().Remove(after);
}

TEST_F(SceneManagerTest, LoadWithoutALoaderIsLoggedAndTheFrameGoesOn) {
    SceneManager::SetLoader({});
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    Tick(2);
    EXPECT_TRUE(log.Contains("cannot load scene Nowhere: no scene loader"));
    // The scene takes the requested name even though nothing was built.
    EXPECT_EQ(scene.name(), "Nowhere");
}

} // namespace
} // namespace gm::test
