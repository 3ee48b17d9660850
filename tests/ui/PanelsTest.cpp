// The small panels of the shipped "Game" scene: sound and vibration switches (saved across a
// restart; vibration rumbles the pad), the rating stars, the press-acting buttons and the popup that the space key
// closes.
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ObjectPooling.h"
#include "ui/ButtonController.h"
#include "ui/PopupController.h"
#include "ui/RatingPanel.h"
#include "base/SavedSetting.h"
#include "base/SoundSetting.h"
#include "base/VibrationSetting.h"
#include "characters/PlayerController.h"
#include "engine/core/Haptics.h"
#include "engine/core/WindowMode.h"
#include "engine/ui/Slider.h"
#include "support/LogCapture.h"
#include "ui/SettingController.h"
#include "ui/UI.h"
#include "support/TempDir.h"
#include "GameSceneTest.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

// Works the panels mostly as a player would, opening them from the buttons on ui and tapping their
// nodes, then checks which nodes show, what was saved and what the audio, haptics and window
// services were told. Load builds the scene anew, so a panel pointer taken before it must be
// fetched again. Preferences, volumes and handlers belong to the whole process: a restart is
// imitated by reopening the preference file and resetting the volumes by hand, and the tests that
// use a file return to memory preferences at their end.
class PanelsTest : public GameSceneTest {
protected:
    void Load() { LoadGame(); }
    // A tap at the middle of the node, through the event system.
    void Tap(gm::GameObject& node) {
        auto* rect = node.GetComponent<gm::RectTransform>();
        // A failed ASSERT here leaves only Tap, not the test that called it.
        ASSERT_TRUE(rect);
        scene->Service<gm::EventSystem>().Click(rect->ScreenRect().center());
        Frames(1);
    }
    template <class T>
    T* Panel(const gm::Ref<gm::GameObject>& panel) {
        // Gives null both for an unset panel and for one without a T, so callers can check the two
        // with one assert.
        return panel ? panel->GetComponent<T>() : nullptr;
    }
};

TEST_F(PanelsTest, SoundOffIsSavedMutesAtOnceAndStaysOffAfterARestart) {
    const gm::test::TempDir dir;
    const std::string db = dir.File("prefs.db");
    // A store on disk, so that the same file can be opened a second time below as a new run would.
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    Load();
    EXPECT_FLOAT_EQ(gm::AudioListener::volume(), 1) << "first launch: sound on";
    ASSERT_TRUE(ui->btnSetting->Click());
    Frames(1);
    auto* settings = Panel<SettingController>(ui->panelSetting);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->btnOnSound->activeSelf());
    EXPECT_FALSE(settings->btnOffSound->activeSelf());
    // The "on" node shows the present state, not the action: it is visible while sound is on, and
    // tapping it turns the sound off.
    Tap(*settings->btnOnSound);
    EXPECT_FLOAT_EQ(gm::AudioListener::volume(), 0);
    // The fallback is 1, so reading 0 proves that a value was really saved.
    EXPECT_EQ(gm::PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_TRUE(settings->btnOffSound->activeSelf());

    // A new run: the store read again from its file, the volume as a fresh process has it, and
    // the settings panel never opened.
    gm::AudioListener::SetVolume(1);
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    // The volume was just put back to 1, so the 0 that follows can only come from loading the
    // scene with the saved setting.
    Load();
    EXPECT_FLOAT_EQ(gm::AudioListener::volume(), 0) << "the next launch starts muted";
    // Swaps the file store out while dir still exists, so the store does not outlive the folder
    // its file is in.
    gm::test::UseMemoryPrefs();
}

TEST_F(PanelsTest, OnlyASavedOneTurnsTheSoundOn) {
    // 2 and -1 would pass a plain non-zero test; the setting must equal 1 exactly to count as on.
    for (int saved : {1, 0, 2, -1}) {
        gm::PlayerPrefs::SetInt("Sound", saved);
        EXPECT_EQ(SoundSetting::Apply(), saved == 1) << saved;
        EXPECT_FLOAT_EQ(gm::AudioListener::volume(), saved == 1 ? 1.0f : 0.0f) << saved;
    }
}

