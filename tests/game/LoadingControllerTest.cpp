// The loading scene: its caption cycles with an irregular rhythm, and "Game" is asked for once, two
// seconds in, and replaces it; the device's identity is in by then, however late it was asked for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/GameTestContent.h"
#include "game/LoadingController.h"
#include "sdk/GameHelper.h"

using namespace gunman;

namespace {

TEST(LoadingControllerTest, CaptionCyclesUntilGameIsLoadedOnceAtTwoSeconds) {
    gametest::GameTestContent content;
    content.Write("scenes/Loading.json", R"({ "name": "Loading", "objects": [
        { "name": "Caption", "components": [ { "type": "Text", "text": "" } ] },
        { "name": "LoadingController", "components": [ { "type": "LoadingController", "loadingText": "/Caption" } ] } ] })");
    content.Write("scenes/Game.json", R"({ "name": "Game", "objects": [ { "name": "Level" } ] })");
    content.Install();
    gm::Random::InitState(3);
    gm::Scene scene("Loading");
    gm::Scene::SetActive(&scene);
    ASSERT_TRUE(gm::SceneManager::LoadInto(scene, "Loading"));
    gm::Text* caption = scene.Find("Caption")->GetComponent<gm::Text>();

    struct Change {
        std::string text;
        float time;
    };
    std::vector<Change> changes;
    float requestedAt = -1;
    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 180; ++frame) {
        scene.Tick(dt);
        if (requestedAt < 0 && !gm::SceneManager::RequestHistory().empty()) requestedAt = gm::Time::time();
        if (!scene.Find("Caption")) break;  // the switch lands at the end of the requesting frame
        if (changes.empty() || changes.back().text != caption->text) changes.push_back({caption->text, gm::Time::time()});
    }
    EXPECT_NEAR(requestedAt, 2.0f, dt + 1e-4);
    EXPECT_EQ(gm::SceneManager::RequestHistory(), std::vector<std::string>{"Game"}) << "asked for exactly once";
    EXPECT_TRUE(scene.Find("Level")) << "the game scene replaced the loading scene";
    EXPECT_FALSE(scene.Find("LoadingController"));

    const char* cycle[] = {"Loading", "Loading.", "Loading..", "Loading...", "Loading"};
    ASSERT_GE(changes.size(), 6u);
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].text, cycle[i % 4]) << "change " << i;
        if (i > 0) {
            float shown = changes[i].time - changes[i - 1].time;
            EXPECT_GE(shown, 0.2f - 1e-4) << "change " << i;
            EXPECT_LE(shown, 0.4f + dt + 1e-4) << "change " << i;
        }
    }
}

// Asks for the device's identity only in the frame the loading ends (as a slow device would answer
// then), and looks, after that frame's routines, whether it was in when "Game" was asked for.
struct IdentitySeen {
    bool requested = false;
    bool knownAtRequest = false;
    float requestedAt = -1;
};

class LateIdentity : public gm::Component {
public:
    IdentitySeen* seen = nullptr;  // outlives the loading scene
    bool created = false;
    void Update() override {
        if (!created && gm::Time::time() >= 2.0f - 1e-4f) {
            created = true;
            scene().CreateObject("GameHelper")->AddComponent<GameHelper>();
        }
    }
    void LateUpdate() override {
        if (seen->requested || gm::SceneManager::RequestHistory().empty()) return;
        seen->requested = true;
        seen->requestedAt = gm::Time::time();
        const GameHelper* helper = GameHelper::Instance();
        seen->knownAtRequest = helper && helper->IdentityKnown();
    }
};

TEST(LoadingControllerTest, TheGameIsAskedForInTheSameFrameOnceTheDeviceIdentityIsIn) {
    gametest::GameTestContent content;
    content.Write("scenes/Loading.json", R"({ "name": "Loading", "objects": [
        { "name": "LoadingController", "components": [ { "type": "LoadingController" } ] } ] })");
    content.Write("scenes/Game.json", R"({ "name": "Game", "objects": [ { "name": "Level" } ] })");
    content.Install();
    gm::Scene scene("Loading");
    gm::Scene::SetActive(&scene);
    ASSERT_TRUE(gm::SceneManager::LoadInto(scene, "Loading"));
    IdentitySeen seen;
    scene.CreateObject("Probe")->AddComponent<LateIdentity>()->seen = &seen;
    for (int frame = 0; frame < 180 && !seen.requested; ++frame) scene.Tick(1.0f / 60);
    ASSERT_TRUE(seen.requested);
    EXPECT_TRUE(seen.knownAtRequest) << "the first reports of the game carry the country";
    EXPECT_NEAR(seen.requestedAt, 2.0f, 1.0f / 60 + 1e-4f) << "the wait stays inside the frame";
}

} // namespace
