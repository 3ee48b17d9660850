// The level-end panel and the continue offer in a small "Game" scene: when the stars and buttons
// come in, what continue and the doubled reward do with and without adverts, and how the continue
// countdown ends.
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "characters/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AdPresenter.h"
#include "engine/platform/EventCounter.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameTestContent.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "ui/GameCompleted.h"
#include "ui/GameWaitContinue.h"
#include "sdk/AdvertTestFixture.h"
#include "ui/UI.h"

using namespace gunman;

namespace {

// The continue panel's progress markers: child i has an icon, a cross and the pointer.
std::string Markers() {
    std::string out;
    // Six markers, M0 to M5, are built. The number in the name is the level it stands for, so the
    // tests look up M3 for level 3.
    for (int i = 0; i <= 5; ++i) {
        // The comma goes in front of every marker but the first, because JSON allows none after
        // the last element.
        if (i) out += ",";
        out += fmt::format(R"({{ "name": "M{}", "components": [ {{ "type": "RectTransform" }} ], "children": [
            {{ "name": "Icon", "active": false, "components": [ {{ "type": "RectTransform" }}, {{ "type": "Image" }} ] }},
            {{ "name": "Cross", "active": false }},
            {{ "name": "Pointer", "active": false, "components": [ {{ "type": "RectTransform" }} ] }} ] }})", i);
    }
    return out;
}

// The scene text passes through fmt, so literal braces are doubled and the single {} takes the
// markers. Component fields name their targets by path below the canvas. Both panels start
// inactive, so that activating one opens it, and their buttons sit 150 above and below the middle
// so that a tap meets one of them.
std::string GameScene() {
    return fmt::format(R"({{ "name": "Game", "objects": [
  {{ "name": "GameManager", "components": [ {{ "type": "GameManager" }} ] }},
  {{ "name": "Player", "components": [ {{ "type": "PlayerController" }} ] }},
  {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }},
      {{ "type": "UIController", "totalvalue": 4, "countStar": 3, "panelIngame": "Ingame",
        "panelWaitContinue": "WaitContinue", "panelGameCompleted": "Completed", "txt_Result": "Completed/Result",
        "txt_btnResult": "Completed/Continue/Caption", "txt_countEnemy": "Completed/Count",
        "txt_earnMoney": "Completed/Earn" }} ],
    "children": [
      {{ "name": "Ingame" }},
      {{ "name": "WaitContinue", "active": false, "components": [ {{ "type": "RectTransform" }},
          {{ "type": "GameWaitContinue", "btnContinue": "WaitContinue/Yes", "btnNoThask": "WaitContinue/No",
            "txtTimeCountDown": "WaitContinue/Digit", "bgContent": "WaitContinue/Markers", "slider": "WaitContinue/Fill", "grayIcon": "gray" }} ],
        "children": [
          {{ "name": "Yes", "components": [ {{ "type": "RectTransform", "anchoredPosition": [0, 150] }}, {{ "type": "Image" }}, {{ "type": "Button" }} ] }},
          {{ "name": "No", "components": [ {{ "type": "RectTransform", "anchoredPosition": [0, -150] }}, {{ "type": "Image" }}, {{ "type": "Button" }} ] }},
          {{ "name": "Digit", "components": [ {{ "type": "RectTransform" }}, {{ "type": "Text" }} ] }},
          {{ "name": "Fill", "components": [ {{ "type": "RectTransform" }}, {{ "type": "Image", "fillAmount": 0 }} ] }},
          {{ "name": "Markers", "components": [ {{ "type": "RectTransform" }} ], "children": [ {} ] }} ] }},
      {{ "name": "Completed", "active": false, "components": [ {{ "type": "RectTransform" }},
          {{ "type": "GameCompleted", "btnContinue": "Completed/Continue", "btnBonusMoney": "Completed/X2",
            "stars": ["Completed/Star1", "Completed/Star2", "Completed/Star3"] }} ],
        "children": [
          {{ "name": "Result", "components": [ {{ "type": "Text" }} ] }},
          {{ "name": "Count", "components": [ {{ "type": "Text" }} ] }},
          {{ "name": "Earn", "components": [ {{ "type": "Text" }} ] }},
          {{ "name": "Star1", "active": false }}, {{ "name": "Star2", "active": false }}, {{ "name": "Star3", "active": false }},
          {{ "name": "X2", "active": false, "components": [ {{ "type": "RectTransform", "anchoredPosition": [0, 150] }}, {{ "type": "Image" }}, {{ "type": "Button" }} ] }},
          {{ "name": "Continue", "active": false,
            "components": [ {{ "type": "RectTransform", "anchoredPosition": [0, -150] }}, {{ "type": "Image" }}, {{ "type": "Button" }} ],
            "children": [ {{ "name": "Caption", "components": [ {{ "type": "Text" }} ] }} ] }} ] }} ] }} ] }})",
                       Markers());
}

