#pragma once
// The first scene's controller: a "Loading" caption with a few dots that come and go, and after two
// seconds (and the device's identity known, or 2 s of the wall clock more) the game scene loaded in
// the background.
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Behaviour.h"

namespace gm {
class Image;
class Text;
}

namespace gunman {

class LoadingController : public gm::Behaviour {
public:
    gm::Ref<gm::Text> loadingText;
    // A bar that fills over the wait (optional).
    gm::Ref<gm::Image> progressFill;

    static constexpr float kDelayLoadGame = 2.0f;
    // Then at most this long (wall clock) for the device identity before "Game" is loaded.
    static constexpr double kIdentityWaitSeconds = 2.0;
    // While waiting, the main thread looks at its queue this often.
    static constexpr int kIdentityPollMs = 1;
    // Each caption stays up a random time in this range.
    static constexpr float kCaptionMin = 0.2f;
    static constexpr float kCaptionMax = 0.4f;

    // The saved sound setting holds from launch.
    void Awake() override;
    void Start() override { StartCoroutine(Starting()); }
    void Update() override;
    void Describe(gm::Fields& f) override;

    // The suffix after "" -> "." -> ".." -> "..." -> "".
    static std::string NextSuffix(const std::string& suffix);

private:
    gm::Routine Starting();
    gm::Routine LoadSceneAsysc();
    gm::Routine Loading();

    float elapsed_ = 0;
};

} // namespace gunman
