/*
 * Turns JSON nodes into dormant game objects in two passes. Build walks a node tree depth first,
 * creates or instantiates objects, applies their own members and adds components, but only queues
 * each component's JSON as a job. SetFields then reads the queued jobs, once the objects their
 * fields may name exist. The caller ends with Activate to bring the kept roots to life, or with
 * Discard to destroy them. The first failure is kept as the error text and passes up as false or
 * null, leaving half-built objects for Discard.
 */
#include "engine/content/internal/ContentBuilder.h"

#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gm {
namespace {

// Depth grows by one per template step and stays the same for children. The outermost source is
// depth 0, so 24 templates may nest below it and the 25th is refused, which also stops a template
// that names itself.
constexpr int kMaxTemplateDepth = 24;

// Builds the path used in error messages: "" and "Arm" give "Arm", then "Arm" and "Hand" give
// "Arm/Hand".
std::string ChildPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Resolves the node paths that component fields hold. A relative path starts at the root given
// here, so two instances of one template each find their own nodes.
class TemplateResolver final : public NodeResolver {
public:
    using Note = std::function<void(std::string_view path, std::string_view field)>;
    TemplateResolver(Scene& scene, GameObject* root, Note note = {}) : scene_(scene), root_(root), note_(std::move(note)) {}
    void NoteTemplate(std::string_view path, std::string_view field) override {
        if (note_) note_(path, field);
    }
    GameObject* FindNode(std::string_view path) override {
        // A leading slash searches the whole scene and works without a root; the relative forms
        // below need one.
        if (!path.empty() && path[0] == '/') return scene_.Find(path);
        if (!root_) return nullptr;
        if (path.empty() || path == ".") return root_;
        Transform* t = root_->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    std::string PathOf(const GameObject& object) override {
        std::string path;
        // Climbs from the object to its topmost parent and prepends each name, so Hand under Arm
        // under Player gives "/Player/Arm/Hand", the absolute form that FindNode accepts.
        for (const Transform* t = &object.transform(); t; t = t->parent()) path = "/" + t->gameObject().name + path;
        return path;
    }

private:
    Scene& scene_;
    GameObject* root_;
    Note note_;
};

const char* const kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                 "components", "children", "template", "overrides"};

// The name a node gives itself; a name of the wrong type is reported when the node's members apply.
std::string NodeName(const Json& node) {
    // A missing name, or one that is no string, falls back to "GameObject", so an object can be
    // created before its members are checked.
    auto it = node.is_object() ? node.find("name") : node.end();
    return node.is_object() && it != node.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}

// ApplyNodeProperties handles "name" to "scale" in branches of their own, so in practice this lets
// through "components", "children", "template" and "overrides", which BuildNode reads itself.
bool IsNodeKey(const std::string& key) {
    for (const char* k : kNodeKeys)
        if (key == k) return true;
    return false;
}

} // namespace

// The shipped content builds at most 377 objects, 823 components and 52 colliders at once (the Game
// scene; map 26), and a level's scene holds 647 objects at most. Map 1 grown to these limits with
// copies of its fighters plays a frame in about 6 ms (BM_LevelFrameAtBudget); twice as many objects
// take 32 ms.
const ContentBuilder::Budget ContentBuilder::kBudget = {
    .objects = 10'000, .components = 20'000, .colliders = 5'000, .sceneObjects = 15'000};

// Counts first and compares after, so with a limit of 10,000 the 10,000th object passes and the
// next one fails. Build does not reset the counts: the top nodes of one scene file, built by the
// same builder, share one budget.
bool ContentBuilder::Spend(size_t Built::*count, size_t limit, const char* what, const std::string& file,
                           const std::string& nodePath) {
    if (++(built_.*count) <= limit) return true;
    return Fail(file, nodePath, fmt::format("{} builds more than {} {} (the most one template or scene may make)",
                                            buildFile_, limit, what));
}

// Keeps the first message alone, since later failures tend to follow from it. The result is always
// false, so a bool method can report and leave in one statement.
bool ContentBuilder::Fail(const std::string& file, const std::string& nodePath, const std::string& what) {
    if (error_.empty())
        error_ = nodePath.empty() ? fmt::format("{}: {}", file, what) : fmt::format("{}: node \"{}\": {}", file, nodePath, what);
    return false;
}

