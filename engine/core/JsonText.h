#pragma once
// A JSON document as text, for a file or a request body. Strings from outside (file names, error texts,
// server answers) may hold bytes that are no UTF-8: they are written as U+FFFD rather than throwing,
// so a stray byte costs one letter, never the document.
#include <string>

#include <nlohmann/json.hpp>

namespace gm {

// `indent` as for nlohmann's dump: -1 for one line.
std::string JsonText(const nlohmann::ordered_json& doc, int indent = -1);

} // namespace gm
