#pragma once
// The F1 debug overlay (Dear ImGui): the scene tree, the selected object's transform and every
// component's described fields, live and editable (a field takes a JSON value on Enter), the frame
// timings, the saved preferences and the adverts.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

union SDL_Event;

namespace gm {
class Scene;
} // namespace gm

namespace gm::render {

class Window;
class FrameStats;
struct RenderStats;

class DebugOverlay {
public:
    DebugOverlay() = default;
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    bool Init(Window& window, std::string& error);
    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    void ProcessEvent(const SDL_Event& event);
    // While shown, what ImGui is using; the game does not get it then.
    bool wantsMouse() const;
    bool wantsKeyboard() const;
    // Builds and draws the overlay into the bound framebuffer when it is shown.
    void Draw(Scene& scene, const FrameStats& frames, const RenderStats& render);

private:
    void SceneTree(Scene& scene);
    void TreeNode(GameObject& object);
    void Inspector(Scene& scene);
    void Timings(const FrameStats& frames, const RenderStats& render);
    void Preferences();
    // The advert network's units and requests, and the facade's counters and quotas.
    void Adverts();

    bool initialised_ = false;
    bool visible_ = false;
    Ref<GameObject> selected_;
    std::string fieldError_;
};

} // namespace gm::render
