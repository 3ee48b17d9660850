#pragma once
// The browser build's frame pacing: at the end of a frame the game hands control back to the
// browser, which draws it and resumes the game at its next animation frame. Nothing on the desktop.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_ASYNC_JS(void, gunman_wait_for_animation_frame, (), {
    if (!Module.gunmanFirstFrameAt) Module.gunmanFirstFrameAt = performance.now();
    await new Promise(function (resume) { requestAnimationFrame(function () { resume(); }); });
});
// clang-format on

inline void WaitForBrowserFrame() { gunman_wait_for_animation_frame(); }
#else
inline void WaitForBrowserFrame() {}
#endif