// Load builds a level and fetches the pointers, Frame and Run move time by hand, and Tap and Shown
// act on the result. Nothing advances between these calls, so the timings in the tests can be
// checked to a single frame.
class EndScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("scenes/Game.json", GameScene());
        content.Write("icons/gray.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><circle cx="4" cy="4" r="3"/></svg>)");
        // Maps for stages 0 to 10 are written, so the stages the tests load, 1 to 3, and their
        // neighbours have a file to be found.
        for (int n = 0; n <= 10; ++n)
            content.Write(fmt::format("resources/Level/Stage {}.json", n), fmt::format(R"({{"name": "Map {}"}})", n));
        content.Install();
        // The flag is static and would otherwise carry over from whichever test ran before.
        GameManager::isFirstLoad = false;
    }
    // The scene is destroyed here rather than with the fixture, so that a derived TearDown can
    // remove the advert network once no component is left to use it.
    void TearDown() override { scene.reset(); }

    void Load(int stage, int level) {
        // The progress is stored before the scene is built, and SetStage comes after it because it
        // takes the level total from that same stored data.
        gm::PlayerPrefs::SetString(StageController::STAGEDATA, fmt::format(R"({{"stage":{},"level":{}}})", stage, level));
        Utils::SetStage(StageController::GetTotalLevelPass());
        // Assigning the new scene destroys the one from an earlier Load, so the pointers below
        // must be fetched again before use.
        scene = std::make_unique<gm::Scene>("Game");
        gm::Scene::SetActive(scene.get());
        ASSERT_TRUE(gm::SceneManager::LoadInto(*scene, "Game"));
        // One frame runs before the lookups, so the components have had their first update when
        // the tests take hold of them.
        Frame();
        game = GameManager::Instance();
        ui = UI::Instance();
        completed = scene->Find("/Canvas/Completed")->GetComponent<GameCompleted>();
        waitContinue = scene->Find("/Canvas/WaitContinue")->GetComponent<GameWaitContinue>();
        // Requests made while loading are forgotten, so GameLoads counts just those the test
        // itself causes.
        gm::SceneManager::ClearHistory();
    }
    // The advert network's clock steps before the scene, as in the game loop.
    void Frame() {
        // Tests without adverts have no network installed, hence the check. The network gets a
        // fixed 1/60 s whatever the time scale, so an advert can run to its end while the game
        // stands still.
        if (auto* network = gm::SimulatedAdNetwork::Installed()) network->Advance(1.0 / 60);
        scene->Tick(1.0f / 60);
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame, so a product such as 3.6 * 60 that falls just
        // short of 216 in floating point does not lose one.
        for (int frames = static_cast<int>(seconds * 60 + 0.5f); frames > 0; --frames) Frame();
    }
    // A finger's tap on the button's middle; the tap lands in the next frame, which runs.
    void Tap(const std::string& path) {
        gm::GameObject* button = scene->Find(path);
        ASSERT_TRUE(button) << path;
        const gm::Vec2 at = button->GetComponent<gm::RectTransform>()->ScreenRect().center();
        gm::EventSystem& events = scene->Service<gm::EventSystem>();
        gm::GameObject* hit = events.Raycast(at);
        // The topmost object under the finger may be a child such as the caption, so the button is
        // sought among its parents. Something else on top ends the tap before a click could reach
        // the wrong target.
        ASSERT_TRUE(hit && hit->GetComponentInParent<gm::Button>() == button->GetComponent<gm::Button>()) << path << " is covered";
        events.Click(at);
        Frame();
    }
    bool Shown(const std::string& path) const { return scene->Find("/Canvas/" + path)->activeInHierarchy(); }
    std::string Digit() const { return scene->Find("/Canvas/WaitContinue/Digit")->GetComponent<gm::Text>()->text; }
    int GameLoads() const {
        int n = 0;
        // Each comparison adds 0 or 1. Requests are counted because the tests tick a single scene
        // themselves and look at what was asked for.
        for (const std::string& name : gm::SceneManager::RequestHistory()) n += name == "Game";
        return n;
    }
    // Seconds from `since` to the first frame in which each of `paths` is shown (-1: not within `limit`).
    std::vector<float> TimesUntilShown(const std::vector<std::string>& paths, float since, float limit = 5) {
        // -1 means both "not seen yet" and "not seen at all", so a time is written once and a
        // later frame cannot overwrite it.
        std::vector<float> at(paths.size(), -1);
        // The loop runs to the limit even when every path has been seen, so callers find the
        // sequence finished. It measures game time and would not end at a time scale of 0.
        while (gm::Time::time() - since < limit) {
            for (size_t i = 0; i < paths.size(); ++i)
                if (at[i] < 0 && Shown(paths[i])) at[i] = gm::Time::time() - since;
            Frame();
        }
        return at;
    }
    // This one returns in the very frame the object appears, without running on, so the caller can
    // start its next measurement from that moment.
    float TimeUntilShown(const std::string& path, float since, float limit = 5) {
        while (gm::Time::time() - since < limit) {
            if (Shown(path)) return gm::Time::time() - since;
            Frame();
        }
        return -1;
    }

    gametest::GameTestContent content;
    // The scene owns the objects that the pointers below refer to; they are good until the scene
    // is reset or loaded again.
    std::unique_ptr<gm::Scene> scene;
    GameManager* game = nullptr;
    UIController* ui = nullptr;
    GameCompleted* completed = nullptr;
    GameWaitContinue* waitContinue = nullptr;
};

