#pragma once
// Reads what the screen shows. The renderer installs the hook while it draws; without one (headless
// runs, tests) the screen reads as black at the screen's size.
#include <functional>

#include "engine/visual/ImageCodec.h"

namespace gm {

class ScreenCapture {
public:
    using Hook = std::function<RgbImage()>;

    // Main thread. An empty hook removes it.
    static void SetHook(Hook hook);
    static RgbImage Capture();
};

} // namespace gm
