// Sources, the mixer and the null backend: what played and at what volume, playback that ends with
// the clip in game time, loops, pauses, volume changes that reach sounds under way, and the mix.
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// Plays short constant tones through sources and checks three views of the result: the null
// backend's record of each play, the mixer's list of live voices, and the samples that Mix writes.
// Most tests move game time with Tick, 0.1 s a frame, so a clip of 0.5 s ends on the fifth tick
// after it starts. The mix test calls the mixer directly and needs no frames. The mixer, the
// global volume and the global pause are shared by all sources, and the fixture resets them around
// each test.
TEST_F(AudioTest, RecordsEveryPlayWithSourceVolumeOneShotScaleAndGlobalVolume) {
    AudioSource* sfx = MakeSource("Sfx");
    sfx->volume = 0.5f;
    sfx->clip = Tone("Music", 2);
    Tick();
    sfx->Play();
    sfx->PlayOneShot(Tone("Hit", 0.2f), 0.5f);
    // Silence does not suppress a play: Coin and the muted Door are still recorded, with volume 0.
    AudioListener::SetVolume(0);  // the sound switch off
    sfx->PlayOneShot(Tone("Coin", 0.2f));
    AudioListener::SetVolume(1);
    sfx->mute = true;
    sfx->PlayOneShot(Tone("Door", 0.2f));

    struct Expected {
        const char* clip;
        float volume;
        bool oneShot;
    };
    // The recorded volume is source volume times one-shot scale times global volume: Hit is 0.5 *
    // 0.5 * 1 = 0.25, and Coin is 0.5 * 1 * 0 = 0. Putting the global volume back to 1 before Door
    // leaves mute as the only cause of its 0.
    const Expected expected[] = {{"Music", 0.5f, false}, {"Hit", 0.25f, true}, {"Coin", 0, true}, {"Door", 0, true}};
    ASSERT_EQ(Records().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].clip);
        EXPECT_EQ(Records()[i].clip, expected[i].clip);
        EXPECT_FLOAT_EQ(Records()[i].volume, expected[i].volume);
        EXPECT_EQ(Records()[i].oneShot, expected[i].oneShot);
        EXPECT_EQ(Records()[i].source, sfx->Handle());
        EXPECT_EQ(Records()[i].sourceName, "Sfx");
        // One tick of 0.1 s ran before the first play, and none between the plays, so they share
        // one time.
        EXPECT_FLOAT_EQ(Records()[i].time, 0.1f);
    }
}

TEST_F(AudioTest, PlaybackEndsWithTheClipInGameTimeUnlessLooping) {
    AudioSource* once = MakeSource("Once");
    AudioSource* looped = MakeSource("Looped");
    once->clip = looped->clip = Tone("Half", 0.5f);
    looped->loop = true;
    once->Play();
    looped->Play();
    once->PlayOneShot(Tone("Short", 0.25f));
    Tick(2);
    // At 0.2 s all three are live: two clips and the one-shot, which is a voice of its own beside
    // the clip of the same source.
    EXPECT_EQ(Voices().size(), 3u);
    Tick(1);  // 0.3 s: the 0.25 s one-shot is over, the clip goes on
    EXPECT_EQ(Voices().size(), 2u);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.3f, 1e-4);
    Tick(1);
    EXPECT_TRUE(once->isPlaying());
    Tick(1);  // 0.5 s
    EXPECT_FALSE(once->isPlaying());
    // A finished clip reads as time 0, not as its length.
    EXPECT_EQ(once->time(), 0);
    EXPECT_TRUE(looped->isPlaying());
    Tick(3);
    EXPECT_TRUE(looped->isPlaying());
    // Eight ticks are 0.8 s. The loop wrapped at 0.5 s, so the second pass stands at 0.3 s.
    EXPECT_NEAR(looped->time(), 0.3f, 1e-4);
    // Turning the loop off lets the current pass finish.
    looped->loop = false;
    // From 0.3 s, two more ticks bring the pass to its end at 0.5 s, where it stops instead of
    // wrapping.
    Tick(2);
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioTest, ASoundPlayedDuringAFrameStartsMovingTheNextFrame) {
    AudioSource* sfx = MakeSource();
    sfx->clip = Tone("Half", 0.5f);
    scene.CreateObject("Player")->AddComponent<AudioSource>();
    // Played from inside the frame: the frame's own time does not count towards it.
    struct Trigger : Component {
        AudioSource* target = nullptr;
        void Update() override {
            // Clearing target after the first Play keeps later frames from restarting the clip,
            // which would hold its time near zero.
            if (target) target->Play(), target = nullptr;
        }
    };
    scene.CreateObject("Trigger")->AddComponent<Trigger>()->target = sfx;
    Tick();
    EXPECT_EQ(sfx->time(), 0);
    // Four ticks after the starting frame make 0.4 s, still inside the clip. Had the starting
    // frame counted too, the clip would be over here.
    Tick(4);
    EXPECT_TRUE(sfx->isPlaying());
    Tick();
    EXPECT_FALSE(sfx->isPlaying());
}

