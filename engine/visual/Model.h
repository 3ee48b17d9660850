#pragma once
// A character's (or a gun's, or a trap's) look: blocky parts hung on a tree of named joints. It is
// content, content/resources/Model/<name>.json:
//
//   { "joints": [ { "name": "Root" },                                   // the first joint is the root
//                 { "name": "Hips", "parent": "Root", "position": [0, 0.9, 0] },
//                 { "name": "ArmR", "parent": "Hips", "position": [0.35, 0.5, 0], "rotation": [0, 0, 0] } ],
//     "parts": [ { "joint": "Hips", "mesh": "Box", "offset": [0, 0.2, 0], "size": [0.6, 0.5, 0.35],
//                  "rotation": [0, 0, 0], "color": "#e8c070", "emissive": "#000000" } ],
//     "motion": { "stride": 1.3, "armSwing": 35 } }                  // optional, see ModelMotion
//
// Joint positions and rotations are in the parent joint's axes (the bind pose); a part's offset,
// rotation and size are in its joint's axes, sizes as MeshRenderer's shapes. Joints a pose moves are
// known by name: Root (the whole body), Hips, Spine, Head, ArmL, ArmR, LegL, LegR; others follow
// their parents. A node of the object's hierarchy named like a joint (the hands the guns hang on)
// moves with that joint.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/visual/MeshRenderer.h"

namespace gm {

enum class JointRole : int32_t { None, Root, Hips, Spine, Head, ArmL, ArmR, LegL, LegR };

struct ModelJoint {
    std::string name;
    int parent = -1;  // index of an earlier joint; -1 for the root
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    JointRole role = JointRole::None;
};

struct ModelPart {
    int joint = 0;
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vec3 offset{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 size{1};
    Color color{0.8f, 0.8f, 0.8f, 1};
    Color emissive{0, 0, 0, 1};
    Mat4 matrix{1};  // offset, rotation and size in the joint's axes
};

// How far the limbs move; the defaults suit a man-sized body.
struct ModelMotion {
    float stride = 1.4f;      // metres per full run cycle (two steps)
    float legSwing = 38;      // degrees at full run
    float armSwing = 32;      // degrees at full run
    float breath = 0.025f;    // idle chest rise, metres
    float runLean = 10;       // degrees forward at full run
    float fullRunSpeed = 4;   // metres per second at which the swing is full
    float recoil = 14;        // degrees the arms kick up on a shot
    float swing = 110;        // degrees of a melee arm swing
    float dashLean = 28;
    float hitFlinch = 14;

    void Describe(Fields& f);
};

class Model {
public:
    std::string path;  // "Model/Player"
    std::vector<ModelJoint> joints;  // parents before children
    std::vector<ModelPart> parts;
    ModelMotion motion;
    float height = 1;  // top of the bind pose above the root, for fitting and labels
    Vec3 boundsMin{0}, boundsMax{0};  // of the bind pose, in the model's axes
    std::vector<Mat4> bindPose, bindInverse;  // joint matrices of the bind pose and their inverses

    int FindJoint(std::string_view name) const;
    // Joint matrices of the bind pose, in the model's axes.
    std::vector<Mat4> BindPose() const;
    // World-of-model matrices from joint-local ones (each relative to its parent).
    void Compose(const std::vector<Mat4>& local, std::vector<Mat4>& out) const;

    // Reads a model document; null with an error naming the joint or part and the field at fault.
    static std::shared_ptr<const Model> Parse(const Json& doc, std::string path, std::string& error);
    // By resource path ("Model/Player"), read once per content root. Null with an error line when the
    // file is missing or not a valid model.
    static std::shared_ptr<const Model> Load(std::string_view path);
    static std::shared_ptr<const Model> TryLoad(std::string_view path, std::string* error = nullptr);
    static void ClearCache();
};

// A field naming a model by its resource path; a missing or bad model is a content error.
class ModelRef {
public:
    ModelRef() = default;
    explicit ModelRef(std::shared_ptr<const Model> m) : model_(std::move(m)) {}
    const Model* get() const { return model_.get(); }
    const Model* operator->() const { return model_.get(); }
    const Model& operator*() const { return *model_; }
    explicit operator bool() const { return model_ != nullptr; }
    const std::string& path() const;
    bool operator==(const ModelRef& o) const { return model_ == o.model_; }

private:
    std::shared_ptr<const Model> model_;
};

template <>
struct FieldCodec<ModelRef> {
    static const char* TypeName() { return "model"; }
    static bool Read(const Json& j, ModelRef& v, Fields&, std::string& e);
    static Json Write(const ModelRef& v, Fields&) { return v ? Json(v.path()) : Json(nullptr); }
};

} // namespace gm

GM_ENUM_NAMES(gm::JointRole, None, Root, Hips, Spine, Head, ArmL, ArmR, LegL, LegR)
