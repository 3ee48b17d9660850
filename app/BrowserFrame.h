#pragma once
// The browser build's frame pacing: at the end of a frame the game hands control back to the
// browser, which draws it and resumes the game at its next animation frame. Nothing on the desktop.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace gunman {

// clang-format off
// The page keeps the time of the first frame and the last few thousand frame periods (from one
// resumption to the next: the game's work and the browser's drawing), for the page and its test.
EM_ASYNC_JS(void, gunman_wait_for_animation_frame, (), {
    if (!Module.gunmanFirstFrameAt) Module.gunmanFirstFrameAt = performance.now();
    await new Promise(function (resume) { requestAnimationFrame(function () { resume(); }); });
    var now = performance.now();
    if (Module.gunmanResumedAt) {
        var periods = Module.gunmanFramePeriods = Module.gunmanFramePeriods || [];
        periods.push(now - Module.gunmanResumedAt);
        if (periods.length > 4000) periods.shift();
    }
    Module.gunmanResumedAt = now;
});
// clang-format on

inline void WaitForBrowserFrame() { gunman_wait_for_animation_frame(); }

} // namespace gunman

#else

namespace gunman {

inline void WaitForBrowserFrame() {}

} // namespace gunman

#endif
