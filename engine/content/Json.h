#pragma once
// Content and stored documents keep their members in the order written.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gm {

using Json = nlohmann::ordered_json;

struct JsonLimits;
// Size, nesting and member limits of a content file.
const JsonLimits& ContentJsonLimits();

// Parses a content document (comments allowed) within ContentJsonLimits. On failure returns a
// discarded value and sets error ("line L, column C: ...").
Json ParseContentJson(std::string_view text, std::string& error);

} // namespace gm