// A change can be observed at frame boundaries only, so the timing checks allow one frame, about
// 0.017 s, of lateness.
constexpr float kFrame = 1.0f / 60;

// Stars arrive at 0.5 s and then 0.32 s apart. With earnings the doubling button comes at 1.0 s
// and continue is held back until 3.5 s; with none there is no doubling button and continue comes
// at 1.0 s, before a third star at 1.14 s.
TEST_F(EndScreensTest, StarsComeInOneByOneThenTheOffersFollow) {
    struct Case {
        int stars;
        int earned;
        float bonusAt;     // -1: no doubled-reward button
        float continueAt;
    };
    for (const Case& c : {Case{3, 0, -1, 1.0f}, Case{1, 40, 1.0f, 3.5f}, Case{2, 15, 1.0f, 3.5f}}) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, earned " << c.earned);
        Load(1, 3);
        // The star count and the earnings are set before the panel is activated, since activation
        // starts the sequence that depends on them.
        ui->countStar = c.stars;
        Player::Instance()->countEarnMoney = c.earned;
        const float opened = gm::Time::time();
        ui->panelGameCompleted->SetActive(true);

        const auto at = TimesUntilShown(
            {"Completed/Star1", "Completed/Star2", "Completed/Star3", "Completed/X2", "Completed/Continue"}, opened);
        const float starAt[] = {0.5f, 0.82f, 1.14f};
        for (int i = 0; i < 3; ++i) {
            // A star that was not earned must stay hidden for the whole watch, so its time is
            // still -1.
            if (i >= c.stars) {
                EXPECT_EQ(at[i], -1) << "star " << i + 1;
                continue;
            }
            // The lower bound gives way by a rounding error alone: a star may be up to a frame
            // late but not early.
            EXPECT_GE(at[i], starAt[i] - 1e-4f) << "star " << i + 1;
            EXPECT_LE(at[i], starAt[i] + kFrame + 1e-4f) << "star " << i + 1;
        }
        if (c.bonusAt < 0) {
            EXPECT_EQ(at[3], -1);
        } else {
            EXPECT_NEAR(at[3], c.bonusAt, kFrame + 1e-4f);
        }
        EXPECT_NEAR(at[4], c.continueAt, kFrame + 1e-4f);
        for (int i = c.stars; i < 3; ++i) EXPECT_FALSE(Shown(fmt::format("Completed/Star{}", i + 1)));
        EXPECT_EQ(Shown("Completed/X2"), c.bonusAt > 0);

        // Shown again (as after a second switch), the panel does not play its sequence twice.
        completed->ResetStars();
        // Switching the panel off and on activates it a second time. The stars were hidden just
        // before, so one that shows up again could only come from a replay.
        ui->panelGameCompleted->SetActive(false);
        ui->panelGameCompleted->SetActive(true);
        // Two seconds are well past the 0.5 s at which a replayed first star would appear.
        Run(2);
        EXPECT_FALSE(Shown("Completed/Star1"));
    }
}

