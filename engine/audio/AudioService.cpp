/*
 * Tracks the scene's audio sources and, after the LateUpdates, copies their current settings to
 * the mixer.
 */
#include "engine/audio/internal/AudioService.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace gm {

void AudioService::Add(AudioSource& source) {
    Ref<AudioSource> ref(source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioService::Remove(AudioSource& source) {
    Ref<AudioSource> ref(source);
    // Dead references are swept out along with the source.
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return r == ref || !r; });
}

void AudioService::RunPhase(ScenePhase phase) {
    if (phase != ScenePhase::AfterLateUpdate) return;
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (const Ref<AudioSource>& r : sources_)
        if (AudioSource* s = r.Get()) s->SyncToMixer();
    // Runs after the sync, so voices move on with this frame's pitch, loop and pause settings.
    AudioMixer::Instance().Update();
}

} // namespace gm
