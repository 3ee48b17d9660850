#pragma once
// An offscreen colour + depth framebuffer of a fixed size: screenshot runs and tests draw into one so
// the picture has the screen's size whatever the window's is.
#include <cstdint>
#include <string>
#include <vector>

#include "render/GlHeader.h"

namespace gm::render {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates it at this size; false with the reason.
    bool Create(int width, int height, std::string& error);
    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// RGBA bytes of the bound read framebuffer, bottom row first.
std::vector<uint8_t> ReadPixels(GLuint framebuffer, int width, int height);
// Writes RGBA bytes (bottom row first) as a PNG; false with the reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

} // namespace gm::render
