#pragma once
// Every sound of the game goes through here by its index in the sound table. Effects share one
// source, so the volume of the latest effect is also the volume of those still ringing.
#include <vector>

#include "engine/core/Ref.h"
#include "game/Audio.h"
#include "base/Singleton.h"

namespace gm {
class AudioSource;
}

namespace gunman {

class AudioManager : public Singleton<AudioManager> {
public:
    std::vector<Audio> audio;
    gm::Ref<gm::AudioSource> musicSource;
    gm::Ref<gm::AudioSource> sfxSource;
    // The entry the scene's music starts with (-1: none).
    int music = -1;

    // The saved sound setting takes effect with the scene, before any panel opens.
    void Awake() override;
    void Start() override;
    void PlayOneShot(int index);
    // Loops the entry on the music source at its volume times the saved music volume; the entry
    // already playing goes on undisturbed.
    void PlayMusic(int index);
    void PauseAudio();
    void ResumeAudio();

    void Describe(gm::Fields& f) override;

private:
    // The entry, or null (logged) for an index outside the table.
    const Audio* Entry(int index) const;
};

} // namespace gunman
