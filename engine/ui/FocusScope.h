#pragma once
// Marks a panel whose buttons the keys and the pad can reach. While one or more are open, the
// topmost (the canvas drawn on top, then the later node in hierarchy order) holds the focus: the
// arrows move it among its live buttons (a focused slider takes Left and Right to change its value),
// Return presses the focused one, Escape presses the cancel button. With no panel open the keys play the game instead. The event system does the moving.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace gm {

class FocusScope : public Component {
public:
    // Buttons by their nodes (anything a tap presses).
    Ref<GameObject> defaultButton;  // focused when the panel opens; the first one from the top when null
    Ref<GameObject> cancelButton;   // pressed by Escape (the pad's B); null: Escape does nothing here
    // Pressable by a finger but never focused (an advert's picture: no key should click it).
    std::vector<Ref<GameObject>> unfocusable;

    bool Focusable(const GameObject& node) const;

    void Describe(Fields& f) override;
};

} // namespace gm
