// The sound player: effects share one source, so the latest effect's volume is the volume of every
// effect still ringing; music replaces itself; a bad index plays nothing.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "base/SoundSetting.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AudioManager.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

// Builds a manager with two sources and a three-entry sound table, then checks its calls through
// what the sources, the listener and the mixer report afterwards. A test that looks at sounding
// voices calls the manager, ticks the scene and reads the mixer's voice list. Mixer and listener
// are shared by the whole process, so SetUp and TearDown both reset the voices and the pause flag,
// and no test inherits sound from another.
class AudioManagerTest : public gm::test::EngineTest {
protected:
    void SetUp() override {
        gm::AudioMixer::Instance().Reset();
        gm::AudioListener::SetPause(false);
        gm::Scene::SetActive(&scene);
        gm::GameObject* o = scene.CreateObject("AudioManager");
        sfx = scene.CreateObject("Sfx", &o->transform())->AddComponent<gm::AudioSource>();
        music = scene.CreateObject("Music", &o->transform())->AddComponent<gm::AudioSource>();
        manager = o->AddComponent<AudioManager>();
        manager->sfxSource = sfx;
        manager->musicSource = music;
        // Indices 0 and 1 are effects and 2 is the looping theme. The three volumes differ, so a
        // check can tell which entry's volume was used.
        manager->audio = {Entry("Death", 0.8f, false), Entry("Hit", 0.3f, false), Entry("Theme", 0.5f, true)};
    }
    void TearDown() override {
        gm::AudioMixer::Instance().Reset();
        gm::AudioListener::SetPause(false);
    }
    // The clip is a constant 0.5 for kSampleRate samples, long enough that a voice is still
    // sounding after the frames these tests run.
    static Audio Entry(const char* name, float volume, bool loop) {
        Audio a;
        a.sound = gm::AudioClip::Create(name, std::vector<float>(gm::AudioClip::kSampleRate, 0.5f));
        a.volume = volume;
        a.isloop = loop;
        return a;
    }
    static std::vector<gm::AudioMixer::VoiceInfo> Voices() { return gm::AudioMixer::Instance().Voices(); }

    gm::Scene scene{"test"};
    gm::AudioSource* sfx = nullptr;
    gm::AudioSource* music = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EffectsOverlapAndTheLatestVolumeAppliesToAll) {
    manager->PlayOneShot(0);
    scene.Tick(1.0f / 60);
    // Entry 0 set the shared source to 0.8; this call lowers it to 0.3 while the first clip still
    // rings.
    manager->PlayOneShot(1);
    scene.Tick(1.0f / 60);
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 2u) << "both effects sound";
    EXPECT_EQ(voices[0].clip, "Death");
    EXPECT_EQ(voices[1].clip, "Hit");
    for (const auto& v : voices) {
        EXPECT_TRUE(v.oneShot);
        // "Death" was started at 0.8, so 0.3 here means that gain is read from the source while
        // playing and not fixed when the effect starts.
        EXPECT_FLOAT_EQ(v.gain, 0.3f) << v.clip;
    }
    EXPECT_FLOAT_EQ(sfx->volume, 0.3f);
    EXPECT_FALSE(sfx->loop);
}

TEST_F(AudioManagerTest, MusicTakesTheEntrysClipLoopAndVolume) {
    manager->PlayMusic(2);
    EXPECT_EQ(music->clip, manager->audio[2].sound);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->isPlaying());
    manager->PauseAudio();
    EXPECT_TRUE(gm::AudioListener::pause());
    manager->ResumeAudio();
    EXPECT_FALSE(gm::AudioListener::pause());
}

// The saved music volume scales the music group the source plays in (the entry keeps its own);
// asking again for the theme that plays leaves it going (a boss area's trigger does not restart it),
// and the sound switch silences the music with the rest.
TEST_F(AudioManagerTest, MusicFollowsTheSavedVolumeKeepsPlayingAndObeysTheSoundSwitch) {
    gm::PlayerPrefs::SetFloat(SoundSetting::MUSIC_VOLUME, 0.5f);
    // Writing the preference is only half of a change: Apply carries the saved value over to the
    // listener, so each write in this test is followed by it.
    SoundSetting::Apply();
    manager->PlayMusic(2);
    EXPECT_FLOAT_EQ(music->volume, 0.5f) << "the entry's own volume";
    EXPECT_FLOAT_EQ(gm::AudioListener::musicVolume(), 0.5f) << "the saved one, on the music group";
    // 30 ticks of 1/60 s put the theme about 0.5 s in. Had the second PlayMusic restarted it, the
    // position after one more tick would be near 0.017, far below the 0.4 checked.
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
    manager->PlayMusic(2);
    scene.Tick(1.0f / 60);
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_GT(voices[0].position, 0.4) << "not started over";
    EXPECT_GT(voices[0].gain, 0);
    // One value below the range, one above it and one that is no number. Clamping would turn -3
    // into 0, so expecting 1.0 for all three pins a fallback to the default, not a clamp.
    for (const float bad : {-3.0f, 7.0f, std::nanf("")}) {
        gm::PlayerPrefs::SetFloat(SoundSetting::MUSIC_VOLUME, bad);
        SoundSetting::Apply();
        EXPECT_FLOAT_EQ(gm::AudioListener::musicVolume(), 1.0f) << "a bad saved volume is the default again";
    }
    gm::PlayerPrefs::SetInt(SoundSetting::SOUND, 0);
    SoundSetting::Apply();
    scene.Tick(1.0f / 60);
    // The voice must still be listed: at(0) throws on an empty list, so the switch mutes the music
    // without ending it.
    EXPECT_EQ(Voices().at(0).gain, 0) << "the sound switch is off";
    // TearDown has no step for the sound switch, so the test turns it back on itself.
    gm::PlayerPrefs::SetInt(SoundSetting::SOUND, 1);
    SoundSetting::Apply();
}

TEST_F(AudioManagerTest, AnIndexOutsideTheTableIsLoggedAndPlaysNothing) {
    gm::test::LogCapture log;
    // The table holds indices 0 to 2, so 3 is the first one past the end, and -1 covers the
    // negative side.
    manager->PlayOneShot(3);
    manager->PlayOneShot(-1);
    manager->PlayMusic(12);
    EXPECT_EQ(log.CountContaining("AudioManager: no sound"), 3);
    EXPECT_TRUE(Voices().empty());
    // 1 is the volume the source had before the calls, so a rejected index must be caught before
    // the source is changed.
    EXPECT_FLOAT_EQ(sfx->volume, 1) << "the source is left as it was";
}

} // namespace
