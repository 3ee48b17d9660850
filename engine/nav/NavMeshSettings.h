#pragma once
// How a navmesh is voxelised: the agent it is built for and the voxel size. The defaults suit the
// arenas (a 14-wide floor, 1.5-high walls, characters about 0.5 in radius); a map can override them.
#include "engine/content/Fields.h"

namespace gm {

struct NavMeshSettings {
    float agentRadius = 0.5f;   // walls are kept this far from the walkable area (a character's capsule)
    float agentHeight = 1.8f;   // lower gaps are not walkable
    float agentClimb = 0.4f;    // steps up to this height join two surfaces
    float agentSlope = 45;      // steepest walkable slope, degrees
    float voxelSize = 0.25f;    // horizontal cell size: half the radius, and a 60 × 60 map builds in a blink
    float voxelHeight = 0.1f;   // vertical cell size

    void Describe(Fields& f) {
        f.Field("agentRadius", agentRadius).Field("agentHeight", agentHeight).Field("agentClimb", agentClimb);
        f.Field("agentSlope", agentSlope).Field("voxelSize", voxelSize).Field("voxelHeight", voxelHeight);
    }
};

} // namespace gm
