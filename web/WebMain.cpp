// The browser build's program: the same game as the desktop's, its options taken from the page's
// address (pre.js), its end reported to the page so the run report can be read there.
#include <emscripten.h>

#include <string>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "characters/PlayerController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "ui/TitlePanel.h"

// What the page (and the browser test) can ask of a running game: the scene, game time, the
// gunman's place and dash, and where the title's PLAY button is while the title shows (screen pixels
// from the bottom-left, and the screen's size). Read between frames, on the main thread.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gunman_state() {
    static std::string text;
    const gunman::PlayerController* player = gm::FindObjectOfType<gunman::PlayerController>();
    std::string playerJson = "null";
    if (player) {
        const gm::Vec3 p = player->transform().position();
        playerJson = fmt::format(R"({{"x":{:.3f},"y":{:.3f},"z":{:.3f},"dashReady":{}}})", p.x, p.y, p.z,
                                 player->IsDashReady() ? "true" : "false");
    }
    std::string playJson = "null";
    const gunman::TitlePanel* title = gm::FindObjectOfType<gunman::TitlePanel>();
    const gm::Button* play = title ? title->btnPlay.Get() : nullptr;
    if (play && play->isActiveAndEnabled() && title->panel && title->panel->activeInHierarchy()) {
        if (const auto* rect = play->GetComponent<gm::RectTransform>()) {
            const auto centre = rect->ScreenRect().center();
            playJson = fmt::format(R"({{"x":{:.1f},"y":{:.1f}}})", centre.x, centre.y);
        }
    }
    text = fmt::format(R"({{"scene":"{}","time":{:.3f},"frame":{},"player":{},"play":{},"screen":[{},{}]}})",
                       gm::SceneManager::GetActiveSceneName(), gm::Time::time(), gm::Time::frameCount(), playerJson,
                       playJson, gm::Screen::width(), gm::Screen::height());
    return text.c_str();
}

extern "C" void gunman_keep_runtime_helpers();  // web/library.js

int main(int argc, char** argv) {
    gunman_keep_runtime_helpers();
    const int code = gunman::RunGunman(argc, argv);
    EM_ASM({
        if (Module.gunmanExited) Module.gunmanExited($0);
    }, code);
    return code;
}
