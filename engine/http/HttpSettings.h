#pragma once
// Limits of the HTTP client (settings.json, block "http"): time-outs, so no request hangs for ever,
// and the largest answer body held, so no answer eats the machine's memory.
#include <cstddef>

namespace gm {

struct HttpSettings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 4u << 20;
};

} // namespace gm
