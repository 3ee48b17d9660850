/*
 * Loads a picture file as four-channel pixels, wraps them in an SDL surface and sets that as the
 * icon of a window that is already open.
 */
#include "render/WindowIcon.h"

#include <SDL.h>
#include <stb_image.h>

#include "render/Window.h"

namespace gm::render {

bool SetWindowIcon(Window& window, const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = "the window icon " + path + " cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    // The surface points into pixels, so the buffer must stay allocated until the surface has been
    // freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window.sdl(), surface);
        SDL_FreeSurface(surface);
    } else {
        error = std::string("the window icon cannot be made: ") + SDL_GetError();
    }
    stbi_image_free(pixels);
    return surface != nullptr;
}

} // namespace gm::render
