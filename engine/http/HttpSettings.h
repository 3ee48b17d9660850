#pragma once
// Time-outs of the HTTP client (settings.json, block "http"), so no request hangs for ever.
namespace gm {

struct HttpSettings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
};

} // namespace gm