TEST_F(EndScreensTest, ContinueReloadsAtOnceWithoutAnAdvertAndTheRewardDoublesTheEarnings) {
    Load(1, 3);
    Player::Instance()->countEarnMoney = 40;
    Utils::AddMoney(100);
    Utils::SetCountEnemyDead(4);
    ui->panelGameCompleted->SetActive(true);
    // The continue button follows the doubling offer at 3.5 s, so after 3.6 s both can be tapped.
    Run(3.6f);

    // No rewarded advert to be had: the money stays as it is.
    Tap("/Canvas/Completed/X2");
    EXPECT_EQ(Utils::GetTotalMoney(), 100);
    EXPECT_TRUE(Shown("Completed/X2"));

    // A paid reward adds the earnings once more, once, and takes the offer away.
    completed->OnBonusAdvert(AD_State::AD_SHOW);
    // That the advert is showing is no payment yet, so the money must not move on this state.
    EXPECT_EQ(Utils::GetTotalMoney(), 100);
    completed->OnBonusAdvert(AD_State::AD_REWARD_OK);
    // The reward is reported twice on purpose. The first report takes 100 to 140; a second payment
    // would make it 180.
    completed->OnBonusAdvert(AD_State::AD_REWARD_OK);
    EXPECT_EQ(Utils::GetTotalMoney(), 140);
    EXPECT_TRUE(completed->isWatchAdsBonus);
    EXPECT_FALSE(Shown("Completed/X2"));
    // The earnings line counts up to its new amount, so it gets time to arrive at 40 + 40 before
    // it is read.
    Run(1.6f);
    EXPECT_EQ(scene->Find("/Canvas/Completed/Earn")->GetComponent<gm::Text>()->text, "+80");

    Tap("/Canvas/Completed/Continue");
    EXPECT_EQ(GameLoads(), 1) << "straight to the next scene";
    // The four kills saved at the start of the test are wiped on leaving for the next level.
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 0);
}

TEST_F(EndScreensTest, ContinueCountdownWithoutAnAdvertEndsInTheFailureScreen) {
    Load(2, 3);
    game->CheckAdsShowPopup(true);
    ASSERT_EQ(game->gameStage, GameStage::WaitContinue);
    const float died = gm::Time::time();
    // The panel does not open with the death but half a second later, so the countdown is timed
    // from its opening.
    EXPECT_NEAR(TimeUntilShown("WaitContinue", died), 0.5f, kFrame + 1e-4f);
    const float opened = gm::Time::time();
    EXPECT_EQ(Digit(), "5");

    // Digits 4 ... 0, one a second; pressing continue with no advert changes nothing.
    for (int digit = 4; digit >= 0; --digit) {
        while (Digit() != std::to_string(digit) && gm::Time::time() - opened < 6) Frame();
        // Digit d is due 5 - d seconds after the opening: 4 at one second, 2 at three and 0 at
        // five.
        EXPECT_NEAR(gm::Time::time() - opened, 5 - digit, kFrame + 1e-4f) << "digit " << digit;
        if (digit == 2) {
            // The tap falls in the middle of the count, so the digits after it also show that a
            // refused advert neither stops nor restarts the countdown.
            Tap("/Canvas/WaitContinue/Yes");
            EXPECT_FALSE(waitContinue->isShowAds);
        }
        // Digit 0 is left out because the stage has already changed in the frame that shows it.
        if (digit > 0) {
            EXPECT_EQ(game->gameStage, GameStage::WaitContinue);
        }
    }
    EXPECT_EQ(game->gameStage, GameStage::GameOver) << "the decision falls at 0";
    const float failed = gm::Time::time();
    EXPECT_NEAR(TimeUntilShown("Completed", failed), 1.0f, kFrame + 1e-4f);
    EXPECT_FALSE(Shown("WaitContinue"));
    EXPECT_EQ(scene->Find("/Canvas/Completed/Result")->GetComponent<gm::Text>()->text, "LEVEL FAILED!");
    // The level was loaded as 3 of its stage; failing sends the player back to the first.
    EXPECT_EQ(StageController::GetCurrentLevel(), 1) << "the stage starts again";
}

