#pragma once
// The update prompt: a card over the game with the remote update's title and description, "UPDATE"
// (opens the update's https link, or the store page when it names none) and, for an offer the
// player may put off (status 1), "LATER". It shows when a level starts and when the remote
// configuration brings an update in mid-level; the game stands still under it.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class Button;
class GameObject;
class Text;
} // namespace gm

namespace gunman {

struct GameUpdateInfo;

class UpdatePrompt : public gm::Component {
public:
    gm::Ref<gm::GameObject> panel;
    gm::Ref<gm::Text> txtTitle;
    gm::Ref<gm::Text> txtDescription;
    gm::Ref<gm::Button> btnUpdate;
    gm::Ref<gm::Button> btnLater;
    // Minutes since 1970; tests set it.
    std::function<std::int64_t()> nowMinutes;

    void Describe(gm::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool isShowing() const;

private:
    void Show(const GameUpdateInfo& info);
    void Hide();
    void OnUpdate();

    int seenRevision_ = -1;
    bool forced_ = false;
    bool paused_ = false;
};

} // namespace gunman
