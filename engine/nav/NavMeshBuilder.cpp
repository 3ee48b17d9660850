/*
 * Turns a list of oriented boxes into a Detour navmesh. Build checks the settings, has AddBox
 * gather the boxes into one triangle list with a walkable or blocked mark per triangle, rasterises
 * that into voxel columns, clears ground inside obstacles and lets Recast filter, shrink and trace
 * the rest into polygons, which become a single Detour tile owned by the returned NavMesh. The
 * order is fixed, as each step works on the result of the one before. Failures return null with a
 * reason, while unusable settings are replaced and non-finite boxes skipped, both with a warning.
 */
#include "engine/nav/internal/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/Log.h"

namespace gm {
namespace {

// Recast reports its own failures through the context; they reach our log.
class BuildContext : public rcContext {
public:
    // The flag turns logging on in the base class; without it doLog would not be reached.
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Recast's progress messages and warnings are dropped; only errors are passed on.
        if (category == RC_LOG_ERROR) Log::Warningf("NavMeshBuilder: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

// A huge floor from bad content must not allocate gigabytes: past this many cells the voxels grow.
constexpr double MaxCells = 1024.0 * 1024.0;
// Detour's query filter accepts a polygon only when it shares a flag with the filter's include
// mask, so a polygon left at 0 cannot be entered.
constexpr unsigned short WalkFlag = 1;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    // One entry per triangle, against three in tris, so its size is the triangle count.
    std::vector<unsigned char> areas;
    // Starts inside out, so the first corner sets both ends.
    Vec3 bmin{1e30f}, bmax{-1e30f};
    bool anyWalkable = false;
};

void AddBox(const NavBox& box, float walkableCos, Geometry& g) {
    // A corner's index holds its signs: bit 4 is x, bit 2 is y, bit 1 is z, so corner 5 is (+x,
    // -y, +z). Each row goes round one face, which makes entries 0 and 2 opposite corners; {2, 3,
    // 7, 6} is the +y face.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    // Face indices count from 0 within the box, so they are shifted past the vertices already
    // stored: the third box starts at 16.
    const int base = static_cast<int>(g.verts.size() / 3);
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 4) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 1) ? 1.f : -1.f);
        corners[i] = box.center + box.rotation * (local * glm::abs(box.halfExtents));
        g.verts.insert(g.verts.end(), {corners[i].x, corners[i].y, corners[i].z});
        g.bmin = glm::min(g.bmin, corners[i]);
        g.bmax = glm::max(g.bmax, corners[i]);
    }
    for (const auto& f : faces) {
        // The face's outward normal decides, whatever the winding: only upward faces of ground walk.
        Vec3 normal = glm::cross(corners[f[1]] - corners[f[0]], corners[f[2]] - corners[f[0]]);
        Vec3 outward = (corners[f[0]] + corners[f[2]]) * 0.5f - box.center;
        // For a box with no thickness outward is zero and nothing is flipped. The table's own
        // winding then still gives its two large faces opposite normals, so a flat floor keeps one
        // upward face.
        if (glm::dot(normal, outward) < 0) normal = -normal;
        float len = glm::length(normal);
        // A face squashed to a line has no normal; testing len first avoids dividing by zero and
        // leaves it blocked.
        bool walk = box.walkable && len > 0 && normal.y / len >= walkableCos;
        unsigned char area = walk ? RC_WALKABLE_AREA : RC_NULL_AREA;
        g.anyWalkable |= walk;
        // Two triangles share the diagonal from f[0] to f[2], and both get the face's area. With
        // base 16, the +y face gives 18, 19, 23 and 18, 23, 22.
        g.tris.insert(g.tris.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
        g.areas.insert(g.areas.end(), {area, area});
    }
}

