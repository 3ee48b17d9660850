// The settings file: any text is either refused with a message or gives settings within their limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (gm::Log::SetConsoleLevel(gm::LogLevel::Error), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    gm::Settings settings;
    std::string error;
    if (!gm::Settings::Parse(text, "settings.json", settings, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (settings.http.connectTimeoutMs <= 0 || settings.http.totalTimeoutMs <= 0 || settings.http.maxBodyBytes == 0)
        __builtin_trap();
    return 0;
}