GameObject* ContentBuilder::Build(const std::shared_ptr<const Prefab>& source, const Json& node, Transform* parent,
                                  const std::string& nodePath) {
    // The queued jobs point into this document's JSON, so it has to stay loaded until SetFields
    // has read them.
    keepAlive_.push_back(source);
    // Budget messages name this outermost file even when the node that goes over the limit sits in
    // a nested template.
    buildFile_ = source->file;
    return BuildNode(node, source->file, parent, nullptr, nodePath, 0);
}

// Applies the members one by one and stops at the first bad one; those already applied stay, and
// the caller is expected to discard the build. allowStructure is false for overrides, which may
// change a node but not its components, children or template.
bool ContentBuilder::ApplyNodeProperties(GameObject& object, const Json& node, const std::string& file,
                                         const std::string& nodePath, bool allowStructure) {
    Fields none = Fields::Reader(node, nullptr);
    for (auto& [key, value] : node.items()) {
        std::string problem;
        if (key == "name") {
            if (!value.is_string()) return Fail(file, nodePath, "\"name\" must be a string");
            object.name = value.get<std::string>();
        } else if (key == "tag") {
            if (!value.is_string()) return Fail(file, nodePath, "\"tag\" must be a string");
            object.tag = value.get<std::string>();
        } else if (key == "layer") {
            // A layer is either a number from 0 to 31 or a name that Layers knows.
            if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < 32) {
                object.layer = value.get<int>();
            } else if (value.is_string() && Layers::NameToLayer(value.get<std::string>()) >= 0) {
                object.layer = Layers::NameToLayer(value.get<std::string>());
            } else {
                return Fail(file, nodePath, "\"layer\": no layer " + value.dump());
            }
        } else if (key == "active") {
            if (!value.is_boolean()) return Fail(file, nodePath, "\"active\" must be true or false");
            if (object.underConstruction()) object.SetActive(value.get<bool>());
        } else if (key == "position") {
            Vec3 p;
            if (!FieldCodec<Vec3>::Read(value, p, none, problem)) return Fail(file, nodePath, "\"position\": " + problem);
            object.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            if (!FieldCodec<Quat>::Read(value, q, none, problem)) return Fail(file, nodePath, "\"rotation\": " + problem);
            object.transform().SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s;
            double uniform = 0;
            // A single number scales all three axes: 2 becomes (2, 2, 2).
            if (value.is_number()) {
                if (!ContentNumber(value, uniform, problem)) return Fail(file, nodePath, "\"scale\": " + problem);
                s = Vec3(static_cast<float>(uniform));
            } else if (!FieldCodec<Vec3>::Read(value, s, none, problem)) {
                return Fail(file, nodePath, "\"scale\": " + problem);
            }
            object.transform().SetLocalScale(s);
        } else if (IsNodeKey(key)) {
            if (!allowStructure) return Fail(file, nodePath, "\"" + key + "\" cannot be overridden");
        } else {
            // Unknown members fail instead of being ignored, so a misspelt "postion" is noticed. A
            // mistyped component name in an override ends here too, because ApplyOverrides treats
            // keys that are no registered component as node members.
            return Fail(file, nodePath, "unknown member \"" + key + "\"");
        }
    }
    return true;
}

