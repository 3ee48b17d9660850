/*
 * Turns resource paths into parsed JSON documents, and those documents into objects in the active
 * scene. A path is checked part by part, mapped to a file under the content root, read within the
 * content limits and cached by its key, so later loads share one document until the cache is
 * cleared. Fields that name a template and instances inside templates resolve through the same
 * TryLoad. Instantiating runs the builder in a fixed order: build, set fields, place, activate.
 */
#include "engine/content/Resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/content/internal/ContentBuilder.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include "engine/core/ShareDir.h"

namespace gm {
namespace {

// The default is worked out on the first call, even when that call comes from SetContentRoot,
// which then replaces it.
std::filesystem::path& Root() {
    static std::filesystem::path root = Resources::DefaultContentRoot();
    return root;
}

// Holds templates by resource path ("Enemy/Knife") and scene files by "scenes/" plus their name.
// Failed loads leave no entry, so the next request reads the file again.
std::map<std::string, std::shared_ptr<const Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> cache;
    return cache;
}

// Resource paths name files under resources/ and never leave it.
bool SafeResourcePath(std::string_view path) {
    // A leading slash would make the path absolute, and joining an absolute path with operator/
    // drops the content root in front of it.
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second turn
    // starts at 2, finds an empty part and refuses the path.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// A cached key returns at once, without touching the file or error. Otherwise the result is null
// with error set, or a document that later calls with this key share.
std::shared_ptr<const Prefab> LoadFile(const std::string& key, const std::filesystem::path& file, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Json doc;
    if (!Resources::ReadDocument(file, doc, error)) return nullptr;
    if (!doc.is_object()) {
        error = file.string() + ": a template must be a JSON object";
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->path = key;
    prefab->file = file.string();
    prefab->root = std::move(doc);
    cache.emplace(key, prefab);
    return prefab;
}

} // namespace

bool Resources::IsSafePath(std::string_view path) { return SafeResourcePath(path); }

const std::string& PrefabRef::path() const {
    static const std::string none;
    return prefab_ ? prefab_->path : none;
}

// JSON null is a valid value and gives an empty reference. On failure v keeps what it held before.
bool FieldCodec<PrefabRef>::Read(const Json& j, PrefabRef& v, Fields& f, std::string& e) {
    if (j.is_null()) {
        v = PrefabRef();
        return true;
    }
    if (!j.is_string()) return e = "expected a template path", false;
    auto prefab = Resources::TryLoad(j.get<std::string>());
    if (!prefab) return e = "no template \"" + j.get<std::string>() + "\"", false;
    // Must come before the move below, which leaves prefab empty.
    if (f.resolver()) f.resolver()->NoteTemplate(prefab->path, f.field());
    v = PrefabRef(std::move(prefab));
    return true;
}

std::filesystem::path Resources::DefaultContentRoot() { return ShareDir::Content(); }

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
    // Keys do not include the root, so without this a template of the old folder would answer for
    // the same path in the new one.
    ClearCache();
}

const std::filesystem::path& Resources::ContentRoot() { return Root(); }

// Drops only the cache's share: a PrefabRef still held keeps its document, and the next load of
// that path reads a new one, which compares unequal to it.
void Resources::ClearCache() { Cache().clear(); }

// When the file cannot be read, out is left alone; when it cannot be parsed, out becomes the
// discarded value.
bool Resources::ReadDocument(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string text, problem;
    if (!ReadBoundedFile(file.string(), ContentJsonLimits().maxBytes, text, problem)) {
        error = file.string() + ": " + problem;
        return false;
    }
    out = ParseContentJson(text, problem);
    if (out.is_discarded()) {
        error = file.string() + ": " + problem;
        return false;
    }
    return true;
}

// An unsafe path or an absent file gives null silently, but a file that is there and cannot be
// loaded is still logged.
std::shared_ptr<const Prefab> Resources::TryLoad(std::string_view path) {
    if (!SafeResourcePath(path)) return nullptr;
    std::string error;
    // The suffix is appended as text because replace_extension would turn "Level/1.5" into
    // "Level/1.json".
    auto file = Root() / "resources" / (std::string(path) + ".json");
    std::error_code ec;
    // The error_code overload does not throw on a file system error; such a path counts as absent.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto prefab = LoadFile(std::string(path), file, error);
    if (!prefab) Log::Error(error);
    return prefab;
}

std::shared_ptr<const Prefab> Resources::Load(std::string_view path) {
    auto prefab = TryLoad(path);
    if (!prefab) Log::Errorf("No template \"{}\" in {}", path, (Root() / "resources").string());
    return prefab;
}

bool Resources::Exists(std::string_view path) {
    if (!SafeResourcePath(path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Root() / "resources" / (std::string(path) + ".json"), ec);
}

// Unlike TryLoad this logs nothing: each failure goes back to the caller in error.
std::shared_ptr<const Prefab> Resources::LoadSceneFile(std::string_view name, std::string& error) {
    if (!SafeResourcePath(name)) {
        error = "No scene named \"" + std::string(name) + "\"";
        return nullptr;
    }
    auto file = Root() / "scenes" / (std::string(name) + ".json");
    std::error_code ec;
    // Something there that is no regular file is refused by the read, which says what it is.
    if (!std::filesystem::exists(file, ec)) {
        error = "No scene named \"" + std::string(name) + "\" (" + file.string() + ")";
        return nullptr;
    }
    // The prefix keeps scene "Game" apart from a template "Game" in the shared cache.
    return LoadFile("scenes/" + std::string(name), file, error);
}

bool Resources::LoadLayers(std::string& error) {
    auto file = Root() / "layers.json";
    std::error_code ec;
    // Only absence is told here: the read refuses, without blocking, anything but a regular file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        error = file.string() + ": missing";
        return false;
    }
    Json doc;
    if (!ReadDocument(file, doc, error)) return false;
    // The order matters: contains comes before doc["layers"], since indexing a mutable object
    // inserts a missing key. The limit of 32 keeps names[i] below in range.
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].size() > 32) {
        error = file.string() + ": expected {\"layers\": [up to 32 names]}";
        return false;
    }
    std::array<std::string, 32> names;
    for (size_t i = 0; i < doc["layers"].size(); ++i) {
        const Json& n = doc["layers"][i];
        if (!n.is_string()) {
            error = file.string() + ": layer " + std::to_string(i) + " must be a name";
            return false;
        }
        names[i] = n.get<std::string>();
    }
    // Reached only when every entry was a string, so a bad file leaves the current table as it
    // was. Layers the file does not list get empty names.
    Layers::Set(names);
    return true;
}

