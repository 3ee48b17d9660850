/*
 * Looks for a named sprite's source file under the content root and puts the reason in error when
 * there is none.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>

#include "engine/content/Resources.h"

namespace gm {

bool SpriteSourceExists(const std::string& name, std::string& error) {
    // Checked before the name becomes part of a path.
    if (name.empty() || !Resources::IsSafePath(name)) return error = "\"" + name + "\" is not a sprite name (UI/<name>)", false;
    const std::filesystem::path root = Resources::ContentRoot();
    const std::filesystem::path svg = root / "icons" / (name + ".svg"), png = root / "sprites" / (name + ".png");
    // With an error code, a failed file query counts as not found and does not throw.
    std::error_code ec;
    if (std::filesystem::is_regular_file(svg, ec) || std::filesystem::is_regular_file(png, ec)) return true;
    error = "no icon \"" + name + "\" (" + svg.string() + " or " + png.string() + ")";
    return false;
}

} // namespace gm
