#pragma once
// A scene of its own for each audio test, game time from zero, a clean mixer and global controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/EngineGlobals.h"
#include "support/TempContent.h"

namespace gm::test {

class AudioTest : public EngineTest {
protected:
    AudioTest() {
        ResetAudio();
        Scene::SetActive(&scene);
    }
    ~AudioTest() override {
        Scene::SetActive(nullptr);
        ResetAudio();
    }
    static void ResetAudio() {
        AudioMixer::Instance().Reset();
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    // A constant clip: its samples say which clip and gain a mix came from.
    static AudioClipPtr Tone(const std::string& name, float seconds, float level = 0.5f) {
        return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), level));
    }
    AudioSource* MakeSource(const std::string& name = "Sfx") {
        return scene.CreateObject(name)->AddComponent<AudioSource>();
    }
    void Tick(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) scene.Tick(dt);
    }
    static const std::deque<PlayRecord>& Records() { return AudioMixer::Instance().nullBackend()->records(); }
    static std::vector<AudioMixer::VoiceInfo> Voices() { return AudioMixer::Instance().Voices(); }

    Scene scene{"AudioTest"};
};


} // namespace gm::test
