/*
 * Gathers the map's boxes, gets their mesh through the cache and installs it in the scene's
 * NavigationWorld with this component as owner. This runs on Awake and can be repeated after the
 * geometry or settings change; on destruction the component withdraws its mesh again.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/internal/NavGeometry.h"
#include "engine/nav/internal/NavMeshCache.h"
#include "engine/nav/NavigationWorld.h"

namespace gm {

GM_REGISTER_COMPONENT(NavMeshSurface)

bool NavMeshSurface::BuildNavMesh() {
    std::vector<NavBox> boxes;
    CollectNavGeometry(*gameObject(), layerMask, groundTag, boxes);
    const std::string& key = cacheKey.empty() ? gameObject()->name : cacheKey;
    std::string error;
    auto mesh = NavMeshCache::GetOrBuild(key, boxes, settings, &error);
    if (!mesh) Log::Warningf("NavMeshSurface: no navmesh for {} ({}); its agents stay put", key, error);
    // Must come before the move below, which leaves mesh null.
    built_ = mesh != nullptr;
    // Even an empty result replaces the previous map's mesh: agents must not walk a map that is gone.
    scene().Service<NavigationWorld>().SetNavMesh(std::move(mesh), this);
    return built_;
}

void NavMeshSurface::Awake() { BuildNavMesh(); }

void NavMeshSurface::OnDestroy() {
    // If another surface has installed its mesh since, the owner no longer matches and that mesh
    // stays.
    if (auto* world = scene().FindService<NavigationWorld>()) world->ClearNavMesh(this);
}

void NavMeshSurface::Describe(Fields& f) {
    f.Field("cacheKey", cacheKey).Field("groundTag", groundTag).Field("layerMask", layerMask);
    settings.Describe(f);
}

} // namespace gm
