#pragma once
// Reads JSON from outside (content, settings, saved records) within limits, so a hostile or damaged
// document gives a clear error instead of eating the stack, the memory or the time of the run.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gm {

struct JsonLimits {
    std::size_t maxBytes = 4u << 20; // the whole document
    int maxDepth = 64;               // nested objects and lists
    std::size_t maxMembers = 10000;  // keys of one object (each key costs a scan of the others)
    bool comments = false;           // allow // and /* */ comments
};

// Parses `text` within `limits`. On failure returns false and sets `error` to a one-line message
// with the line and column of the fault ("line 3, column 7: ...").
bool ParseBoundedJson(std::string_view text, const JsonLimits& limits, nlohmann::ordered_json& out, std::string& error);

// Reads at most `maxBytes` of a regular file (RegularFile::Read); `error` says why it could not.
bool ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);

} // namespace gm
