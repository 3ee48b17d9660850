/*
 * Loads scenes by name for the game and checks the content tree as a whole. Both paths build
 * through ContentBuilder: LoadScene activates the result, while Validate builds each scene or
 * template in a scratch scene and throws it away. Folders of other assets are checked by functions
 * registered for them. Validate also gathers which templates name which others and searches that
 * graph for loops once all files have been seen.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/content/ContentFiles.h"
#include "engine/content/internal/ContentBuilder.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace gm {
namespace {

// Builds a scene file's objects; leaves them dormant so the caller decides what runs.
bool BuildScene(ContentBuilder& builder, const std::shared_ptr<const Prefab>& file, std::string& error) {
    const Json& doc = file->root;
    for (auto& [key, value] : doc.items())
        if (key != "objects" && key != "name") {
            error = file->file + ": unknown member \"" + key + "\"";
            return false;
        }
    auto it = doc.find("objects");
    // A scene without "objects" is valid and empty.
    if (it == doc.end()) return true;
    if (!it->is_array()) {
        error = file->file + ": \"objects\" must be a list";
        return false;
    }
    for (const Json& node : *it) {
        auto named = node.is_object() ? node.find("name") : node.end();
        // This name only labels error messages; when it is empty the message names the file alone.
        std::string name = node.is_object() && named != node.end() && named->is_string() ? named->get<std::string>() : "";
        if (!builder.Build(file, node, nullptr, name)) {
            error = builder.error();
            return false;
        }
    }
    // Runs once after all top nodes are built, so a field in the first object can name a node of
    // the last.
    if (!builder.SetFields()) {
        error = builder.error();
        return false;
    }
    return true;
}

// The first template found to reach itself through the templates it names, as
// "<file>: node "<path>": field "<field>": ..." of the use that closes the loop, with the loop and the
// field of each step ("A -(Gun.muzzleFlash)-> B -(template)-> A"); empty when none does.
std::string FindTemplateCycle(const std::map<std::string, std::vector<ContentBuilder::TemplateUse>>& uses) {
    // Open marks a template on the trail being followed, Done one that was fully explored without
    // a loop. Meeting an Open one again closes a loop.
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> trail;  // the templates being followed
    std::vector<std::string> steps;  // steps[i]: the field that leads from trail[i] to trail[i + 1]
    std::string found;
    // Declared as std::function so that the lambda can call itself. On true the search is over, so
    // trail and marks are left as they are.
    std::function<bool(const std::string&)> visit = [&](const std::string& from) {
        marks[from] = Mark::Open;
        trail.push_back(from);
        if (auto it = uses.find(from); it != uses.end()) {
            for (const ContentBuilder::TemplateUse& use : it->second) {
                auto mark = marks.find(use.path);
                if (mark != marks.end() && mark->second == Mark::Open) {
                    std::string loop;
                    // The loop starts where the repeated template stands in the trail, leaving out
                    // what led to it. For A to B to C and back to B, the trail is A, B, C and
                    // start is 1, so the text runs B, C, B. Steps is one shorter than the trail,
                    // so the last arrow takes its field from the current use.
                    const size_t start = static_cast<size_t>(std::find(trail.begin(), trail.end(), use.path) - trail.begin());
                    for (size_t i = start; i < trail.size(); ++i)
                        loop += trail[i] + " -(" + (i + 1 < trail.size() ? steps[i] : use.field) + ")-> ";
                    found = fmt::format("{}: {}field \"{}\": the templates reach themselves ({}{})", use.file,
                                        use.nodePath.empty() ? std::string() : "node \"" + use.nodePath + "\": ", use.field,
                                        loop, use.path);
                    return true;
                }
                // Already explored, so a template named by many others is followed just once.
                if (mark != marks.end()) continue;
                steps.push_back(use.field);
                if (visit(use.path)) return true;
                steps.pop_back();
            }
        }
        trail.pop_back();
        marks[from] = Mark::Done;
        return false;
    };
    // Tries every template that names another, as the graph may fall into separate parts. The map
    // is ordered, so the same content reports the same loop each time.
    for (const auto& [from, list] : uses)
        if (!marks.count(from) && visit(from)) break;
    return found;
}

// Created on the first call, so a requirement made while another source file's statics are being
// initialized finds the list ready. The two lists below work the same way.
std::vector<std::string>& RequiredScenes() {
    static std::vector<std::string> names;
    return names;
}

std::vector<std::string>& RequiredTemplates() {
    static std::vector<std::string> paths;
    return paths;
}

std::vector<std::pair<std::string, ContentLoader::AssetCheck>>& AssetFolders() {
    static std::vector<std::pair<std::string, ContentLoader::AssetCheck>> folders;
    return folders;
}

} // namespace

// The folder is given relative to resources/ without a closing slash, as Validate adds both. If
// two entries match a file, the one registered first checks it.
bool ContentLoader::RegisterAssetFolder(std::string folder, AssetCheck check) {
    AssetFolders().emplace_back(std::move(folder), std::move(check));
    return true;
}

// A repeated name is dropped, so a missing scene is reported once however many callers need it.
bool ContentLoader::RequireScene(std::string name) {
    auto& all = RequiredScenes();
    if (std::find(all.begin(), all.end(), name) == all.end()) all.push_back(std::move(name));
    return true;
}

bool ContentLoader::RequireTemplate(std::string path) {
    auto& all = RequiredTemplates();
    if (std::find(all.begin(), all.end(), path) == all.end()) all.push_back(std::move(path));
    return true;
}

bool ContentLoader::Install(std::string& error) {
    // Layers come first, because nodes may give their layer by name and the lookup would fail
    // without them.
    if (!Resources::LoadLayers(error)) return false;
    SceneManager::SetLoader([](Scene& scene, const std::string& name) {
        std::string problem;
        if (LoadScene(scene, name, problem)) return true;
        Log::Error(problem);
        return false;
    });
    return true;
}

bool ContentLoader::LoadScene(Scene& scene, const std::string& name, std::string& error) {
    auto file = Resources::LoadSceneFile(name, error);
    if (!file) return false;
    ContentBuilder builder(scene);
    if (!BuildScene(builder, file, error)) {
        // Takes back the objects made so far; the scene also keeps its old name, since that is set
        // only on success.
        builder.Discard();
        return false;
    }
    // Set before Activate, so code that runs as objects come to life already sees the new name.
    scene.SetName(name);
    builder.Activate();
    return true;
}

// Collects problems instead of stopping at the first, so each list entry stands for a separate
// thing to mend. Nothing is activated here.
std::vector<std::string> ContentLoader::Validate() {
    std::vector<std::string> problems;
    std::string error;
    if (!Resources::LoadLayers(error)) problems.push_back(error);
    namespace fs = std::filesystem;
    const fs::path root = Resources::ContentRoot();
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "resources"})
        for (fs::path& file : ContentFiles::Under(root / folder, ".json", problems)) files.push_back(std::move(file));
    Scene* previous = Scene::Active();
    // Which templates each template names: a template that reaches itself would build for ever.
    std::map<std::string, std::vector<ContentBuilder::TemplateUse>> uses;
    for (const fs::path& file : files) {
        // A fresh scene per file keeps object counts and absolute paths of one file from affecting
        // the next.
        Scene scratch("validate");
        Scene::SetActive(&scratch);
        ContentBuilder builder(scratch);
        std::string problem;
        // Named as the game names it, even under a folder that is a link.
        std::string key = file.lexically_relative(root).replace_extension().generic_string();
        if (key.rfind("scenes/", 0) == 0) {
            auto scene = Resources::LoadSceneFile(key.substr(7), problem);
            if (!scene || !BuildScene(builder, scene, problem)) problems.push_back(problem);
        } else if (auto asset = std::find_if(AssetFolders().begin(), AssetFolders().end(),
                                             [&](auto& f) { return key.rfind("resources/" + f.first + "/", 0) == 0; });
                   asset != AssetFolders().end()) {
            if (!asset->second(key.substr(10), problem)) problems.push_back(problem);
        } else {
            auto prefab = Resources::TryLoad(key.substr(10));
            // Uses met inside nested templates are recorded under the file being built as well.
            // Scene files set no callback, so the graph holds templates alone.
            if (prefab) builder.OnTemplateUse([&uses, from = prefab->path](const ContentBuilder::TemplateUse& use) {
                uses[from].push_back(use);
            });
            if (!prefab) {
                Json doc;
                // TryLoad gives no reason for a null, so the file is read again to get one. If it
                // reads without a problem, it is reported as not being a template.
                Resources::ReadDocument(file, doc, problem);
                problems.push_back(problem.empty() ? file.string() + ": not a template" : problem);
            } else if (!builder.Build(prefab, prefab->root, nullptr) || !builder.SetFields()) {
                problems.push_back(builder.error());
            }
        }
        // The objects are destroyed while the scratch scene is still the active one. The previous
        // scene is then restored before the scratch one goes out of scope, so the active scene
        // never points to a dead one.
        builder.Discard();
        Scene::SetActive(previous);
    }
    // What the game loads by name, the files above aside.
    for (const std::string& name : RequiredScenes())
        if (!Resources::LoadSceneFile(name, error)) problems.push_back(error);
    for (const std::string& path : RequiredTemplates())
        if (!Resources::Exists(path))
            problems.push_back((root / "resources" / (path + ".json")).string() + ": missing, and the game loads template \"" +
                               path + "\"");
    // Needs the uses of all files, so it comes last. Loops through component fields are found here
    // and not by the builder's depth limit, which counts "template" steps alone.
    if (std::string cycle = FindTemplateCycle(uses); !cycle.empty()) problems.push_back(cycle);
    return problems;
}

} // namespace gm
