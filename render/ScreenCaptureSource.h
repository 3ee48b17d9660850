#pragma once
// Fills the engine's screen capture while it lives: what the game's screenshot service reads is the
// picture last drawn (Shown says where), before it is presented.
#include "render/GlHeader.h"

namespace gm::render {

class ScreenCaptureSource {
public:
    ScreenCaptureSource();
    ~ScreenCaptureSource();
    ScreenCaptureSource(const ScreenCaptureSource&) = delete;
    ScreenCaptureSource& operator=(const ScreenCaptureSource&) = delete;

    // The frame was drawn into framebuffer (0: the window's back buffer) at width x height.
    void Shown(GLuint framebuffer, int width, int height);

private:
    GLuint framebuffer_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace gm::render
