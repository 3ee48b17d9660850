// Pictures from outside (downloaded icons, the image cache) through the decoder with its limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/visual/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small limits as well, so the size checks themselves are reached often.
    for (const gm::ImageLimits limits : {gm::ImageLimits{}, gm::ImageLimits{1u << 16, 64, 64}}) {
        if (auto pixels = gm::ImageCodec::Decode(bytes, limits, error)) {
            if (pixels->rgba.size() != static_cast<size_t>(pixels->width) * pixels->height * 4) __builtin_trap();
            if (pixels->width > limits.maxWidth || pixels->height > limits.maxHeight) __builtin_trap();
        }
    }
    return 0;
}
