/*
 * Makes the light component creatable from content and ties its colour, strength and shadow
 * settings to the field names used there.
 */
#include "engine/visual/Light.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(Light)

void Light::Describe(Fields& f) {
    f.Field("lightType", type)  // "type" names the component in content
        .Field("color", color)
        .Field("intensity", intensity)
        .Field("ambient", ambient)
        .Field("shadows", shadows)
        .Field("shadowStrength", shadowStrength);
}

} // namespace gm
