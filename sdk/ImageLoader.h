#pragma once
// Icons from outside addresses (the promotion list comes from the remote configuration, so its
// addresses are not ours): fetched over http or https only, at most 4 MiB, a PNG or JPEG known by its
// signature and no larger than 2048 x 2048, checked before it is decoded. Pictures are kept in the
// data folder's image cache; reading, decoding and writing run on the loader's worker, the download on
// the HTTP worker, and the callback on the main thread at a later frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "engine/visual/ImageCodec.h"

namespace gunman {

using onLoadImage = std::function<void(const gm::Sprite&)>;

class ImageLoader {
public:
    using PixelsCallback = std::function<void(std::shared_ptr<const gm::SpritePixels>)>;

    static inline const gm::ImageLimits kLimits{};

    // The cached picture, else the downloaded one; cb runs only when a picture arrives (every failure
    // is logged and calls nothing).
    static void loadImage(const std::string& url, int w, int h, onLoadImage cb);

    static bool IsImageUrl(std::string_view url);
    // Downloads and decodes within the limits; with a cache id the picture is also kept in the cache.
    // done runs on the main thread, with null after a failure (already logged).
    static void Fetch(const std::string& url, const std::string& cacheId, PixelsCallback done);
};

} // namespace gunman
