#include "game/LoadingController.h"

#include <chrono>
#include <thread>

#include "base/SceneNames.h"
#include "base/SoundSetting.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/GameHelper.h"

namespace gunman {

GM_REGISTER_COMPONENT(LoadingController)

void LoadingController::Describe(gm::Fields& f) { f.Field("loadingText", loadingText).Field("progressFill", progressFill); }

void LoadingController::Update() {
    elapsed_ += gm::Time::deltaTime();
    if (gm::Image* fill = progressFill.Get()) fill->SetFillAmount(elapsed_ / kDelayLoadGame);
}

void LoadingController::Awake() { SoundSetting::Apply(); }

std::string LoadingController::NextSuffix(const std::string& suffix) {
    return suffix.size() >= 3 ? std::string() : suffix + ".";
}

gm::Routine LoadingController::Starting() {
    StartCoroutine(Loading());
    gm::WaitForSeconds wait{kDelayLoadGame};
    co_await wait;
    // The game's first reports carry the device's country and advertising id: wait for the device
    // layer to answer, a bounded time of the wall clock. The wait stays inside this frame (the device
    // layer's answers are taken from the main-thread queue as they come), so the loading scene lasts
    // the same frames on every run and a headless run stays reproducible however busy the machine is.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kIdentityWaitSeconds);
    for (;;) {
        const GameHelper* helper = GameHelper::Instance();
        if (!helper || helper->IdentityKnown()) break;
        if (std::chrono::steady_clock::now() >= giveUp) {
            gm::Log::Warningf("Loading: the device identity did not arrive within {} s; going on without it",
                              kIdentityWaitSeconds);
            break;
        }
        if (gm::MainThreadQueue::Pending() > 0)
            gm::MainThreadQueue::Drain();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdentityPollMs));
    }
    StartCoroutine(LoadSceneAsysc());
}

gm::Routine LoadingController::LoadSceneAsysc() {
    auto operation = gm::SceneManager::LoadSceneAsync(scenes::kGame);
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

} // namespace gunman
