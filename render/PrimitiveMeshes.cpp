/*
 * Builds each primitive as vertex and triangle index arrays. Quad, Disc and Side append to the
 * mesh they are given and offset their indices by the vertices already in it, so a shape can be
 * joined from several parts. Parts do not share vertices, which lets each keep its own normals and
 * leaves hard edges between a side and its cap.
 */
#include "render/PrimitiveMeshes.h"

#include <cmath>

namespace gm::render {

namespace {

constexpr float kPi = 3.14159265358979f;
// Few sides on purpose: the look is low-poly.
constexpr int kSides = 20;
constexpr int kRings = 12;  // even, so a capsule can split at the equator

// The corners must follow the outline in order, as the two triangles a-b-c and a-c-d share the
// diagonal a-c. One normal for all four corners shades the face flat.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    Quad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    Quad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    Quad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    Quad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return m;
}

// Rings of a sphere of radius 0.5 from the top pole down; a capsule shifts the upper half up and the
// lower half down by halfGap and repeats the equator ring so the side between them is straight.
MeshData RoundBody(float halfGap) {
    MeshData m;
    std::vector<float> ringPhi;
    std::vector<float> ringShift;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = kPi * r / kRings;
        // With halfGap 0.5 the two equator rings sit at y = 0.5 and -0.5 and the poles at 1 and
        // -1. The capsule has 14 rings where the sphere has 13.
        if (halfGap > 0 && r == kRings / 2) {
            ringPhi.push_back(phi);
            ringShift.push_back(halfGap);
            ringPhi.push_back(phi);
            ringShift.push_back(-halfGap);
            continue;
        }
        ringPhi.push_back(phi);
        ringShift.push_back(r < kRings / 2 ? halfGap : -halfGap);
    }
    for (size_t r = 0; r < ringPhi.size(); ++r) {
        // The <= repeats the first column at the end, so a ring holds kSides + 1 = 21 vertices and
        // the last side needs no wrapped index. The stride below depends on it.
        for (int s = 0; s <= kSides; ++s) {
            const float theta = 2 * kPi * s / kSides;
            const Vec3 n(std::sin(ringPhi[r]) * std::cos(theta), std::cos(ringPhi[r]), std::sin(ringPhi[r]) * std::sin(theta));
            // n has unit length, so it serves as the normal and, halved, as the point on the
            // sphere. The shift moves the position only.
            m.vertices.push_back({n * 0.5f + Vec3(0, ringShift[r], 0), n});
        }
    }
    const uint32_t stride = kSides + 1;
    for (uint32_t r = 0; r + 1 < ringPhi.size(); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(kSides); ++s) {
            // a and a + 1 are neighbours on one ring, b and b + 1 the vertices below them. At a
            // pole one triangle of each pair collapses, as its ring is a single point.
            const uint32_t a = r * stride + s, b = a + stride;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

void Disc(MeshData& m, float y, float radius, Vec3 normal) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, normal});
    for (int s = 0; s <= kSides; ++s) {
        const float theta = 2 * kPi * s / kSides;
        m.vertices.push_back({{radius * std::cos(theta), y, radius * std::sin(theta)}, normal});
    }
    // A fan around the centre: rim vertices start at centre + 1, and the last one repeats the
    // first, so centre + 2 + s stays within this disc.
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSides); ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// A side from radius r0 at y0 to radius r1 at y1, with normals across the slope.
void Side(MeshData& m, float y0, float r0, float y1, float r1) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const float height = y1 - y0;
    for (int s = 0; s <= kSides; ++s) {
        const float theta = 2 * kPi * s / kSides;
        const float c = std::cos(theta), si = std::sin(theta);
        // Perpendicular to the slope (r1 - r0, height). The cone's side has height 1 and radii 0.5
        // and 0, giving (c, 0.5, si) before normalising; equal radii give a level normal. y1 must
        // lie above y0, or the normals point inwards.
        const Vec3 n = glm::normalize(Vec3(c * height, r0 - r1, si * height));
        m.vertices.push_back({{r0 * c, y0, r0 * si}, n});
        m.vertices.push_back({{r1 * c, y1, r1 * si}, n});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSides); ++s) {
        const uint32_t a = base + 2 * s;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
}

MeshData Cylinder() {
    MeshData m;
    Side(m, -1, 0.5f, 1, 0.5f);
    Disc(m, 1, 0.5f, {0, 1, 0});
    Disc(m, -1, 0.5f, {0, -1, 0});
    return m;
}

MeshData Cone() {
    MeshData m;
    // The zero top radius puts all the upper vertices at the apex, each with the normal of its own
    // direction.
    Side(m, -0.5f, 0.5f, 0.5f, 0);
    Disc(m, -0.5f, 0.5f, {0, -1, 0});
    return m;
}

MeshData Plane() {
    MeshData m;
    const float h = 5;
    Quad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return m;
}

MeshData FlatQuad() {
    MeshData m;
    Quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

} // namespace

MeshData BuildPrimitive(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return RoundBody(0);
    case PrimitiveMesh::Capsule: return RoundBody(0.5f);
    case PrimitiveMesh::Cylinder: return Cylinder();
    case PrimitiveMesh::Cone: return Cone();
    case PrimitiveMesh::Plane: return Plane();
    case PrimitiveMesh::Quad: return FlatQuad();
    }
    // Reached only by a value that matches no case, which gets a box.
    return Box();
}

} // namespace gm::render
