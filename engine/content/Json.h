#pragma once
// Content and stored documents keep their members in the order written.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gm {

using Json = nlohmann::ordered_json;

// Parses a content document (comments allowed). On failure returns a discarded value and sets error.
Json ParseContentJson(std::string_view text, std::string& error);

} // namespace gm
