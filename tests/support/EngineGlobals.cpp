#include "support/EngineGlobals.h"

#include "engine/core/Input.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Screen.h"

namespace gm::test {

void ResetEngineGlobals() {
    Scene::SetActive(nullptr);
    MainThreadQueue::Clear();
    PlayerPrefs::UseMemory();
    Settings::SetCurrent({});
    Time::Reset();
    Input::Reset();
    Screen::Reset();
}

} // namespace gm::test
