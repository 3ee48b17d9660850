/*
 * Lets the engine's screen capture read back a framebuffer on demand: Shown only records which one
 * and its size, and the pixels are read when the hook runs.
 */
#include "render/ScreenCaptureSource.h"

#include <algorithm>
#include <vector>

#include "engine/visual/ScreenCapture.h"
#include "render/RenderTarget.h"

namespace gm::render {

ScreenCaptureSource::ScreenCaptureSource() {
    ScreenCapture::SetHook([this] {
        RgbImage image;
        if (width_ <= 0 || height_ <= 0) return image;
        const std::vector<uint8_t> rgba = ReadPixels(framebuffer_, width_, height_);
        image.width = width_;
        image.height = height_;
        image.rgb.resize(static_cast<size_t>(width_) * height_ * 3);
        // Drops alpha: pixel 2 goes from source bytes 8 to 10 to bytes 6 to 8.
        for (size_t i = 0, n = image.rgb.size() / 3; i < n; ++i) std::copy_n(&rgba[i * 4], 3, &image.rgb[i * 3]);
        return image;
    });
}

// The hook holds this object's pointer, so it must go first.
ScreenCaptureSource::~ScreenCaptureSource() { ScreenCapture::SetHook({}); }

void ScreenCaptureSource::Shown(GLuint framebuffer, int width, int height) {
    framebuffer_ = framebuffer;
    width_ = width;
    height_ = height;
}

} // namespace gm::render