TEST_F(AudioTest, OneShotsFollowLaterVolumeChangesOfTheirSource) {
    AudioSource* sfx = MakeSource();
    sfx->volume = 1;
    sfx->PlayOneShot(Tone("First", 1), 0.5f);
    Tick();
    sfx->volume = 0.4f;  // the sound player sets the next effect's volume
    sfx->PlayOneShot(Tone("Second", 1));
    Tick();
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 2u);
    // The first voice keeps its own scale and takes the source's new volume: 0.4 * 0.5 = 0.2. The
    // second has scale 1 and gets 0.4.
    EXPECT_FLOAT_EQ(voices[0].gain, 0.2f);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.4f);
    AudioListener::SetVolume(0);
    // Voices has to be asked again, since the earlier list is a copy. No tick runs in between, so
    // the global volume shows in the gain at once.
    for (const auto& v : Voices()) EXPECT_EQ(v.gain, 0);
}

TEST_F(AudioTest, PausesHoldPlaybackWhereItIs) {
    AudioSource* sfx = MakeSource();
    sfx->clip = Tone("Clip", 1);
    sfx->Play();
    Tick(2);
    AudioListener::SetPause(true);
    // 20 ticks are 2 s, twice the clip's length, so a clip that kept running would have ended.
    Tick(20);
    EXPECT_TRUE(sfx->isPlaying());  // the global pause halts time, not the sound
    EXPECT_NEAR(sfx->time(), 0.2f, 1e-4);
    AudioListener::SetPause(false);
    sfx->Pause();
    Tick(20);
    // Unlike the global pause, a source's own Pause makes isPlaying false, though the position is
    // kept for UnPause.
    EXPECT_FALSE(sfx->isPlaying());
    sfx->UnPause();
    EXPECT_TRUE(sfx->isPlaying());
    Tick(3);
    // 0.2 s before the pauses and three ticks after them make 0.5 s; neither pause added anything.
    EXPECT_NEAR(sfx->time(), 0.5f, 1e-4);
    // Play starts over; Stop ends everything the source plays.
    sfx->Play();
    sfx->PlayOneShot(Tone("Extra", 1));
    Tick();
    EXPECT_NEAR(sfx->time(), 0.1f, 1e-4);
    sfx->Stop();
    EXPECT_FALSE(sfx->isPlaying());
    Tick();
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesFallSilentAndRefuseToPlay) {
    AudioSource* a = MakeSource("A");
    AudioSource* b = MakeSource("B");
    a->clip = b->clip = Tone("Clip", 5);
    a->loop = b->loop = true;
    a->Play();
    b->Play();
    b->PlayOneShot(Tone("Tail", 5));
    Tick();
    a->gameObject()->SetActive(false);
    scene.Destroy(b->gameObject());
    // The clips loop or last 5 s, so only the deactivation and the destruction can have emptied
    // the voice list after this tick.
    Tick();
    EXPECT_TRUE(Voices().empty());

    LogCapture log;
    a->Play();
    a->PlayOneShot(Tone("Hit", 1));
    // Play and PlayOneShot on the inactive object log one line each and record nothing.
    EXPECT_EQ(log.CountContaining("Can not"), 2);
    // The object is active again before the null clip is tried, so the message is about the clip
    // and not about a source that can not play.
    a->gameObject()->SetActive(true);
    a->PlayOneShot(nullptr);
    EXPECT_TRUE(log.HasLine("PlayOneShot was called with a null AudioClip."));
    // Re-activated, it plays its clip again (playOnAwake); nothing else got through.
    ASSERT_EQ(Records().size(), 4u);
    EXPECT_EQ(Records()[3].clip, "Clip");
    EXPECT_EQ(Records()[3].sourceName, "A");
}