// Once an advert is on its way, the countdown may run out without deciding anything. The advert's
// result then either reloads the same level with full health or leads to the failure screen.
TEST_F(EndScreensTest, AnAdvertOnItsWayDecidesTheContinue) {
    struct Case {
        const char* name;
        AD_State result;
        GameStage stage;  // after the result
        bool failureScreen;
    };
    for (const Case& c : {Case{"paid", AD_State::AD_REWARD_OK, GameStage::Resum, false},
                          Case{"failed", AD_State::AD_REWARD_FAIL, GameStage::GameOver, true}}) {
        SCOPED_TRACE(c.name);
        Load(2, 3);
        // Starting from no health makes the refill after a paid advert visible.
        Utils::SetValueHealth(0);
        game->CheckAdsShowPopup(true);
        Run(0.6f);
        ASSERT_TRUE(Shown("WaitContinue"));
        waitContinue->isShowAds = true;  // as when the facade showed the advert
        // The panel opened at 0.5 s and counts for 5 s. With the 0.6 s before, 6.1 s have passed,
        // so the count has surely reached 0.
        Run(5.5f);
        EXPECT_EQ(game->gameStage, GameStage::WaitContinue) << "the countdown stops silently at 0";
        EXPECT_EQ(Digit(), "0");

        waitContinue->OnContinueAdvert(c.result);
        EXPECT_EQ(game->gameStage, c.stage);
        // The failure screen follows its stage after one second, so 1.1 s is enough to see it or
        // to be sure that it stays away.
        Run(1.1f);
        EXPECT_EQ(Shown("Completed"), c.failureScreen);
        EXPECT_EQ(GameLoads(), c.failureScreen ? 0 : 1);
        if (!c.failureScreen) {
            EXPECT_EQ(Utils::GetCurrentValueHealth(), GameManager::kFullHealth);
            EXPECT_EQ(StageController::GetCurrentLevel(), 3) << "the same level again";
        }
        // The level's objects are gone before the next case builds its own.
        scene.reset();
    }
}

TEST_F(EndScreensTest, DecliningShowsTheFailureScreen) {
    Load(3, 2);
    game->CheckAdsShowPopup(true);
    // Half a second passes before the panel opens, so the tap comes about 1.1 s into the
    // countdown, well before it would end in the same failure by itself.
    Run(1.6f);
    Tap("/Canvas/WaitContinue/No");
    EXPECT_FALSE(Shown("WaitContinue"));
    EXPECT_EQ(game->gameStage, GameStage::GameOver);
    Run(1.1f);
    EXPECT_TRUE(Shown("Completed"));
}

