#pragma once
// The controls panel, inside the settings: the keys for moving, dashing and pausing and the pad's
// buttons for dashing and pausing (engine/platform/Bindings.h). A row's button waits for the key or
// button to bind (Escape gives up); one that is reserved or bound already is refused with a line
// that says so. RESET puts the defaults back; BACK (or Escape) returns to the settings.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/Bindings.h"

namespace gm {
class Button;
class Text;
} // namespace gm

namespace gunman {

class ControlsPanel : public gm::Component {
public:
    // The keyboard's rows in the order of BindAction, then the pad's dash and pause rows.
    std::vector<gm::Ref<gm::Button>> keyButtons;
    std::vector<gm::Ref<gm::Button>> padButtons;
    gm::Ref<gm::Button> btnReset;
    gm::Ref<gm::Button> btnBack;
    gm::Ref<gm::Text> txtMessage;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Describe(gm::Fields& f) override;

private:
    struct Waiting {
        gm::BindDevice device;
        gm::BindAction action;
    };
    void Wait(gm::BindDevice device, gm::BindAction action);
    void Show();
    void Say(const std::string& line);

    std::optional<Waiting> waiting_;
};

} // namespace gunman
