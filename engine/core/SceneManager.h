#pragma once
// Loads scenes by name. A load requested during a frame happens at the end of that frame: the
// scene's objects are destroyed, the DontDestroyOnLoad ones are kept, and the named scene's content
// is created. The content loader registers itself as the way to build a scene from its name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace gm {

class Scene;

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::string sceneName;
};

class SceneManager {
public:
    using Loader = std::function<bool(Scene&, const std::string& name)>;
    static void SetLoader(Loader loader);

    static void LoadScene(const std::string& name);
    // The background form: the switch still lands at the end of a frame, and the operation reports it.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Builds the named scene's content into scene now (first scene at start-up, scene switches).
    static bool LoadInto(Scene& scene, const std::string& name);

    static std::string GetActiveSceneName();
    // Every load request of the run, in order, as asked for (the load itself lands at the frame's end).
    static const std::vector<std::string>& RequestHistory();
    static void ClearHistory();

    // Raised before a scene's content is built (the old scene's objects are gone by then), with its name.
    static Event<const std::string&>& sceneLoading();
    // Raised after a scene's content has been created, with its name.
    static Event<const std::string&>& sceneLoaded();
};

} // namespace gm
