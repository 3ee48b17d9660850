#pragma once
// Steps the scene's enabled animators and clip players once a frame, after the components' Updates
// (the routines phase), in the order they were enabled.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace gm {

class Scene;
class Animator;
class Animation;

class AnimatorService : public SceneService {
public:
    explicit AnimatorService(Scene&) {}

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(Animation& a);
    void Remove(Animation& a);

    // One frame of dt seconds (the phase hook passes the frame's game time).
    void Step(float dt);
    void RunPhase(ScenePhase phase) override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> clips_;
};

} // namespace gm
