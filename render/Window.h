#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, high-density aware, vsync.
#include <string>

struct SDL_Window;

namespace gm::render {

class Window {
public:
    struct Options {
        int width = 540;  // window points
        int height = 960;
        bool hidden = false;
        bool vsync = true;
        std::string title = "gunman";
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when there is no display or no OpenGL 3.3 core context to be had.
    bool Open(const Options& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    // Framebuffer pixels (more than the window's points on a high-density display).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Pixels per inch of the display the window is on, or 0 when SDL does not know.
    float Dpi() const;
    void ToggleFullscreen();
    void Swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
};

} // namespace gm::render
