/*
 * Keeps finished builds in one process-wide list, at most one entry per key, ordered by last use.
 * A lookup hashes the boxes and settings first, so even a hit costs a pass over the geometry; a
 * match moves to the front, while a mismatch is dropped and rebuilt. Null results are stored with
 * their error text, so an unwalkable map is not voxelised again. The list has no lock, so calls
 * must not overlap across threads.
 */
#include "engine/nav/internal/NavMeshCache.h"

#include <cstring>
#include <list>

#include "engine/nav/internal/NavMeshBuilder.h"

namespace gm {
namespace {

struct Entry {
    std::string key;
    uint64_t fingerprint;
    std::shared_ptr<const NavMesh> mesh;  // null: the map has no walkable ground
    std::string error;
};

// A game has a few dozen maps; the oldest entries go once there are more than this.
constexpr size_t Capacity = 64;

std::list<Entry>& Entries() {
    static std::list<Entry> entries;  // most recently used first
    return entries;
}

void Mix(uint64_t& h, const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
}
void Mix(uint64_t& h, float v) {
    if (v == 0) v = 0;  // -0 and 0 are the same geometry
    Mix(h, &v, sizeof v);
}

} // namespace

uint64_t NavMeshCache::Fingerprint(const std::vector<NavBox>& boxes, const NavMeshSettings& s) {
    uint64_t h = 14695981039346656037ull;
    // Order counts: the same boxes collected in another order hash differently and cause a
    // rebuild.
    for (const NavBox& b : boxes) {
        for (float v : {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z,
                        b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z})
            Mix(h, v);
        Mix(h, b.walkable ? 1.f : 0.f);
    }
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.voxelSize, s.voxelHeight}) Mix(h, v);
    return h;
}

std::shared_ptr<const NavMesh> NavMeshCache::GetOrBuild(const std::string& key, const std::vector<NavBox>& boxes,
                                                        const NavMeshSettings& settings, std::string* error) {
    const uint64_t fingerprint = Fingerprint(boxes, settings);
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->key != key) continue;
        if (it->fingerprint == fingerprint) {
            // Relinks the node without copying it, so the iterator stays valid for the reads
            // below.
            entries.splice(entries.begin(), entries, it);
            if (error) *error = it->error;
            return it->mesh;
        }
        entries.erase(it);
        break;
    }
    Entry e{key, fingerprint, nullptr, {}};
    e.mesh = NavMeshBuilder::Build(boxes, settings, &e.error);
    if (error) *error = e.error;
    entries.push_front(std::move(e));
    // A 65th entry pushes out the least recently used one; whoever still holds that mesh's
    // shared_ptr keeps it alive.
    if (entries.size() > Capacity) entries.pop_back();
    return entries.front().mesh;
}

void NavMeshCache::Clear() { Entries().clear(); }

} // namespace gm