// Markers up to the current level keep their own icon and the later ones turn grey: at level 2
// these are 3, 4 and 5, at level 5 none. The pointer stands at the current level.
TEST_F(EndScreensTest, ContinuePanelMarksTheStageProgress) {
    struct Case {
        int level;
        std::vector<int> grey;  // markers whose icon is shown grey; every icon is shown
    };
    for (const Case& c : {Case{1, {2, 3, 4, 5}}, Case{2, {3, 4, 5}}, Case{3, {4, 5}}, Case{5, {}}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        Load(2, c.level);
        ui->panelWaitContinue->SetActive(true);
        const std::string current = fmt::format("WaitContinue/Markers/M{}", c.level);
        EXPECT_TRUE(Shown(current + "/Pointer"));
        EXPECT_TRUE(Shown(current + "/Icon"));
        EXPECT_EQ(scene->Find("/Canvas/" + current + "/Pointer")->GetComponent<gm::RectTransform>()->anchoredPosition,
                  gm::Vec2(0, 40));
        Run(0.5f);
        // The pointer starts at a height of 40 and is about 60 half a second later, so its
        // movement is checked at both ends.
        EXPECT_NEAR(scene->Find("/Canvas/" + current + "/Pointer")->GetComponent<gm::RectTransform>()->anchoredPosition.y,
                    60, 0.5f);
        for (int m : c.grey) {
            const std::string icon = fmt::format("WaitContinue/Markers/M{}/Icon", m);
            EXPECT_TRUE(Shown(icon)) << m;
            EXPECT_EQ(scene->Find("/Canvas/" + icon)->GetComponent<gm::Image>()->sprite.name, "gray") << m;
        }
        for (int m = 1; m <= 5; ++m) {
            const std::string icon = fmt::format("WaitContinue/Markers/M{}/Icon", m);
            EXPECT_TRUE(Shown(icon)) << m;
            // The grey markers were checked above; here the reached ones must carry some other
            // picture, whichever it is.
            if (m <= c.level) {
                EXPECT_NE(scene->Find("/Canvas/" + icon)->GetComponent<gm::Image>()->sprite.name, "gray") << m;
            }
        }
        // The bar is filled in sixths, so level 3 gives 0.5 and level 5 still leaves a sixth open.
        EXPECT_FLOAT_EQ(scene->Find("/Canvas/WaitContinue/Fill")->GetComponent<gm::Image>()->fillAmount(), c.level / 6.0f);
        scene.reset();
    }
}

// The same screens with the facade on a simulated advert network, its adverts shown on the
// presenter's canvas over the game.
class AdvertEndScreensTest : public EndScreensTest {
protected:
    // The scene goes before the network its components use. The time scale is process-wide, and an
    // advert cut short could leave it at 0 for the next test.
    void TearDown() override {
        EndScreensTest::TearDown();
        gm::SimulatedAdNetwork::Uninstall();
        gm::Time::SetTimeScale(1);
    }
    // Loads the level, then puts the facade and its networks beside it as the first scene would.
    void LoadWithAdverts(int stage, int level, gm::AdNetworkSettings s = Fast()) {
        // The network is installed before the level loads, so Frame advances it from the first
        // frame on.
        gm::SimulatedAdNetwork::Install(s, 5, /*headless=*/true);
        gm::EventCounter::Reset();
        Load(stage, level);
        scene->CreateObject("FIRhelper")->AddComponent<FIRhelper>();
        gm::GameObject* root = scene->CreateObject("AdsHelper");
        ads = root->AddComponent<AdsHelper>();
        // Both networks are made children of the facade's object and exist before any further
        // frame runs.
        scene->CreateObject("AdsIron", &root->transform())->AddComponent<AdsIron>()->adsType = 1;
        scene->CreateObject("AdsAdmod", &root->transform())->AddComponent<AdsAdmod>();
        presenter = scene->CreateObject("AdPresenter")->AddComponent<gm::AdPresenter>();
        Run(1.5f);  // the network started and a rewarded advert loaded
        // The history is emptied again after the waiting time, so the counts start with the test's
        // own actions.
        gm::SceneManager::ClearHistory();
    }
    static gm::AdNetworkSettings Fast() { return FastAdNetwork(); }

    AdsHelper* ads = nullptr;
    gm::AdPresenter* presenter = nullptr;
};

// The advert stops game time, covers the screen and gives both back when it closes. The earnings
// are then paid once, 100 + 40, and the continue button leads on without a second advert.
TEST_F(AdvertEndScreensTest, TheDoubledRewardPlaysAnAdvertOverTheStoppedGameAndPaysOnce) {
    LoadWithAdverts(1, 3);
    Player::Instance()->countEarnMoney = 40;
    Utils::AddMoney(100);
    ui->panelGameCompleted->SetActive(true);
    Run(3.6f);
    Tap("/Canvas/Completed/X2");
    Run(0.2f);
    EXPECT_TRUE(presenter->screenUp());
    EXPECT_EQ(gm::Time::timeScale(), 0) << "the game stands still under the advert";
    // Run counts frames and not game time, so it ends even now, and two seconds of frames must
    // leave this value unchanged.
    const float gameTime = gm::Time::time();
    Run(2);
    EXPECT_EQ(gm::Time::time(), gameTime);
    gm::GameObject* touched = scene->Service<gm::EventSystem>().Raycast(gm::Vec2(270, 480));
    EXPECT_TRUE(touched && touched->GetComponentInParent<gm::AdPresenter>()) << "the advert covers the screen";
    Run(4);
    EXPECT_FALSE(presenter->screenUp());
    EXPECT_EQ(gm::Time::timeScale(), 1);
    EXPECT_EQ(Utils::GetTotalMoney(), 140);
    EXPECT_TRUE(completed->isWatchAdsBonus);
    EXPECT_EQ(gm::EventCounter::Count("click_x2_money"), 1);
    Run(3);
    // The three seconds before bring the continue button in, as the sequence stood still during
    // the advert.
    Tap("/Canvas/Completed/Continue");
    EXPECT_EQ(GameLoads(), 1) << "no interstitial after a doubled reward";
    EXPECT_EQ(gm::EventCounter::Count("show_ads_full_call"), 0);
}

// A viewer who closes the advert early earns nothing and ends in the failure; one who watches it
// gets the level again. The event counts tell the two outcomes apart.
TEST_F(AdvertEndScreensTest, TheContinueOfferPlaysARewardedAdvert) {
    struct Case {
        const char* viewer;
        int loads;  // the level again after a paid advert
    };
    for (const Case& c : {Case{"closeEarly", 0}, Case{"watch", 1}}) {
        SCOPED_TRACE(c.viewer);
        gm::AdNetworkSettings s = Fast();
        // The viewer's conduct is part of the network's settings, so it is fixed before the
        // network is installed.
        s.viewer.rewardedCloseEarly = std::string(c.viewer) == "closeEarly";
        LoadWithAdverts(2, 3, s);
        Utils::SetValueHealth(0);
        game->CheckAdsShowPopup(true);
        Run(1.6f);
        Tap("/Canvas/WaitContinue/Yes");
        EXPECT_TRUE(waitContinue->isShowAds);
        // Seven seconds leave room for the whole advert and for what follows its result.
        Run(7);
        EXPECT_EQ(GameLoads(), c.loads);
        if (!c.loads) {
            EXPECT_EQ(game->gameStage, GameStage::GameOver);
        }
        if (c.loads) {
            EXPECT_EQ(Utils::GetCurrentValueHealth(), GameManager::kFullHealth) << "the same level again";
        }
        if (c.loads) {
            EXPECT_EQ(gm::EventCounter::Count("click_btn_ads_continue"), 1);
        }
        if (!c.loads) {
            EXPECT_EQ(gm::EventCounter::Count("click_btn_no_continue"), 1);
        }
        // The same steps as in TearDown, in the same order, because the next case installs a
        // network of its own.
        scene.reset();
        gm::SimulatedAdNetwork::Uninstall();
        gm::Time::SetTimeScale(1);
    }
}

TEST_F(AdvertEndScreensTest, WithNoFillTheContinueOfferHasNoVideo) {
    gm::AdNetworkSettings s = Fast();
    s.fill = {1, 0, 0};
    LoadWithAdverts(2, 3, s);
    game->CheckAdsShowPopup(true);
    Run(1.6f);
    Tap("/Canvas/WaitContinue/Yes");
    EXPECT_FALSE(waitContinue->isShowAds);
    // The request is counted although no advert could be shown, while the counter for shown
    // adverts stays at 0.
    EXPECT_EQ(gm::EventCounter::Count("show_ads_reward_call"), 1);
    EXPECT_EQ(gm::EventCounter::Count("wait_continue_no_ads"), 1);
    EXPECT_EQ(gm::EventCounter::Count("show_ads_reward"), 0);
    // The countdown goes on after the failed request. It ends about 5.5 s after the death, and
    // some 6.6 s have passed by then.
    Run(5);
    EXPECT_EQ(game->gameStage, GameStage::GameOver);
}

TEST_F(AdvertEndScreensTest, AnInterstitialAfterAWinLoadsTheNextLevelOnce) {
    // The setting is stored before the facade is created, so it is in place whenever the facade
    // reads it.
    gm::PlayerPrefs::SetInt(ObjectAdsCf::KEY_FULL_NUMOVER, 1);
    LoadWithAdverts(2, 3);
    // The interstitial is asked for here and given half a second, so one is at hand when the level
    // ends.
    ads->loadFull4ThisTurn(false, 10, false, nullptr);
    Run(0.5f);
    ui->panelGameCompleted->SetActive(true);
    Run(3.6f);
    Tap("/Canvas/Completed/Continue");
    // The next level has to wait for the advert: nothing is requested at the tap, and a single
    // request follows once the advert has closed.
    EXPECT_EQ(GameLoads(), 0);
    Run(0.1f);
    EXPECT_TRUE(presenter->screenUp());
    Run(4);
    EXPECT_FALSE(presenter->screenUp());
    EXPECT_EQ(GameLoads(), 1);
    EXPECT_EQ(gm::EventCounter::Count("show_ads_full"), 1);
}

} // namespace