TEST_F(PanelsTest, TheVibrationSwitchIsSavedAndRumblesThePadOnAHitOnlyWhenOn) {
    std::vector<int> pulses;  // milliseconds asked for
    // Stands in for the pad and notes each pulse. It holds a reference to the local vector, so it
    // has to be removed before the test returns.
    gm::Haptics::SetPlayer([&](float, int ms) { pulses.push_back(ms); });
    Load();
    auto* player = scene->FindObjectOfType<PlayerController>();
    ASSERT_TRUE(player);
    player->TakeDamage(1);
    ASSERT_EQ(pulses.size(), 1u) << "on by default: a hit rumbles";

    ASSERT_TRUE(ui->btnSetting->Click());
    Frames(1);
    auto* settings = Panel<SettingController>(ui->panelSetting);
    Tap(*settings->btnOnVibration);
    EXPECT_FALSE(settings->isOnVibration);
    EXPECT_TRUE(settings->btnOffVibration->activeSelf());
    EXPECT_EQ(gm::PlayerPrefs::GetInt("Vibration", 1), 0);
    // The same hit as before, now with the switch off: the count must stay at 1.
    player->TakeDamage(1);
    EXPECT_EQ(pulses.size(), 1u) << "off: no rumble";

    Load();
    ASSERT_TRUE(ui->btnSetting->Click());
    Frames(1);
    // Loading made a new panel, so the old pointer is replaced before it is used.
    settings = Panel<SettingController>(ui->panelSetting);
    EXPECT_FALSE(settings->isOnVibration) << "still off in the next scene";
    EXPECT_TRUE(settings->btnOffVibration->activeSelf());

    gm::PlayerPrefs::SetInt("Vibration", 7);
    EXPECT_TRUE(VibrationSetting::On()) << "a damaged value is the default again";
    // The odd 7 was overwritten, not just ignored: with a fallback of -1, reading 1 means that 1
    // is what is stored.
    EXPECT_EQ(gm::PlayerPrefs::GetInt("Vibration", -1), 1);
    gm::Haptics::SetPlayer(nullptr);
}

TEST_F(PanelsTest, VolumesFullscreenAndShakeAreSavedAndComeBackAfterARestart) {
    const gm::test::TempDir dir;
    const std::string db = dir.File("prefs.db");
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    std::vector<bool> asked;
    // Records each request for full screen in place of a real window.
    gm::WindowMode::SetHandler([&](bool full) { asked.push_back(full); });
    Load();
    ASSERT_TRUE(ui->btnSetting->Click());
    Frames(1);
    auto* settings = Panel<SettingController>(ui->panelSetting);
    ASSERT_TRUE(settings && settings->sliderMusic && settings->sliderEffects);
    EXPECT_FLOAT_EQ(settings->sliderMusic->value(), 1) << "full volume until changed";
    settings->sliderMusic->SetValue(0.3f);
    settings->sliderEffects->SetValue(0.6f);
    EXPECT_FLOAT_EQ(gm::AudioListener::musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(gm::AudioListener::effectsVolume(), 0.6f);
    Tap(*settings->btnOffFullscreen);
    // Comparing the whole list also shows that one tap makes exactly one request.
    EXPECT_EQ(asked, std::vector<bool>{true});
    Tap(*settings->btnOnShake);
    EXPECT_TRUE(settings->btnOffShake->activeSelf());

    // A new run: the store read again from its file, the volumes as a fresh process has them.
    gm::AudioListener::SetMusicVolume(1);
    gm::AudioListener::SetEffectsVolume(1);
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    Load();
    // Checked before the settings are opened, so the levels must have been applied by the load and
    // not by the panel.
    EXPECT_FLOAT_EQ(gm::AudioListener::musicVolume(), 0.3f) << "from launch on";
    EXPECT_FLOAT_EQ(gm::AudioListener::effectsVolume(), 0.6f);
    ASSERT_TRUE(ui->btnSetting->Click());
    Frames(1);
    settings = Panel<SettingController>(ui->panelSetting);
    EXPECT_FLOAT_EQ(settings->sliderMusic->value(), 0.3f);
    EXPECT_TRUE(settings->btnOnFullscreen->activeSelf());
    EXPECT_TRUE(settings->btnOffShake->activeSelf());
    // The fallback is true, so false can only be the saved choice.
    EXPECT_FALSE(SavedSetting::Switch(SavedSetting::SCREEN_SHAKE, true));
    gm::test::UseMemoryPrefs();
}

TEST_F(PanelsTest, ABadSavedSettingIsLoggedAndReplacedByItsDefault) {
    gm::test::LogCapture log;
    gm::PlayerPrefs::SetInt(SavedSetting::FULLSCREEN, 3);
    // The default is the one the caller passes: false here for full screen, true below for the
    // shake.
    EXPECT_FALSE(SavedSetting::Switch(SavedSetting::FULLSCREEN, false));
    gm::PlayerPrefs::SetString(SavedSetting::SCREEN_SHAKE, "yes");
    EXPECT_TRUE(SavedSetting::Switch(SavedSetting::SCREEN_SHAKE, true)) << "the wrong type";
    // A level must lie between 0 and 1. These fall above it, below it and at infinity, and each is
    // replaced by the default of 1.
    for (float bad : {1.5f, -0.2f, std::numeric_limits<float>::infinity()}) {
        gm::PlayerPrefs::SetFloat(SoundSetting::MUSIC_VOLUME, bad);
        EXPECT_FLOAT_EQ(SavedSetting::Level(SoundSetting::MUSIC_VOLUME, 1), 1) << bad;
    }
    gm::PlayerPrefs::SetString(SavedSetting::LANGUAGE, "klingon");
    EXPECT_EQ(SavedSetting::Language(), "");
    // Each was written back good: read again, nothing more is logged.
    const int warnings = log.CountContaining("saved setting");
    // One for full screen, one for the shake, three for the volume and one for the language make
    // 6.
    EXPECT_EQ(warnings, 6);
    EXPECT_FALSE(SavedSetting::Switch(SavedSetting::FULLSCREEN, false));
    EXPECT_TRUE(SavedSetting::Switch(SavedSetting::SCREEN_SHAKE, true));
    EXPECT_FLOAT_EQ(SavedSetting::Level(SoundSetting::MUSIC_VOLUME, 1), 1);
    EXPECT_EQ(SavedSetting::Language(), "");
    EXPECT_EQ(log.CountContaining("saved setting"), warnings);
}

TEST_F(PanelsTest, AStarLightsItsCountAndBackClosesWithoutRating) {
    Load();
    ASSERT_TRUE(ui->btnRating->Click());
    Frames(1);
    auto* rating = Panel<RatingPanel>(ui->panelRating);
    ASSERT_TRUE(rating);
    ASSERT_EQ(rating->stars.size(), 5u);
    // Index 2 is the third star, so the rating is 3, and the first child of stars 0, 1 and 2 is
    // shown while those of 3 and 4 stay hidden.
    Tap(*rating->stars[2]);
    EXPECT_EQ(rating->currentStar, 3);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rating->stars[i]->transform().GetChild(0)->gameObject().activeSelf(), i < 3) << "star " << i;
    Tap(*rating->btnBack->gameObject());
    EXPECT_FALSE(ui->panelRating->activeSelf());
}