// Builds one node and everything below it; null means that Fail has recorded why. templateRoot is
// the object that relative paths in component fields start from, and is null when this node is
// itself the top of a template or scene entry.
GameObject* ContentBuilder::BuildNode(const Json& node, const std::string& file, Transform* parent,
                                      GameObject* templateRoot, const std::string& nodePath, int depth) {
    if (!node.is_object()) {
        Fail(file, nodePath, "a node must be an object");
        return nullptr;
    }
    if (depth > kMaxTemplateDepth) {
        Fail(file, nodePath, "templates nest too deep (a template that contains itself?)");
        return nullptr;
    }
    GameObject* object = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
        // An instance: the template's root becomes this node, then this node's own members apply.
        if (!it->is_string()) {
            Fail(file, nodePath, "\"template\" must be a resource path");
            return nullptr;
        }
        auto prefab = Resources::TryLoad(it->get<std::string>());
        if (!prefab) {
            Fail(file, nodePath, "no template \"" + it->get<std::string>() + "\"");
            return nullptr;
        }
        // Held for the same reason as the source in Build: jobs queued from this template point
        // into its JSON.
        keepAlive_.push_back(prefab);
        if (onTemplate_) onTemplate_({prefab->path, file, nodePath, "template"});
        // Errors inside the template name its own file, with paths counted from its root, hence
        // the empty path. The null templateRoot makes the template's fields resolve against its
        // own root and not against the tree it is placed in.
        object = BuildNode(prefab->root, prefab->file, parent, nullptr, "", depth + 1);
        if (!object) {
            return nullptr;
        }
    } else {
        // An instance node spends nothing here, since its object was already counted when the
        // template's root was built.
        if (!Spend(&Built::objects, kBudget.objects, "objects", file, nodePath)) return nullptr;
        // This limit looks at the whole scene, including objects that were there before this
        // build, while Spend counts only what this builder makes.
        if (scene_.ObjectCount() >= kBudget.sceneObjects) {
            Fail(file, nodePath, fmt::format("the scene would hold more than {} objects", kBudget.sceneObjects));
            return nullptr;
        }
        std::string name = NodeName(node);
        object = scene_.CreateDormant(name, parent, true);
        // Roots are kept at once, so a failed build can take back everything it made.
        if (roots_.empty() || roots_.back().Get() != object) {
            // An instance nested in an unfinished tree also arrives with a null templateRoot. It
            // is not listed, because it hangs below an object that is still being built.
            if (!templateRoot && (!parent || !parent->gameObject().underConstruction())) roots_.emplace_back(object);
        }
    }
    std::string path = nodePath;
    // For an instance inside another template this is the outer root, so components the instance
    // node adds itself resolve paths in the outer tree, while those from the template keep the
    // template's root.
    GameObject* root = templateRoot ? templateRoot : object;
    // For an instance the template's members were applied in the recursive call, so this node's
    // win: a template at (0, 1, 0) placed with position (5, 0, 0) ends at (5, 0, 0).
    if (!ApplyNodeProperties(*object, node, file, path, true)) return nullptr;

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            Fail(file, path, "\"components\" must be a list");
            return nullptr;
        }
        for (const Json& c : *it) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Fail(file, path, "a component needs a \"type\"");
                return nullptr;
            }
            std::string type = c["type"].get<std::string>();
            auto component = ComponentRegistry::Create(type);
            if (!component) {
                Fail(file, path, "unknown component type \"" + type + "\"");
                return nullptr;
            }
            // Set before the component is added, so it joins the object with its final enabled
            // state.
            if (!ApplyEnabled(*component, c, file, path, type)) return nullptr;
            if (!Spend(&Built::components, kBudget.components, "components", file, path)) return nullptr;
            // A collider spends from two budgets, as a component and as a collider.
            if (component->CountsAsCollider() &&
                !Spend(&Built::colliders, kBudget.colliders, "colliders", file, path))
                return nullptr;
            Component* added = object->AddComponent(std::move(component));
            // Fields are not read yet, because they may name a node that comes later in the file.
            // The job keeps a pointer to the JSON, not a copy.
            jobs_.push_back({Ref<Component>(added), &c, file, Ref<GameObject>(root), path, type});
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Fail(file, path, "\"children\" must be a list");
            return nullptr;
        }
        for (const Json& child : *it) {
            std::string childName = child.is_object() ? NodeName(child) : "";
            // Children listed on an instance are added to those of its template. The depth is
            // passed on unchanged, so a deep tree of plain nodes does not use up the template
            // limit.
            if (!BuildNode(child, file, &object->transform(), root, ChildPath(path, childName), depth))
                return nullptr;
        }
    }
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!node.contains("template")) {
            Fail(file, path, "\"overrides\" needs a \"template\"");
            return nullptr;
        }
        // Applied last, when the instance's whole tree stands and the paths can be looked up.
        if (!ApplyOverrides(*object, *it, file, path)) return nullptr;
    }
    return object;
}

