/*
 * Serialises JSON through nlohmann's dump, leaving valid non-ASCII characters as plain UTF-8.
 */
#include "engine/core/JsonText.h"

namespace gm {

std::string JsonText(const nlohmann::ordered_json& doc, int indent) {
    return doc.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace gm