TEST_F(AudioTest, MixAddsVoicesAtTheirGainAndPitchAndClamps) {
    AudioSource* sfx = MakeSource();
    sfx->volume = 0.5f;
    sfx->PlayOneShot(Tone("A", 0.01f, 0.4f));
    // The one-shot scale may exceed 1: 0.5 * 2 gives B a gain of 1, so its level of 0.2 reaches
    // the mix unchanged.
    sfx->PlayOneShot(Tone("B", 0.05f, 0.2f), 2);
    std::vector<float> out(1000);
    AudioMixer::Instance().Mix(out.data(), 1000, AudioClip::kSampleRate);
    EXPECT_NEAR(out[10], 0.4f * 0.5f + 0.2f * 1.0f, 1e-6);
    EXPECT_NEAR(out[500], 0.2f, 1e-6);  // A's 441 samples are over
    // Mixing alone carried A past its end, and Update then drops it. B has 2205 samples, of which
    // 1000 were mixed, so it stays.
    AudioMixer::Instance().Update();
    EXPECT_EQ(Voices().size(), 1u);

    // Reset removes what is left of B, which would otherwise add to the next mix.
    AudioMixer::Instance().Reset();
    sfx->volume = 1;
    sfx->pitch = 2;
    sfx->clip = Tone("Loud", 0.01f, 0.9f);
    sfx->Play();
    sfx->PlayOneShot(Tone("Loud2", 0.02f, 0.9f));
    AudioMixer::Instance().Mix(out.data(), 1000, AudioClip::kSampleRate);
    // Both tones sound here at gain 1, and 0.9 + 0.9 = 1.8 is held to 1.
    EXPECT_EQ(out[10], 1.0f);  // clamped
    // The source's pitch plays both twice as fast: 441 samples last 220 frames, 882 last 441.
    EXPECT_NEAR(out[300], 0.9f, 1e-6);
    EXPECT_EQ(out[450], 0);
    EXPECT_FALSE(sfx->isPlaying());

    AudioListener::SetPause(true);
    AudioMixer::Instance().Mix(out.data(), 100, AudioClip::kSampleRate);
    // These samples held 1.0 from the previous mix, so zeros show that Mix overwrites the buffer
    // while paused instead of leaving or adding to it.
    EXPECT_EQ(*std::max_element(out.begin(), out.begin() + 100), 0);
}

TEST_F(AudioTest, ContentSetsClipsByPathAndPlayOnAwakeStartsThem) {
    TempContent content;
    content.Write("layers.json", R"({"layers": ["Default"]})");
    content.Write("resources/Sound/Beep.json", R"({ "layers": [ { "length": 0.3, "frequency": 880 } ] })");
    // Music leaves playOnAwake out and starts on load, so it defaults to true. Sfx turns it off
    // and has an explicit null clip, which is accepted.
    content.Write("scenes/Main.json", R"({ "objects": [
        { "name": "Music", "components": [ { "type": "AudioSource", "clip": "Sound/Beep", "loop": true, "volume": 0.3 } ] },
        { "name": "Sfx", "components": [ { "type": "AudioSource", "playOnAwake": false, "clip": null } ] },
        { "name": "Camera", "components": [ { "type": "AudioListener" } ] } ] })");
    content.Write("scenes/Broken.json", R"({ "objects": [
        { "name": "Sfx", "components": [ { "type": "AudioSource", "clip": "Sound/Nope" } ] } ] })");
    std::string error;
    ASSERT_TRUE(ContentLoader::Install(error)) << error;
    ASSERT_TRUE(ContentLoader::LoadScene(scene, "Main", error)) << error;
    auto* music = scene.Find("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name(), "Beep");
    EXPECT_NEAR(music->clip->length(), 0.3f, 1e-4);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(scene.Find("Sfx")->GetComponent<AudioSource>()->isPlaying());
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_FLOAT_EQ(Records()[0].volume, 0.3f);
    EXPECT_EQ(WriteComponentFields(*music, nullptr)["clip"], "Sound/Beep");
    // This compares the clip pointers, so a second load of the path has to give the same object,
    // not an equal copy.
    EXPECT_EQ(music->clip, AudioClip::Load("Sound/Beep")) << "clips are cached by path";

    // The failing scene goes into a Scene of its own, apart from the objects already checked.
    Scene other("Other");
    EXPECT_FALSE(ContentLoader::LoadScene(other, "Broken", error));
    EXPECT_NE(error.find("clip"), std::string::npos) << error;
    EXPECT_NE(error.find("Sound/Nope"), std::string::npos) << error;
}

} // namespace
} // namespace gm::test
