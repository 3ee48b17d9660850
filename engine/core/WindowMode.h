#pragma once
// Fullscreen or windowed, asked by the game (the settings) and done by the platform layer (the
// window), which installs the handler; without a window nothing happens.
#include <functional>

namespace gm {

class WindowMode {
public:
    using Handler = std::function<void(bool fullscreen)>;

    static void SetHandler(Handler handler) { handler_ = std::move(handler); }
    static void SetFullscreen(bool fullscreen) {
        if (handler_) handler_(fullscreen);
    }

private:
    static inline Handler handler_;
};

} // namespace gm
