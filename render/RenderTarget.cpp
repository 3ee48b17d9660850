/*
 * Provides an offscreen framebuffer, reads a framebuffer's pixels back and saves such pixels as a
 * PNG. The usual path is Create, drawing into framebuffer(), ReadPixels, then WritePng; the last
 * two agree on RGBA rows with the bottom one first. Failures come back as false with a reason in
 * error.
 */
#include "render/RenderTarget.h"

#include <stb_image_write.h>

#include "engine/platform/AtomicFile.h"

namespace gm::render {

RenderTarget::~RenderTarget() { Release(); }

// Handles are zeroed so that a second call, or the destructor after a failed Create, deletes
// nothing twice.
void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

bool RenderTarget::Create(int width, int height, std::string& error) {
    // Frees the old buffers first, so calling Create again to resize leaks nothing.
    Release();
    if (width <= 0 || height <= 0) {
        error = "an empty render target";
        return false;
    }
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Create leaves the default framebuffer bound, whether it succeeds or not.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the offscreen framebuffer is incomplete";
        Release();
        return false;
    }
    return true;
}

std::vector<uint8_t> ReadPixels(GLuint framebuffer, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The window's own framebuffer has front and back buffers; the frame not yet swapped is in the
    // back one.
    if (framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return rgba;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // Checked first because the copy below reads height full rows from it.
    if (rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "not enough pixels for the picture";
        return false;
    }
    // PNG rows run top first; a screenshot is opaque whatever the blending left in alpha.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> rows(stride * height);
    for (int y = 0; y < height; ++y) {
        // Flips the rows: with height 3, output row 0 comes from source row 2.
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * stride;
        uint8_t* dst = rows.data() + static_cast<size_t>(y) * stride;
        for (size_t i = 0; i < stride; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    std::string png;
    // The encoder hands over its output through this callback, with the string as context, so the
    // file is written only after encoding succeeded.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rows.data(), static_cast<int>(stride))) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    // Written beside and renamed, and only over a regular file: a FIFO named by mistake is refused.
    std::string why;
    // On failure the reason arrives in why and is passed on to the caller.
    if (!AtomicFile::Write(path, png, why, false)) {
        error = "cannot write " + why;
        return false;
    }
    return true;
}

} // namespace gm::render
