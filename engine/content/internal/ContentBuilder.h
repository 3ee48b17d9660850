#pragma once
// Builds scene and template content in two passes, as the creation order requires: first every object
// and component of the content (dormant), then every field (so references to objects later in the
// file resolve), then the creation steps, root by root in file order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "engine/content/Prefab.h"
#include "engine/core/Ref.h"

namespace gm {

class Scene;
class GameObject;
class Transform;
class Component;

class ContentBuilder {
public:
    explicit ContentBuilder(Scene& scene) : scene_(scene) {}

    // Pass one for one node (and its subtree) of the given content; the node becomes a root of the
    // build. False with error() set when the content is bad.
    GameObject* Build(const std::shared_ptr<const Prefab>& source, const Json& node, Transform* parent,
                      const std::string& nodePath = "");
    // Pass two: every field. False with error() set.
    bool SetFields();
    // Pass three: the creation steps of every root built, in order.
    void Activate();
    // Removes everything built (after an error), without running any lifecycle step.
    void Discard();

    const std::string& error() const { return error_; }

    // A template named by the content being built: by an instance ("template") or by a field.
    struct TemplateUse {
        std::string path;     // the template named
        std::string file;     // where it is named
        std::string nodePath;
        std::string field;    // "template", or "Type.field"
    };
    void OnTemplateUse(std::function<void(const TemplateUse&)> onUse) { onTemplate_ = std::move(onUse); }
    const std::vector<Ref<GameObject>>& roots() const { return roots_; }

    // What one build (a scene file, or one template instantiated) may make, and what a scene may hold.
    // Far above the shipped content, and below the size at which a level's frame runs past its
    // budget: a template that fans out (ten children naming the next template, twelve deep) or a map
    // with thousands of copied enemies is refused at load instead of eating the memory or the frame.
    struct Budget {
        size_t objects;
        size_t components;
        size_t colliders;
        size_t sceneObjects;
    };
    static const Budget kBudget;
    struct Built {
        size_t objects = 0;
        size_t components = 0;
        size_t colliders = 0;
    };
    // What this builder has made so far.
    const Built& built() const { return built_; }

private:
    struct FieldJob {
        Ref<Component> component;
        const Json* fields;
        std::string file;
        Ref<GameObject> root;  // the template root that relative paths start from
        std::string nodePath;
        std::string typeName;
    };

    GameObject* BuildNode(const Json& node, const std::string& file, Transform* parent, GameObject* templateRoot,
                          const std::string& nodePath, int depth);
    bool ApplyNodeProperties(GameObject& object, const Json& node, const std::string& file, const std::string& nodePath,
                             bool allowStructure);
    bool ApplyOverrides(GameObject& instanceRoot, const Json& overrides, const std::string& file, const std::string& nodePath);
    // A component's "enabled" member, in a node or an override; false (failed) when it is not true or false.
    bool ApplyEnabled(Component& component, const Json& fields, const std::string& file, const std::string& nodePath,
                      const std::string& type);
    bool Fail(const std::string& file, const std::string& nodePath, const std::string& what);
    // Counts one object or component against the budget; false (failed) past it.
    bool Spend(size_t Built::*count, size_t limit, const char* what, const std::string& file, const std::string& nodePath);

    Scene& scene_;
    std::vector<std::shared_ptr<const Prefab>> keepAlive_;
    std::vector<FieldJob> jobs_;
    std::vector<Ref<GameObject>> roots_;
    std::string error_;
    std::function<void(const TemplateUse&)> onTemplate_;
    Built built_;
    std::string buildFile_;  // the file the current Build started from
};

} // namespace gm
