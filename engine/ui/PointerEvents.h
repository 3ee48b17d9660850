#pragma once
// Pointer events and the interfaces of the components that take them. A component implements the
// interfaces it needs next to Component:
//
//   class Joystick : public gm::Component, public gm::IPointerDownHandler, public gm::IDragHandler,
//                    public gm::IPointerUpHandler { ... };
//
// The event system sends an event to the nearest node, from the topmost graphic under the pointer up
// through its parents, that has a live component implementing the interface (so a label on a button
// passes the press to the button), and there to every such component on that node.
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {

// Pointers from this id on are played by keys or a gamepad: no finger is on the screen, so nothing
// drawn should follow them.
inline constexpr int kKeysPointerId = 100;

struct PointerEventData {
    int pointerId = 0;          // the mouse is 0, fingers count from 0 as the platform numbers them
    Vec2 position{0, 0};        // pixels from the bottom-left corner, y up
    Vec2 delta{0, 0};           // since the last event of this pointer
    Vec2 pressPosition{0, 0};   // where it went down
    bool dragging = false;      // moved since it went down
    Ref<GameObject> pointerCurrentRaycast;  // the topmost graphic under the pointer at its press and release
    Ref<GameObject> pointerPress;           // the node that took the down
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Sent to the node that took the down, wherever the pointer is lifted.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A down and an up over the same node.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Every move of a pointer that is down, sent to the node under it when it went down.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace gm
