#pragma once
// A picture on a canvas. A filled image shows only fillAmount (0..1) of itself: from one edge
// (horizontal, vertical) or as a sweep about its centre (radial).
#include <cstdint>

#include "engine/content/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace gm {

enum class ImageType : int32_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : int32_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Drawn as a shape of the canvas: corners rounded by this radius (canvas units; half the shorter
    // side makes a pill or a disc), and a darker lip of this height under it, as a pressable button has.
    float cornerRadius = 0;
    float lip = 0;

    // Always within 0..1: a health ratio past either end (overheal, a negative value, NaN) is clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Describe(Fields& f) override;

private:
    float fillAmount_ = 1;
};

} // namespace gm

GM_ENUM_NAMES(gm::ImageType, Simple, Sliced, Tiled, Filled)
GM_ENUM_NAMES(gm::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
