// The pause over play on the shipped "Game" scene: the keys and the window's focus open it, play
// holds under it, the settings come back to it, quitting asks first, and other panels keep Escape.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/PausePanel.h"
#include "ui/UI.h"
#include "GameSceneTest.h"

using namespace gunman;

namespace {

class PausePanelTest : public GameSceneTest {
protected:
    // A level as a keyboard player has it.
    void Play() {
        LoadGame();
        scene->Service<gm::EventSystem>();
        gm::Input::SetLastDevice(gm::InputDevice::Keyboard);
    }
    PausePanel& Pause() {
        auto* p = scene->FindObjectOfType<PausePanel>();
        EXPECT_TRUE(p);
        return *p;
    }
    void Key(gm::KeyCode key) {
        gm::Input::PressKey(key);
        Frames(2);
    }
    std::string Focus() {
        gm::GameObject* o = scene->Service<gm::EventSystem>().focused();
        return o ? o->name : "-";
    }
};

TEST_F(PausePanelTest, EscapeOrPOrTheFocusLeavingPausesAndResumeGoesOn) {
    Play();
    for (const char* how : {"Escape", "P", "focus lost"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "focus lost") {
            scene->SendApplicationPause(true);
            Frames(1);
            scene->SendApplicationPause(false);
            Frames(1);
        } else {
            Key(how[0] == 'E' ? gm::KeyCode::Escape : gm::KeyCode::Pause);
        }
        ASSERT_TRUE(Pause().isOpen());
        EXPECT_TRUE(gm::Time::paused()) << "play holds under the panel, and stays held with the focus back";
        EXPECT_EQ(Focus(), "BtnResume");
        Key(gm::KeyCode::Return);
        EXPECT_FALSE(Pause().isOpen());
        EXPECT_FALSE(gm::Time::paused());
    }
    // Escape on the open panel resumes too.
    Key(gm::KeyCode::Escape);
    Key(gm::KeyCode::Escape);
    EXPECT_FALSE(Pause().isOpen());
    EXPECT_FALSE(gm::Time::paused());
}

TEST_F(PausePanelTest, SettingsComeBackToThePauseAndQuittingAsksFirst) {
    Play();
    Key(gm::KeyCode::Escape);
    Key(gm::KeyCode::Down);
    ASSERT_EQ(Focus(), "BtnSetting");
    Key(gm::KeyCode::Return);
    ASSERT_TRUE(ui->panelSetting->activeSelf());
    EXPECT_FALSE(Pause().panel->activeSelf()) << "the settings show alone";
    Key(gm::KeyCode::Escape);  // the settings' close button
    EXPECT_FALSE(ui->panelSetting->activeSelf());
    EXPECT_TRUE(Pause().panel->activeSelf()) << "back on the pause";
    EXPECT_TRUE(gm::Time::paused());

    // Either quit asks first, in its own words; the safe answer has the focus.
    gm::Text* question = Pause().confirm->transform().Find("Message")->gameObject().GetComponent<gm::Text>();
    std::string asked[2];
    Key(gm::KeyCode::Up);  // from the settings' button up to RESUME
    for (int i = 0; i < 2; ++i) {
        for (int down = 0; down < 2 + i; ++down) Key(gm::KeyCode::Down);
        ASSERT_EQ(Focus(), i == 0 ? "BtnQuitTitle" : "BtnQuitGame");
        Key(gm::KeyCode::Return);
        EXPECT_TRUE(Pause().confirm->activeSelf()) << "a question, not the end";
        EXPECT_EQ(Focus(), "BtnBack");
        asked[i] = question->text;
        Key(gm::KeyCode::Escape);
        EXPECT_FALSE(Pause().confirm->activeSelf());
        EXPECT_TRUE(Pause().isOpen());
        EXPECT_EQ(Focus(), "BtnResume") << "the pause opens afresh";
    }
    EXPECT_NE(asked[0], asked[1]);
    EXPECT_NE(asked[0].find("TITLE"), std::string::npos) << asked[0];
}

TEST_F(PausePanelTest, NoPauseOverAnotherPanelOrOnceTheLevelIsOver) {
    Play();
    ui->panelSetting->SetActive(true);
    Frames(1);
    Key(gm::KeyCode::Escape);
    EXPECT_FALSE(ui->panelSetting->activeSelf()) << "Escape closed the settings";
    EXPECT_FALSE(Pause().isOpen()) << "and opened no pause behind them";
    GameManager::Instance()->gameStage = GameStage::GameCompleted;
    Key(gm::KeyCode::Escape);
    EXPECT_FALSE(Pause().isOpen());
}

} // namespace
