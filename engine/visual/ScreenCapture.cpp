/*
 * Keeps one program-wide hook, created on first use, which Capture calls for the picture; with
 * none set it fills a black image at three bytes per pixel.
 */
#include "engine/visual/ScreenCapture.h"

#include "engine/ui/Screen.h"

namespace gm {

namespace {
ScreenCapture::Hook& CurrentHook() {
    static ScreenCapture::Hook hook;
    return hook;
}
} // namespace

void ScreenCapture::SetHook(Hook hook) { CurrentHook() = std::move(hook); }

RgbImage ScreenCapture::Capture() {
    if (CurrentHook()) return CurrentHook()();
    RgbImage black;
    black.width = Screen::width();
    black.height = Screen::height();
    black.rgb.assign(static_cast<std::size_t>(black.width) * black.height * 3, 0);
    return black;
}

} // namespace gm
