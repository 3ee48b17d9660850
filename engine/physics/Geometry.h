#pragma once
// Exact tests between the three collider shapes, in world space. A sphere is a capsule whose two
// segment ends coincide, so every shape is either an oriented box or a segment with a radius.
#include "engine/core/MathUtil.h"

namespace gm {

struct Obb {
    Vec3 center{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 half{0.5f};
};

struct Capsule {
    Vec3 a{0}, b{0};
    float radius = 0.5f;
};

struct WorldShape {
    enum class Kind { Box, Capsule };
    Kind kind = Kind::Box;
    Obb box;
    Capsule capsule;
    Quat rotation{1, 0, 0, 0};  // the capsule's frame: its segment runs along local y

    Vec3 Center() const { return kind == Kind::Box ? box.center : (capsule.a + capsule.b) * 0.5f; }
    void Bounds(Vec3& lo, Vec3& hi) const;
};

namespace geom {

// Closest point to p on the segment ab; t is its place along ab (0..1).
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b, float* t = nullptr);
// Closest points p on ab and q on cd.
void ClosestSegmentSegment(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec3& p, Vec3& q);
// Signed distance from p to the box's surface (negative inside).
float SignedDistance(const Obb& box, const Vec3& p);
// The point of segment ab nearest the box (deepest inside when it enters it).
Vec3 SegmentPointNearestBox(const Obb& box, const Vec3& a, const Vec3& b);

bool Overlaps(const WorldShape& x, const WorldShape& y);
bool OverlapsSphere(const WorldShape& shape, const Vec3& centre, float radius);

// How far, and along which direction, `mover` has to move to stop overlapping `other`.
// False when they do not overlap.
bool Penetration(const Capsule& mover, const WorldShape& other, Vec3& normal, float& depth);

// The first entry of a ray (unit direction) into the shape within maxDistance. A ray that starts
// inside a shape does not hit it.
bool Raycast(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
             Vec3& normal);

// The first contact of a sphere moved from origin along a unit direction for up to maxDistance:
// how far its centre had gone, and the shape's outward normal there. A sphere that already touches
// the shape at origin meets it at distance 0 (its normal then faces back along the direction).
bool SphereCast(const WorldShape& shape, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                float& distance, Vec3& normal);

} // namespace geom
} // namespace gm
