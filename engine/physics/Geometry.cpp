/*
 * Answers overlap, push-out, ray and sweep questions about boxes and capsules from plain values,
 * keeping no state between calls. Boxes are handled in their own frame, where they are
 * axis-aligned, and capsules through the closest point on their segment. Most box and capsule work
 * rests on the signed distance, whose convexity along a line lets simple searches find minima and
 * first contacts. Rays and sweeps need unit directions, since the path parameter is returned as a
 * distance.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace gm {
namespace {

// Mostly compared with squared lengths, so a segment shorter than about 0.0003 units is treated as
// a point.
constexpr float kEps = 1e-7f;

struct Axes {
    Vec3 u[3];
    explicit Axes(const Quat& q) : u{q * Vec3(1, 0, 0), q * Vec3(0, 1, 0), q * Vec3(0, 0, 1)} {}
};

// One of the two terms is always zero. With half (1, 1, 1), the point (3, 0, 0) gives q = (2, -1,
// -1) and a distance of 2, while (0.5, 0, 0) gives (-0.5, -1, -1) and -0.5, the way to the nearest
// face.
float LocalSignedDistance(const Vec3& half, const Vec3& p) {
    Vec3 q = glm::abs(p) - half;
    float outside = glm::length(glm::max(q, Vec3(0)));
    float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
    return outside + inside;
}

Vec3 ToLocal(const Obb& box, const Vec3& p) { return glm::inverse(box.rotation) * (p - box.center); }

// Solves t² + 2bt + cc = 0, which holds only for a unit d, and takes the smaller root, the entry.
// A start inside the sphere makes that root negative, so it reports no hit.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    Vec3 oc = o - c;
    float b = glm::dot(oc, d);
    float cc = glm::dot(oc, oc) - r * r;
    float h = b * b - cc;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}

// Separating axis test: two boxes are apart exactly when some axis among a's three, b's three and
// the nine edge cross products shows a gap between their projections. The work is done in a's
// frame, with R[i][j] the cosine between axis i of a and axis j of b.
bool BoxBox(const Obb& a, const Obb& b) {
    const Axes A(a.rotation), B(b.rotation);
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.u[i], B.u[j]);
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;  // parallel edges give a near-zero cross product
        }
    Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, A.u[0]), glm::dot(d, A.u[1]), glm::dot(d, A.u[2])};
    // Reads the half sizes as an array, which relies on x, y and z lying next to each other in
    // Vec3.
    const float* ea = &a.half.x;
    const float* eb = &b.half.x;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], rb = eb[j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is the cross product of edge i of a and edge j of b. It isn't normalised,
            // but both radii and the centre distance carry the same factor, so the comparison
            // holds.
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Where a ray (unit direction) enters and leaves a box; tNear is negative when it starts inside. The
// entry face is the outward normal `entry` (zero when the ray starts inside, or runs along a face).
bool RayBoxInterval(const Obb& box, const Vec3& origin, const Vec3& direction, float& tNear, float& tFar,
                    Vec3* entry = nullptr) {
    const Quat inv = glm::inverse(box.rotation);
    const Vec3 o = inv * (origin - box.center), d = inv * direction;
    tNear = -1e30f, tFar = 1e30f;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces either misses for good or is not limited by them;
        // skipping also avoids dividing by almost zero.
        if (std::abs(d[k]) < 1e-9f) {
            if (std::abs(o[k]) > box.half[k]) return false;
            continue;
        }
        float t1 = (-box.half[k] - o[k]) / d[k], t2 = (box.half[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        // The box is entered once the last pair of faces is crossed, so the largest entry counts
        // and its axis names the face. With half 1, origin x = -3 and direction +x, the x faces
        // give 2 and 4.
        if (t1 > tNear) {
            tNear = t1;
            axis = k;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (entry) {
        Vec3 n(0);
        // The entry face looks against the ray: travelling towards +x enters through the -x face.
        if (axis >= 0) n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
        *entry = box.rotation * n;
    }
    return true;
}

} // namespace

void WorldShape::Bounds(Vec3& lo, Vec3& hi) const {
    if (kind == Kind::Box) {
        const Axes A(box.rotation);
        // Each turned axis adds its absolute reach to every world axis. A box of half 1 turned 45
        // degrees about y reaches about 1.414 in x and z, and still 1 in y.
        Vec3 e = glm::abs(A.u[0]) * box.half.x + glm::abs(A.u[1]) * box.half.y + glm::abs(A.u[2]) * box.half.z;
        lo = box.center - e;
        hi = box.center + e;
    } else {
        lo = glm::min(capsule.a, capsule.b) - Vec3(capsule.radius);
        hi = glm::max(capsule.a, capsule.b) + Vec3(capsule.radius);
    }
}

namespace geom {

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b, float* t) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment with no length yields a, avoiding a division by zero.
    float s = len2 > kEps ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (t) *t = s;
    return a + ab * s;
}

void ClosestSegmentSegment(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec3& p, Vec3& q) {
    Vec3 d1 = b - a, d2 = d - c, r = a - c;
    float A = glm::dot(d1, d1), E = glm::dot(d2, d2), F = glm::dot(d2, r);
    float s = 0, t = 0;
    if (A <= kEps && E <= kEps) {
        s = t = 0;
    } else if (A <= kEps) {
        t = std::clamp(F / E, 0.0f, 1.0f);
    } else {
        float C = glm::dot(d1, r);
        if (E <= kEps) {
            s = std::clamp(-C / A, 0.0f, 1.0f);
        } else {
            float B = glm::dot(d1, d2);
            float denom = A * E - B * B;
            // Near-parallel segments have no single closest pair, so s starts at 0 and the steps
            // below settle t and, if needed, s.
            s = denom > kEps ? std::clamp((B * F - C * E) / denom, 0.0f, 1.0f) : 0.0f;
            t = (B * s + F) / E;
            // Clamping t moves the point on cd to an end, so s has to be solved again for that
            // end; the old s belonged to the unclamped t.
            if (t < 0) {
                t = 0;
                s = std::clamp(-C / A, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((B - C) / A, 0.0f, 1.0f);
            }
        }
    }
    p = a + d1 * s;
    q = c + d2 * t;
}

float SignedDistance(const Obb& box, const Vec3& p) { return LocalSignedDistance(box.half, ToLocal(box, p)); }

Vec3 SegmentPointNearestBox(const Obb& box, const Vec3& a, const Vec3& b) {
    const Vec3 la = ToLocal(box, a), lb = ToLocal(box, b);
    // With no direction to search along, either end will do.
    if (glm::dot(lb - la, lb - la) <= kEps) return a;
    // The signed distance to a convex solid is convex along a line, so a ternary search finds its minimum.
    float lo = 0, hi = 1;
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        // Each round keeps two thirds of the range, so about 29 rounds reach the 1e-5 limit; 40 is
        // just a cap.
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (LocalSignedDistance(box.half, glm::mix(la, lb, m1)) <= LocalSignedDistance(box.half, glm::mix(la, lb, m2)))
            hi = m2;
        else
            lo = m1;
    }
    // The parameter found in box space holds for the world segment too, because a turn and a shift
    // keep proportions along a line.
    return glm::mix(a, b, (lo + hi) * 0.5f);
}

bool Overlaps(const WorldShape& x, const WorldShape& y) {
    using K = WorldShape::Kind;
    if (x.kind == K::Box && y.kind == K::Box) return BoxBox(x.box, y.box);
    if (x.kind == K::Capsule && y.kind == K::Capsule) {
        Vec3 p, q;
        ClosestSegmentSegment(x.capsule.a, x.capsule.b, y.capsule.a, y.capsule.b, p, q);
        float r = x.capsule.radius + y.capsule.radius;
        // Touching counts as overlap here, whereas Penetration reports nothing at exact contact
        // because there is no depth to undo.
        return glm::dot(p - q, p - q) <= r * r;
    }
    const Obb& box = x.kind == K::Box ? x.box : y.box;
    const Capsule& cap = x.kind == K::Box ? y.capsule : x.capsule;
    return SignedDistance(box, SegmentPointNearestBox(box, cap.a, cap.b)) <= cap.radius;
}

bool OverlapsSphere(const WorldShape& shape, const Vec3& centre, float radius) {
    if (shape.kind == WorldShape::Kind::Box) return SignedDistance(shape.box, centre) <= radius;
    Vec3 p = ClosestOnSegment(centre, shape.capsule.a, shape.capsule.b);
    float r = radius + shape.capsule.radius;
    return glm::dot(p - centre, p - centre) <= r * r;
}

// The normal points from `other` towards the mover, so moving by normal * depth separates them at
// the pair of points examined. Both outputs are left unset when it returns false.
bool Penetration(const Capsule& mover, const WorldShape& other, Vec3& normal, float& depth) {
    if (other.kind == WorldShape::Kind::Capsule) {
        Vec3 p, q;
        ClosestSegmentSegment(mover.a, mover.b, other.capsule.a, other.capsule.b, p, q);
        float r = mover.radius + other.capsule.radius;
        Vec3 d = p - q;
        float dist = glm::length(d);
        if (dist >= r) return false;
        if (dist > 1e-5f) {
            normal = d / dist;
        } else {
            // Centre lines cross: push sideways, away from the other's middle.
            Vec3 away = (mover.a + mover.b) * 0.5f - other.Center();
            away.y = 0;
            normal = glm::dot(away, away) > kEps ? glm::normalize(away) : Vec3(0, 1, 0);
        }
        depth = r - dist;
        return true;
    }
    const Obb& box = other.box;
    Vec3 p = SegmentPointNearestBox(box, mover.a, mover.b);
    Vec3 local = ToLocal(box, p);
    float sd = LocalSignedDistance(box.half, local);
    if (sd >= mover.radius) return false;
    if (sd > 1e-5f) {
        // Clamping the local point to the box gives the closest surface point while the segment is
        // outside; inside, it would return the point itself and leave no direction.
        Vec3 closest = box.center + box.rotation * glm::clamp(local, -box.half, box.half);
        normal = (p - closest) / sd;
        depth = mover.radius - sd;
        return true;
    }
    // The segment reaches the box: leave through the nearest face.
    Vec3 room = box.half - glm::abs(local);
    // The nearest face has the least room left. For half (1, 1, 1), local (0.8, 0, 0) and radius
    // 0.5, room.x is 0.2, so the push is 0.7 along +x: 0.2 to reach the face and 0.5 to clear the
    // radius.
    int k = room.x <= room.y && room.x <= room.z ? 0 : (room.y <= room.z ? 1 : 2);
    Vec3 n(0);
    n[k] = local[k] < 0 ? -1.0f : 1.0f;
    normal = box.rotation * n;
    depth = mover.radius + room[k];
    return true;
}

bool Raycast(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
             Vec3& normal) {
    if (shape.kind == WorldShape::Kind::Box) {
        float tNear, tFar;
        Vec3 n;
        if (!RayBoxInterval(shape.box, origin, direction, tNear, tFar, &n)) return false;
        // A zero normal or a negative tNear means there was no entry ahead of the origin, which
        // keeps rays starting inside from hitting.
        if (n == Vec3(0) || tNear < 0 || tNear > maxDistance) return false;
        distance = tNear;
        normal = n;
        return true;
    }
    const Capsule& c = shape.capsule;
    const Vec3 ba = c.b - c.a;
    {
        Vec3 p = ClosestOnSegment(origin, c.a, c.b);
        // Rejects a start inside the capsule as a whole. Without it, a ray from inside one part
        // could report entering an end sphere that lies within the shape.
        if (glm::dot(origin - p, origin - p) < c.radius * c.radius) return false;
    }
    // A capsule is two end spheres and the cylinder between them, and the earliest entry among the
    // three is the surface hit.
    float best = 1e30f, t;
    if (RaySphere(origin, direction, c.a, c.radius, t)) best = std::min(best, t);
    if (RaySphere(origin, direction, c.b, c.radius, t)) best = std::min(best, t);
    float baba = glm::dot(ba, ba);
    if (baba > kEps) {
        Vec3 oa = origin - c.a;
        float bard = glm::dot(ba, direction), baoa = glm::dot(ba, oa), rdoa = glm::dot(direction, oa);
        float oaoa = glm::dot(oa, oa);
        float A = baba - bard * bard, B = baba * rdoa - baoa * bard;
        float C = baba * oaoa - baoa * baoa - c.radius * c.radius * baba;
        float h = B * B - A * C;
        // A nears zero when the ray runs along the segment; the side can't be entered then, and
        // the end spheres give the hit.
        if (A > kEps && h >= 0) {
            t = (-B - std::sqrt(h)) / A;
            // The hit's place along the axis, scaled by the segment length: 0 is at a and baba at
            // b. Outside that range the infinite cylinder was hit beyond the capsule's side.
            float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) best = std::min(best, t);
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    Vec3 hit = origin + direction * best;
    normal = math::SafeNormalize(hit - ClosestOnSegment(hit, c.a, c.b));
    return true;
}

bool SphereCast(const WorldShape& shape, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                float& distance, Vec3& normal) {
    // Handles contact at the start first, because Raycast reports nothing for an origin inside the
    // grown shape.
    if (OverlapsSphere(shape, origin, radius)) {
        distance = 0;
        normal = -direction;
        return true;
    }
    if (shape.kind == WorldShape::Kind::Capsule) {
        // A sphere touches a capsule where its centre enters the capsule grown by its radius.
        WorldShape grown = shape;
        grown.capsule.radius += radius;
        return Raycast(grown, origin, direction, maxDistance, distance, normal);
    }
    // A box grown by the radius holds every place the sphere touches the box from: the path's entry
    // into it is the contact on a face; off an edge or a corner the rounded part lies further on.
    Obb grown = shape.box;
    grown.half += Vec3(radius);
    float t0, t1;
    if (!RayBoxInterval(grown, origin, direction, t0, t1) || t1 < 0 || t0 > maxDistance) return false;
    t0 = std::max(t0, 0.0f);
    t1 = std::min(t1, maxDistance);
    auto gap = [&](float t) { return SignedDistance(shape.box, origin + direction * t) - radius; };
    // A path entering over a face has already made contact, so the gap is about 0. Near a corner
    // it isn't: with radius 1 the grown box's corner is 1.73 from the real one, a gap of 0.73.
    if (gap(t0) > 1e-5f) {
        // The gap is convex along the path: find its least value, then the first place it closes.
        float lo = t0, hi = t1;
        for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
            const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (gap(m1) <= gap(m2)) hi = m2;
            else lo = m1;
        }
        const float deepest = (lo + hi) * 0.5f;
        // If even the closest approach leaves a gap, the sphere passes the rounded edge or corner
        // without touching.
        if (gap(deepest) > 0) return false;
        // Before its least value the gap only shrinks, so halving finds where it closes. The upper
        // end is always a place where it has closed, and that end is the one returned.
        lo = t0, hi = deepest;
        for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
            const float m = (lo + hi) * 0.5f;
            if (gap(m) <= 0) hi = m;
            else lo = m;
        }
        t0 = hi;
    }
    distance = t0;
    const Vec3 centre = origin + direction * t0;
    const Obb& box = shape.box;
    // At contact the centre is a radius away from the box, so the line from the closest box point
    // to it gives the outward normal, slanted at edges and corners.
    const Vec3 closest = box.center + box.rotation * glm::clamp(ToLocal(box, centre), -box.half, box.half);
    normal = math::SafeNormalize(centre - closest);
    return true;
}

} // namespace geom
} // namespace gm
