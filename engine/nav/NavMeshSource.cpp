/*
 * Lets content create the component and set its box; no geometry is built here.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(NavMeshSource)

void NavMeshSource::Describe(Fields& f) { f.Field("center", center).Field("size", size); }

} // namespace gm