// Recast rasterises surfaces, not volumes: ground inside a block taller than an agent would look
// walkable (a pocket under its top face). The spans whose surface lies inside an obstacle go.
void ClearInsideObstacles(const std::vector<NavBox>& boxes, rcHeightfield& hf) {
    for (const NavBox& box : boxes) {
        if (box.walkable || !Finite(box.center)) continue;
        const Vec3 half = glm::abs(box.halfExtents);
        const Quat inverse = glm::inverse(box.rotation);
        // The world-aligned bounds of the turned box only pick the columns worth visiting; the
        // exact test happens per span, in the box's own axes.
        Vec3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            Vec3 c = box.center + box.rotation * (half * Vec3((i & 4) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 1) ? 1.f : -1.f));
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        // Clamped because the grid size is rounded: 10 units at 0.3 give 33 cells, numbered 0 to
        // 32, yet the far edge falls into cell 33.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / hf.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / hf.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / hf.cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / hf.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                for (rcSpan* s = hf.spans[x + z * hf.width]; s; s = s->next) {
                    if (s->area == RC_NULL_AREA) continue;
                    // Just above the surface, where an agent's feet would be.
                    Vec3 p(hf.bmin[0] + (x + 0.5f) * hf.cs, hf.bmin[1] + (s->smax + 0.5f) * hf.ch, hf.bmin[2] + (z + 0.5f) * hf.cs);
                    // With a cell height of 0.2 and the grid starting at 0, a ground span with
                    // smax 1 is tested at 1.5 * 0.2 = 0.3. A block from 0 to 2 has its centre at 1
                    // and half height 1, so the distance 0.7 is inside and the span is blocked.
                    Vec3 local = glm::abs(inverse * (p - box.center));
                    if (local.x <= half.x && local.y <= half.y && local.z <= half.z) s->area = RC_NULL_AREA;
                }
            }
        }
    }
}

std::shared_ptr<const NavMesh> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

// Content may hold anything: a setting that is not a usable number falls back to the default.
NavMeshSettings Checked(const NavMeshSettings& in) {
    const NavMeshSettings defaults;
    NavMeshSettings s = in;
    // The finite test comes first, so NaN and infinity are replaced as well as values below the
    // minimum.
    auto check = [](float& v, float fallback, float min, const char* name) {
        if (std::isfinite(v) && v >= min) return;
        Log::Warningf("NavMeshBuilder: {} {} is not usable; {} instead", name, v, fallback);
        v = fallback;
    };
    check(s.agentRadius, defaults.agentRadius, 0, "agentRadius");
    check(s.agentHeight, defaults.agentHeight, 0.01f, "agentHeight");
    check(s.agentClimb, defaults.agentClimb, 0, "agentClimb");
    check(s.agentSlope, defaults.agentSlope, 0, "agentSlope");
    // The voxel sizes are divisors later on, so unlike radius, climb and slope they may not be 0.
    check(s.voxelSize, defaults.voxelSize, 0.01f, "voxelSize");
    check(s.voxelHeight, defaults.voxelHeight, 0.01f, "voxelHeight");
    return s;
}

} // namespace