// Follows "template" links from the root until a node has its own name, so an outer name wins over
// an inner one. A root without a name whose template is named "Knife" gives "Knife".
std::string TemplateObjectName(const Prefab& prefab) {
    const Json* node = &prefab.root;
    // Owns the document that node points into after the first link.
    std::shared_ptr<const Prefab> inner;
    // The cap ends the walk when templates name each other in a circle; the result is then the
    // fallback name.
    for (int depth = 0; depth < 24; ++depth) {
        if (auto it = node->find("name"); it != node->end() && it->is_string()) return it->get<std::string>();
        auto t = node->find("template");
        if (t == node->end() || !t->is_string() || !(inner = Resources::TryLoad(t->get<std::string>()))) break;
        node = &inner->root;
    }
    return "GameObject";
}

GameObject* Instantiate(const Prefab& prefab, const Vec3* position, const Quat* rotation, Transform* parent) {
    Scene* scene = Scene::Active();
    if (!scene) {
        Log::Errorf("Cannot instantiate {}: no active scene", prefab.path);
        return nullptr;
    }
    ContentBuilder builder(*scene);
    // The builder keeps the document alive through a shared owner; templates are cached already.
    auto owner = Resources::TryLoad(prefab.path);
    // When TryLoad finds nothing, as for a document that has no file under resources/, the pointer
    // gets no owner, so prefab itself must outlive the build.
    std::shared_ptr<const Prefab> source = owner ? owner : std::shared_ptr<const Prefab>(std::shared_ptr<const Prefab>(), &prefab);
    GameObject* o = builder.Build(source, prefab.root, parent);
    // SetFields runs only if Build succeeded. Either failure removes the partly built objects, so
    // the caller gets a complete object or null.
    if (!o || !builder.SetFields()) {
        Log::Error(builder.error());
        builder.Discard();
        return nullptr;
    }
    // Placed after the fields, so these values win over the content's, and before Activate, so
    // Awake already sees them. A null pointer keeps what the content set.
    if (position) o->transform().SetPosition(*position);
    if (rotation) o->transform().SetRotation(*rotation);
    builder.Activate();
    return o;
}

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is null");
        return nullptr;
    }
    return Instantiate(*prefab, nullptr, nullptr, parent);
}

GameObject* Instantiate(const PrefabRef& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is null");
        return nullptr;
    }
    return Instantiate(*prefab, &position, &rotation, parent);
}

} // namespace gm