TEST_F(PanelsTest, ThePopupClosesOnItsButtonOrTheSpaceKeyWhichItKeepsFromTheStick) {
    Load();
    gm::GameObject& popup = *ui->popupNoVariableAds;
    ASSERT_TRUE(popup.GetComponent<PopupController>());
    EXPECT_FALSE(gm::Input::Claimed(gm::KeyCode::Space)) << "nothing holds the key while no popup shows";
    popup.SetActive(true);
    Frames(1);
    EXPECT_TRUE(gm::Input::Claimed(gm::KeyCode::Space));
    // The popup claims only the space key for closing, so Backspace must pass without effect.
    gm::Input::PressKey(gm::KeyCode::Backspace);
    Frames(2);
    EXPECT_TRUE(popup.activeSelf()) << "another key does nothing";
    gm::Input::PressKey(gm::KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(popup.activeSelf());
    // The claim has to end with the popup, or the stick would go on missing the key after it
    // closed.
    EXPECT_FALSE(gm::Input::Claimed(gm::KeyCode::Space));

    popup.SetActive(true);
    Frames(1);
    // The button closes the popup within the click itself; no frame runs before the check.
    ASSERT_TRUE(popup.GetComponent<PopupController>()->closePopup->Click());
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(PanelsTest, AButtonActsOnPressTintsWhileHeldAndAnAdvertButtonPulses) {
    Load();
    struct Case {
        // The pulse needs both an image and the ADs type; either one alone leaves the scale still.
        bool image;
        ButtonType type;
        bool pulses;
    } cases[] = {{true, ButtonType::Normal, false}, {true, ButtonType::ADs, true}, {false, ButtonType::ADs, false},
                 {false, ButtonType::Normal, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        gm::GameObject* node = scene->CreateObject("Btn" + std::to_string(n++), &ui->transform());
        // Kept inactive while it is put together, so that the button wakes with its image, type
        // and CallFunc already set.
        node->SetActive(false);
        auto* rect = node->AddComponent<gm::RectTransform>();
        rect->sizeDelta = {200, 100};
        gm::Image* image = c.image ? node->AddComponent<gm::Image>() : nullptr;
        // A colour that is neither white nor the pressed tint, so the check after release shows
        // that the button's own colour came back.
        if (image) image->color = gm::Color(0.2f, 0.4f, 0.6f, 1);
        auto* button = node->AddComponent<ButtonController>();
        button->buttonType = c.type;
        int calls = 0;
        button->CallFunc = [&] { ++calls; };
        node->SetActive(true);
        // Time enough for a pulse to carry the scale past 1.01; a button without one stays below
        // that.
        Frames(40);
        EXPECT_EQ(node->transform().localScale().x > 1.01f, c.pulses);
        gm::PointerEventData e;
        // Calls the handler directly, so the press does not depend on where the node lies on the
        // screen.
        button->OnPointerDown(e);
        EXPECT_EQ(calls, 1) << "on press, not on release";
        if (image) {
            EXPECT_EQ(image->color, gm::Color(0.8f, 0.8f, 0.8f, 1));
        }
        button->OnPointerUp(e);
        // Still one call: the release restores the colour but does not act a second time.
        EXPECT_EQ(calls, 1);
        if (image) {
            EXPECT_EQ(image->color, gm::Color(0.2f, 0.4f, 0.6f, 1));
        }
        node->SetActive(false);
    }
}

} // namespace
