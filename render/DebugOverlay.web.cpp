#include "render/DebugOverlay.h"

// The browser build leaves the debug overlay out: F1 does nothing there.
namespace gm::render {

DebugOverlay::~DebugOverlay() = default;

bool DebugOverlay::Init(Window&, std::string&) { return true; }
void DebugOverlay::ProcessEvent(const SDL_Event&) {}
bool DebugOverlay::wantsMouse() const { return false; }
bool DebugOverlay::wantsKeyboard() const { return false; }
void DebugOverlay::Draw(Scene&, const FrameStats&, const RenderStats&) {}

} // namespace gm::render
