#pragma once
// Where each hit on the gunman came from: a red chevron beside him, turned towards the source, or at
// the view's edge on the way to it when the source is off screen. Each fades out over `seconds`; as
// many show at once as there are marker pictures, the oldest giving way to a new hit. It only shows:
// the damage itself is the player's.
#include <vector>

#include "base/Singleton.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace gm {
class Image;
}

namespace gunman {

class HitMarkers : public Singleton<HitMarkers> {
public:
    std::vector<gm::Ref<gm::Image>> markers;  // the pictures, pointing up when not turned
    float seconds = 0.6f;
    float radius = 150;      // canvas units from the gunman's chest to a marker beside him
    float edgeMargin = 80;   // canvas units between the view's edge and a marker at it
    float alpha = 0.9f;
    float popScale = 1.3f;   // a new marker starts this much larger and settles within its first fifth

    // A hit from this world point.
    void Show(const gm::Vec3& from);
    int LiveCount() const;

    // Where a marker goes (screen pixels) and how far it is turned (degrees, anticlockwise from up):
    // `at` is the gunman's point on screen, `to` the source's (pixels; z < 0 behind the camera), `view`
    // the rectangle markers stay in. A source outside the view is marked at its edge.
    struct Placement {
        gm::Vec2 position{0};
        float angle = 0;
        bool atEdge = false;
    };
    static Placement Place(const gm::Vec2& at, const gm::Vec3& to, const gm::Rect& view, float radius);

    void Start() override;
    void LateUpdate() override;
    void Describe(gm::Fields& f) override;

private:
    struct Live {
        gm::Vec3 from{0};
        float left = 0;  // seconds
    };
    std::vector<Live> live_;  // one per marker picture
};

} // namespace gunman
