/*
 * Turns requests for a scene by name into a switch on the active scene, and builds the content
 * when LoadInto is called. The loader, request history, unfinished operations and two events are
 * function-local statics, made on first use, so they are shared by all scenes and outlive each
 * one. LoadInto needs SetLoader to have run first.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gm {
namespace {
SceneManager::Loader& TheLoader() {
    static SceneManager::Loader loader;
    return loader;
}
std::vector<std::string>& History() {
    static std::vector<std::string> h;
    return h;
}
std::vector<std::shared_ptr<AsyncOperation>>& Ops() {
    static std::vector<std::shared_ptr<AsyncOperation>> ops;
    return ops;
}
} // namespace

void SceneManager::SetLoader(Loader loader) { TheLoader() = std::move(loader); }

void SceneManager::LoadScene(const std::string& name) {
    // Recorded before the check, so a request made with no active scene is listed too.
    History().push_back(name);
    if (Scene* s = Scene::Active()) {
        s->RequestSwitch(name);
    } else {
        Log::Errorf("LoadScene({}): no scene is running", name);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    // The list shares ownership with the caller until a LoadInto of the same name completes the
    // operation.
    Ops().push_back(op);
    LoadScene(name);
    return op;
}

bool SceneManager::LoadInto(Scene& scene, const std::string& name) {
    sceneLoading().Invoke(name);
    scene.SetName(name);
    bool ok = false;
    if (TheLoader()) {
        ok = TheLoader()(scene, name);
    } else {
        Log::Errorf("cannot load scene {}: no scene loader", name);
    }
    auto& ops = Ops();
    // Matches by name alone, whatever ok holds: with A, A and B waiting, loading A finishes both
    // A's and leaves B.
    for (auto& op : ops)
        if (op->sceneName == name) {
            op->isDone = true;
            op->progress = 1;
        }
    std::erase_if(ops, [](auto& op) { return op->isDone; });
    // Comes after the operations are marked, so listeners already see isDone set.
    sceneLoaded().Invoke(name);
    return ok;
}

std::string SceneManager::GetActiveSceneName() {
    Scene* s = Scene::Active();
    return s ? s->name() : std::string();
}

const std::vector<std::string>& SceneManager::RequestHistory() { return History(); }

void SceneManager::ClearHistory() { History().clear(); }

Event<const std::string&>& SceneManager::sceneLoading() {
    static Event<const std::string&> e;
    return e;
}

Event<const std::string&>& SceneManager::sceneLoaded() {
    static Event<const std::string&> e;
    return e;
}

} // namespace gm
