#pragma once
// The on-screen stick. It follows one finger at a time; in its dynamic mode the base jumps to where
// the finger went down. Every frame it reports the stick value (the handle's offset over maxRadius),
// and a release after a long enough drag marks a flick, which the player turns into a dash.
#include <cstdint>

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/StickTarget.h"

namespace gm {
class RectTransform;
}

namespace gunman {

// Which stick axes move the handle.
enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

} // namespace gunman

GM_ENUM_NAMES(gunman::AxisOptions, Both, Horizontal, Vertical)

namespace gunman {

class Joystick : public gm::Component,
                 public gm::IPointerDownHandler,
                 public gm::IDragHandler,
                 public gm::IPointerUpHandler,
                 public gm::StickTarget {
public:
    // A release at a drag of at least this many pixels is a flick.
    static constexpr float kDashDistance = 90;

    // Keys and pads drag a little short of the flick distance to hold, and well past it to flick.
    float HoldDistance() const override { return kDashDistance - 10; }
    float FlickDistance() const override { return kDashDistance + 30; }

    float maxRadius = 100;
    bool dynamicJoystick = true;
    // The base is drawn only while a finger or the mouse holds the stick, where it went down; keys
    // and pads play it unseen, so it never covers the gunman.
    bool showOnlyWhileTouched = false;
    AxisOptions activatedAxis = AxisOptions::Both;
    gm::Ref<gm::RectTransform> background;
    gm::Ref<gm::RectTransform> handle;

    float speed = 0;
    bool isDash = false;
    // The raw drag: pointer position minus touch-down position, in pixels.
    gm::Vec2 direction{0, 0};

    gm::Event<gm::Vec2> OnValueChanged;
    // Raised with the pointer position when the finger is lifted. (OnPointerUp is the pointer
    // handler itself.)
    gm::Event<gm::Vec2> OnPointerUpEvent;

    // The stick value of this frame: the handle's offset from the centre over maxRadius.
    gm::Vec2 Value() const;
    bool IsHeld() const { return pointerId_ != kNoPointer; }
    bool IsShown() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(gm::PointerEventData& eventData) override;
    void OnDrag(gm::PointerEventData& eventData) override;
    void OnPointerUp(gm::PointerEventData& eventData) override;
    void Describe(gm::Fields& f) override;

private:
    static constexpr int kNoPointer = -1000;

    void Release();
    // Pixels per local unit of a node's children, so screen offsets can be written as anchored positions.
    static gm::Vec2 PixelsPerUnit(const gm::RectTransform& node);

    int pointerId_ = kNoPointer;
    gm::Vec2 pressPosition_{0, 0};
    float dragDistance_ = 0;     // clamped to maxRadius
    gm::Vec2 handleOffset_{0, 0};  // pixels
    gm::Vec2 backgroundRest_{0, 0};
    gm::Vec2 handleRest_{0, 0};
};

} // namespace gunman
