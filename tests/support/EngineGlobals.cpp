/*
 * Returns the engine's process-wide state to its defaults, one subsystem after another, dropping
 * the active scene and installed handlers along with settings, queued work and clocks.
 */
#include "support/EngineGlobals.h"

#include "engine/core/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/WindowMode.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Screen.h"

namespace gm::test {

void ResetEngineGlobals() {
    Scene::SetActive(nullptr);
    MainThreadQueue::Clear();
    UseMemoryPrefs();
    Settings::SetCurrent({});
    Time::Reset();
    Input::Reset();
    Haptics::SetPlayer(nullptr);
    WindowMode::SetHandler(nullptr);
    Screen::Reset();
}

// A new store is made on every call, so nothing written earlier can be read afterwards.
void UseMemoryPrefs() { PlayerPrefs::Use(std::make_shared<MemoryPreferenceStore>()); }

} // namespace gm::test
