#pragma once
// Puts the advert network's adverts on screen: a canvas on top of everything that survives scene
// loads. A full-screen advert covers the game with an "Ad" label, one of the house creatives the content
// names (the game's own modes and games, in turn) and a countdown, and a
// close button once the countdown ends (a rewarded advert can also be left early, without its
// reward). While it is up the game's time and sound stand still, as they do on a phone. A banner is
// a strip at the top or the bottom.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {

class Button;
class GameObject;
class Text;

class AdPresenter : public Component {
public:
    // What a simulated advert shows: never the network's own name, which is the adapter's business.
    struct HouseAdvert {
        std::string headline;
        std::string line;
        void Describe(Fields& f);
    };
    std::vector<HouseAdvert> houseAdverts;

    static constexpr int kSortingOrder = 30000;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    // The presenter of the run (null when none).
    static AdPresenter* Instance();
    bool screenUp() const { return pausedGame_; }
    Button* closeButton() const;
    Button* leaveButton() const;

private:
    void Build();
    void PauseGame(bool pause);

    Ref<GameObject> screen_;
    Ref<Text> title_;
    Ref<Text> network_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    Ref<Button> leave_;
    Ref<GameObject> banner_;
    Ref<Text> bannerText_;
    Ref<Text> bannerLine_;
    size_t creative_ = 0;  // the house advert shown last; the next screen shows the one after
    bool wasUp_ = false;
    bool couldClose_ = false;  // the close button was up last frame (said once in the log)
    bool pausedGame_ = false;
    bool soundPausedBefore_ = false;
};

} // namespace gm
