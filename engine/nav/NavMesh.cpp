/*
 * Keeps a built Detour mesh with its bounds and polygon count, and frees it on destruction.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>

namespace gm {

NavMesh::NavMesh(dtNavMesh* mesh, Vec3 boundsMin, Vec3 boundsMax, int polyCount)
    : mesh_(mesh), boundsMin_(boundsMin), boundsMax_(boundsMax), polyCount_(polyCount) {}

NavMesh::~NavMesh() { dtFreeNavMesh(mesh_); }

} // namespace gm
