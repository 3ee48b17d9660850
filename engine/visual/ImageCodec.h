#pragma once
// Pictures from outside (downloaded icons, the image cache) read within limits: PNG or JPEG known by
// its signature, its size checked from the header before anything is decoded, so a hostile file costs
// neither the memory nor the time of the run. Safe to call from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace gm {

enum class ImageFormat : int32_t { Unknown, Png, Jpeg };

struct ImageLimits {
    std::size_t maxBytes = 4u << 20;
    int maxWidth = 2048;
    int maxHeight = 2048;
};

// Pixels of the screen as 24-bit RGB, bottom row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

class ImageCodec {
public:
    static ImageFormat Sniff(std::string_view bytes);
    // RGBA, bottom row first (as sprites are); null with the reason in `error`.
    static std::shared_ptr<SpritePixels> Decode(std::string_view bytes, const ImageLimits& limits, std::string& error);
    static bool EncodePng(const SpritePixels& pixels, std::string& png, std::string& error);
    static bool EncodePng(const RgbImage& image, std::string& png, std::string& error);
};

} // namespace gm