std::shared_ptr<const NavMesh> NavMeshBuilder::Build(const std::vector<NavBox>& boxes, const NavMeshSettings& settings,
                                                     std::string* error) {
    const NavMeshSettings s = Checked(settings);
    // Kept below 90 degrees, where the cosine reaches 0 and vertical walls would pass as ground.
    const float slope = std::clamp(s.agentSlope, 0.f, 89.f);
    Geometry g;
    for (const NavBox& box : boxes) {
        if (!Finite(box.center) || !Finite(box.halfExtents) ||
            !std::isfinite(box.rotation.w + box.rotation.x + box.rotation.y + box.rotation.z)) {
            Log::Warning("NavMeshBuilder: skipped a box with a non-finite size or pose");
            continue;
        }
        // The small allowance keeps a face exactly at the slope limit walkable despite rounding:
        // at 45 degrees the threshold is about 0.7070 instead of 0.7071.
        AddBox(box, std::cos(slope * math::Deg2Rad) - 1e-4f, g);
    }
    // Past this point there is an upward face with a real size, so the map's ground area is above
    // zero.
    if (!g.anyWalkable) return Fail(error, "no walkable ground");

    rcConfig cfg{};
    cfg.cs = s.voxelSize;
    cfg.ch = s.voxelHeight;
    const double area = double(g.bmax.x - g.bmin.x) * double(g.bmax.z - g.bmin.z);
    if (area / (double(cfg.cs) * cfg.cs) > MaxCells) {
        // A 2000 x 2000 map at 0.3 would need about 44 million cells; this widens the voxel to
        // 2000 / 1024, about 1.95. It has to happen before the values below, which are counted in
        // cells of this size.
        cfg.cs = static_cast<float>(std::sqrt(area / MaxCells));
        Log::Warningf("NavMeshBuilder: the map is {:.0f} x {:.0f}; voxels widened to {:.2f}", g.bmax.x - g.bmin.x,
                      g.bmax.z - g.bmin.z, cfg.cs);
    }
    cfg.walkableSlopeAngle = slope;
    // Rounded towards the cautious side: height and radius up, climb down. With 0.25 high cells,
    // height 1.9 becomes 8 cells and climb 0.4 becomes 1. Recast needs a height of at least 3
    // cells.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    // 12 world units expressed in cells: 24 at a voxel size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so their real size grows with the voxel: 64 cells at 0.5 cover 16
    // square units. An isolated patch smaller than that is discarded, and regions below 400 cells
    // are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // A little headroom above the highest face so the tallest column still has clearance.
    Vec3 bmin = g.bmin, bmax = g.bmax + Vec3(0, s.agentHeight, 0);
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    // Frees the intermediate Recast objects on every return below, including after a failed
    // allocation, as the free functions accept null.
    struct Owned {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Owned() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } o;
    if (!o.solid || !o.chf || !o.cset || !o.pmesh || !o.dmesh) return Fail(error, "out of memory");

    const int nverts = static_cast<int>(g.verts.size() / 3), ntris = static_cast<int>(g.areas.size());
    if (!rcCreateHeightfield(&ctx, *o.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), g.areas.data(), ntris, *o.solid,
                              cfg.walkableClimb))
        return Fail(error, "rasterising failed");
    // Must come before the next filter, which passes walkability up from a span to a blocked one
    // just above it. Ground still marked inside a low obstacle would make the obstacle's top
    // walkable.
    ClearInsideObstacles(boxes, *o.solid);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.solid);
    // This takes out spans beside a drop deeper than the climb, and the next call those with too
    // little room overhead for the agent.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.solid);

    // The chain stops at the first failure. Walkable area is eroded by the agent's radius before
    // regions are formed, so a path can treat the agent as a point, and the regions need the
    // distance field built just before them.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid, *o.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf) || !rcBuildDistanceField(&ctx, *o.chf) ||
        !rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset) ||
        !rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
        return Fail(error, "building the polygon mesh failed");
    // Not a Recast error: erosion and the minimum region size can leave nothing of a small or
    // crowded floor.
    if (o.pmesh->npolys == 0) return Fail(error, "no walkable ground left once walls are cleared");
    if (cfg.maxVertsPerPoly > DT_VERTS_PER_POLYGON) return Fail(error, "too many vertices per polygon");

    // A flat face is voxelised into the cell above it; put the mesh back down onto the surfaces.
    o.pmesh->bmin[1] -= cfg.ch;
    // Polygon vertices are cell counts from bmin, so lowering bmin moved them all at once. Detail
    // vertices are world coordinates and have to be lowered one by one.
    for (int i = 0; i < o.dmesh->nverts; ++i) o.dmesh->verts[i * 3 + 1] -= cfg.ch;

    for (int i = 0; i < o.pmesh->npolys; ++i)
        if (o.pmesh->areas[i] == RC_WALKABLE_AREA) o.pmesh->flags[i] = WalkFlag;

    // Only borrows the Recast arrays; dtCreateNavMeshData copies them into a block of its own, so
    // they may be freed when Build returns. Fields not set stay zero, which means no off-mesh
    // links.
    dtNavMeshCreateParams params{};
    params.verts = o.pmesh->verts;
    params.vertCount = o.pmesh->nverts;
    params.polys = o.pmesh->polys;
    params.polyAreas = o.pmesh->areas;
    params.polyFlags = o.pmesh->flags;
    params.polyCount = o.pmesh->npolys;
    params.nvp = o.pmesh->nvp;
    params.detailMeshes = o.dmesh->meshes;
    params.detailVerts = o.dmesh->verts;
    params.detailVertsCount = o.dmesh->nverts;
    params.detailTris = o.dmesh->tris;
    params.detailTriCount = o.dmesh->ntris;
    // World units here, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, o.pmesh->bmin);
    rcVcopy(params.bmax, o.pmesh->bmax);
    // The size actually used, which may be wider than the setting; the polygon vertices are
    // decoded with it.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail(error, "the Detour data could not be made");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return Fail(error, "out of memory");
    }
    // The flag makes the mesh free the block along with itself, but only once init has succeeded.
    // Until then the block is still ours, hence both frees on failure.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return Fail(error, "the Detour mesh could not be initialised");
    }
    // The NavMesh takes over the Detour mesh. The bounds passed on are those of all boxes, blocked
    // ones included, with the extra agent height on top.
    return std::make_shared<const NavMesh>(mesh, bmin, bmax, o.pmesh->npolys);
}

} // namespace gm
