#pragma once
// Scenes from content/scenes/<name>.json — { "objects": [ node, ... ] } — and the check of all content.
#include <functional>
#include <string>
#include <vector>

namespace gm {

class Scene;

class ContentLoader {
public:
    // Makes content scenes what SceneManager loads, and reads the layer names.
    static bool Install(std::string& error);
    // Builds the named scene's objects into scene and runs their creation steps.
    static bool LoadScene(Scene& scene, const std::string& name, std::string& error);
    // Builds every scene and template under the content root without running any of it; one line per
    // problem (file, node path, field).
    static std::vector<std::string> Validate();

    // Files under resources/<folder>/ are assets of their own kind (animator controllers, sound
    // recipes), not templates: Validate hands each to `check` with its resource path.
    using AssetCheck = std::function<bool(const std::string& resourcePath, std::string& error)>;
    static bool RegisterAssetFolder(std::string folder, AssetCheck check);

    // Content the game loads by name: Validate reports each one that is missing (or is not a file).
    static bool RequireScene(std::string name);
    static bool RequireTemplate(std::string path);
};

} // namespace gm

// Declares an asset kind beside the code that reads it, as GM_REGISTER_COMPONENT declares a component:
// the content kinds are the one registry filled before main(); nothing else is.
#define GM_REGISTER_ASSET_FOLDER(folder, check) \
    static const bool gm_registered_asset_folder [[maybe_unused]] = ::gm::ContentLoader::RegisterAssetFolder(folder, check)
