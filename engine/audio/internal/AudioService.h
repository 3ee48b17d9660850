#pragma once
// The scene's side of audio: after the LateUpdates it hands every active source's settings to the
// mixer and lets the mixer move on (in game time when there is no device) and drop ended voices.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace gm {

class Scene;
class AudioSource;

class AudioService : public SceneService {
public:
    explicit AudioService(Scene& scene) : scene_(&scene) {}
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void RunPhase(ScenePhase phase) override;

private:
    Scene* scene_;
    std::vector<Ref<AudioSource>> sources_;
};

} // namespace gm
