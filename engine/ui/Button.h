#pragma once
// A clickable control. Listeners join onClick with their owner (onClick.Add(this, [this] { ... })) and
// are skipped once the owner is destroyed. The colours are the tint the renderer applies to the
// button's graphic for its state.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace gm {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;  // the graphic on its own node when content names none

    Event<> onClick;
    // What every click of every button sounds like; the game sets it (none by default).
    static inline void (*clickSound)() = nullptr;

    bool pressed() const { return pressed_; }
    Color tint() const;
    Graphic* graphic() const;

    // Raises onClick when the button is live and interactable, as a click does. False when it did not.
    bool Click();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }

    void Describe(Fields& f) override;

private:
    bool pressed_ = false;
};

} // namespace gm
