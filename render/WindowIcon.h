#pragma once
// The window's icon: the game's mark, the PNG the build makes from content/icons/App.svg.
#include <string>

namespace gm::render {

class Window;

// False with the reason when the picture cannot be read; the window keeps the desktop's default.
bool SetWindowIcon(Window& window, const std::string& pngPath, std::string& error);

} // namespace gm::render
