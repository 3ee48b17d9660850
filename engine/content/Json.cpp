#include "engine/content/Json.h"

#include "engine/core/BoundedJson.h"

namespace gm {

const JsonLimits& ContentJsonLimits() {
    // The shipped files nest 14 levels at most and stay under 100 KB.
    static const JsonLimits limits{.maxBytes = 4u << 20, .maxDepth = 64, .maxMembers = 1000, .comments = true};
    return limits;
}

Json ParseContentJson(std::string_view text, std::string& error) {
    Json doc;
    if (!ParseBoundedJson(text, ContentJsonLimits(), doc, error)) return Json(Json::value_t::discarded);
    return doc;
}

} // namespace gm
