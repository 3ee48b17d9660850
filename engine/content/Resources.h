#pragma once
// Content by resource path: "Level/Stage 12" is content/resources/Level/Stage 12.json. Templates are
// read once and kept; instantiating one builds its objects in the active scene.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Prefab.h"
#include "engine/core/MathUtil.h"

namespace gm {

class GameObject;
class Transform;

class Resources {
public:
    // The content folder: $GUNMAN_CONTENT, else <prefix>/share/gunman/content (ShareDir).
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();
    static std::filesystem::path DefaultContentRoot();

    // Null (with an error line) when there is no such template or its file is not valid content.
    static std::shared_ptr<const Prefab> Load(std::string_view path);
    // The same without the error line, for optional content.
    static std::shared_ptr<const Prefab> TryLoad(std::string_view path);
    static bool Exists(std::string_view path);
    // A resource path names a file under resources/ and never leaves it ("a/b", not "../x" or "/x").
    static bool IsSafePath(std::string_view path);
    // A scene file, content/scenes/<name>.json.
    static std::shared_ptr<const Prefab> LoadSceneFile(std::string_view name, std::string& error);
    static void ClearCache();

    // Reads a content document (comments allowed); false with error naming the file.
    static bool ReadDocument(const std::filesystem::path& file, Json& out, std::string& error);

    // content/layers.json: the names of the 32 layers.
    static bool LoadLayers(std::string& error);
};

// The name its root object gets when instantiated.
std::string TemplateObjectName(const Prefab& prefab);

// Builds a template's objects in the active scene and runs their creation steps. Null (logged) when
// the template is missing or its content is bad.
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3* position, const Quat* rotation, Transform* parent);

} // namespace gm
