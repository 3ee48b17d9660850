#pragma once
// A bar with a value between minValue and maxValue. Setting the value moves the fill's right edge
// (and the handle) to the value's place; a press or drag on an interactable slider sets the value
// from the pointer's x.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace gm {

class RectTransform;

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    // Raised with the new value whenever SetValue changes it.
    Event<float> onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& eventData) override { SetFromPointer(eventData.position); }
    void OnDrag(PointerEventData& eventData) override { SetFromPointer(eventData.position); }

    void Describe(Fields& f) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const Vec2& screenPoint);
    void UpdateVisuals();

    float value_ = 0;
};

} // namespace gm