bool ContentBuilder::ApplyEnabled(Component& component, const Json& fields, const std::string& file,
                                  const std::string& nodePath, const std::string& type) {
    auto e = fields.find("enabled");
    // Without the member the component keeps its state, so an override that leaves out "enabled"
    // does not undo what the template set.
    if (e == fields.end()) return true;
    if (!e->is_boolean()) return Fail(file, nodePath, type + ": \"enabled\" must be true or false");
    component.SetEnabled(e->get<bool>());
    return true;
}

// Keys of overrides are node paths from the instance's root, with "" for the root itself. In each
// entry a registered component name leads to a queued job, and the remaining keys are gathered and
// applied as node members.
bool ContentBuilder::ApplyOverrides(GameObject& instanceRoot, const Json& overrides, const std::string& file,
                                    const std::string& nodePath) {
    if (!overrides.is_object()) return Fail(file, nodePath, "\"overrides\" must be an object");
    for (auto& [childPath, members] : overrides.items()) {
        std::string where = ChildPath(nodePath, childPath);
        Transform* t = childPath.empty() ? &instanceRoot.transform() : instanceRoot.transform().Find(childPath);
        if (!t) return Fail(file, nodePath, "overrides: the template has no node \"" + childPath + "\"");
        if (!members.is_object()) return Fail(file, where, "an override must be an object");
        GameObject& target = t->gameObject();
        Json props = Json::object();
        for (auto& [key, value] : members.items()) {
            if (!ComponentRegistry::Has(key)) {
                props[key] = value;
                continue;
            }
            Component* found = nullptr;
            // Takes the first component of that type, so where a node carries two, the second is
            // left as the template made it.
            for (auto& c : target.components())
                if (ComponentRegistry::NameOf(*c) == key) {
                    found = c.get();
                    break;
                }
            if (!found) return Fail(file, where, "overrides: no " + key + " on this node");
            if (!value.is_object()) return Fail(file, where, key + ": an override must be an object");
            if (!ApplyEnabled(*found, value, file, where, key)) return false;
            // Queued after the template's own job for the same component, so SetFields reads it
            // later and it wins: with speed 3 in the template and 5 here, the component ends with
            // 5. Relative paths start at the instance's root.
            jobs_.push_back({Ref<Component>(found), &value, file, Ref<GameObject>(&instanceRoot), where, key});
        }
        if (!ApplyNodeProperties(target, props, file, where, false)) return false;
    }
    return true;
}

// Call this once after the last Build. Jobs must run in the order they were queued, or a
// template's values would overwrite the overrides.
bool ContentBuilder::SetFields() {
    for (FieldJob& job : jobs_) {
        Component* c = job.component.Get();
        if (!c) continue;
        TemplateResolver::Note note;
        // The callback gets the field as "Type.field", such as "Gun.muzzleFlash". The lambda
        // refers to this job, so it must not outlive the loop step; the resolver holding it ends
        // with the step.
        if (onTemplate_)
            note = [&](std::string_view path, std::string_view field) {
                onTemplate_({std::string(path), job.file, job.nodePath, job.typeName + "." + std::string(field)});
            };
        TemplateResolver resolver(scene_, job.root.Get(), std::move(note));
        auto problems = ReadComponentFields(*c, *job.fields, &resolver);
        // Only the first problem of a component is reported. The jobs stay queued on failure, and
        // Discard clears them.
        if (!problems.empty()) return Fail(job.file, job.nodePath, job.typeName + ": " + problems.front());
    }
    jobs_.clear();
    return true;
}

void ContentBuilder::Activate() {
    // Iterates over a copy, so the loop holds even if roots_ changes while objects are being
    // finished. A root destroyed in the meantime gives null and is skipped.
    auto roots = roots_;
    for (auto& r : roots)
        if (GameObject* o = r.Get()) scene_.FinishCreation(*o);
}

// Destroys what the builder made, whether the build failed or was only a check. Jobs go as well,
// since their targets are gone.
void ContentBuilder::Discard() {
    for (auto& r : roots_)
        if (GameObject* o = r.Get()) scene_.DestroyImmediate(o);
    roots_.clear();
    jobs_.clear();
}

} // namespace gm
