#include "game/LoadingController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

GM_REGISTER_COMPONENT(LoadingController)

void LoadingController::Describe(gm::Fields& f) { f.Field("loadingText", loadingText); }

std::string LoadingController::NextSuffix(const std::string& suffix) {
    return suffix.size() >= 3 ? std::string() : suffix + ".";
}

gm::Routine LoadingController::Starting() {
    StartCoroutine(Loading());
    gm::WaitForSeconds wait{kDelayLoadGame};
    co_await wait;
    StartCoroutine(LoadSceneAsysc());
}

gm::Routine LoadingController::LoadSceneAsysc() {
    auto operation = gm::SceneManager::LoadSceneAsync("Game");
    while (!operation->isDone) {
        gm::NextFrame next;
        co_await next;
    }
}

gm::Routine LoadingController::Loading() {
    std::string suffix;
    for (;;) {
        if (gm::Text* caption = loadingText.Get()) caption->text = "Loading" + suffix;
        suffix = NextSuffix(suffix);
        gm::WaitForSeconds wait{gm::Random::Range(kCaptionMin, kCaptionMax)};
        co_await wait;
    }
}
