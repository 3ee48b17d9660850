/*
 * Opens an SDL window with an OpenGL context and takes it down again. Open works in a fixed order:
 * display check, SDL subsystems, context attributes, window, icon, context, version check, swap
 * interval. Once the subsystems are up, a failing step fills in error and calls Close, which
 * releases whatever had been acquired by then. The size, density, fullscreen and swap methods pass
 * window_ straight to SDL, so they need an Open that succeeded.
 */
#include "render/Window.h"

#include <cstdlib>

#include <SDL.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/ShareDir.h"
#include "render/GlHeader.h"

namespace gm::render {
namespace {

// The application icon (made from content/icons/App.svg) on the window, for the task bar and the
// window switcher.
void SetIcon(SDL_Window* window) {
    const std::string path = (ShareDir::Icons() / "App.png").string();
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        Log::Warningf("No window icon: cannot read {}", path);
        return;
    }
    // The surface borrows the pixel buffer instead of copying it, so the buffer is freed after the
    // surface. The row length is w * 4 because stbi_load was asked for four channels whatever the
    // file holds.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

} // namespace

Window::~Window() { Close(); }

bool Window::Open(const Options& options, std::string& error) {
    // Without a display server SDL would try the console's graphics device; a game run from a
    // terminal with no desktop should not take the screen over.
#ifndef __EMSCRIPTEN__
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as absent, so DISPLAY="" with no WAYLAND_DISPLAY
    // fails here, before SDL is touched.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set after the init has succeeded, so that Close pairs its quit with an init that took
    // effect.
    videoStarted_ = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error = SDL_GetError();
        Close();
        return false;
    }
    SetIcon(window_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
#ifndef __EMSCRIPTEN__
    // epoxy reports the version as ten times the major plus the minor, so 3.3 is 33. It asks the
    // current context, which is why this follows SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3";
        Close();
        return false;
    }
#endif
    // Adaptive vsync where the driver has it, else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

// Releases in the reverse order of Open: the context before its window, the window before the
// subsystems. Each member is reset, so a second call does nothing; the destructor relies on that
// after an explicit Close or a failed Open.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

float Window::Dpi() const {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

void Window::ToggleFullscreen() {
    // The desktop constant contains the plain fullscreen bit, so a nonzero result means either
    // kind of fullscreen, and both go back to a window.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

} // namespace gm::render
