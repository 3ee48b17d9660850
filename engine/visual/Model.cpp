/*
 * Loads models, trees of named joints with primitive shapes hung on them, from JSON under the
 * content root. Load and the ModelRef codec go through TryLoad, which checks the path, looks in a
 * shared cache and otherwise reads the document and hands it to Parse. Parse stops at the first
 * problem, naming the record at fault, and then derives the bind matrices, their inverses and the
 * bounds. Joints are stored parents first, an order that Parse enforces and Compose depends on.
 */
#include "engine/visual/Model.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace gm {
namespace {

constexpr const char* kFolder = "Model";

// Model files are checked as models when all content is validated.
GM_REGISTER_ASSET_FOLDER(kFolder, [](const std::string& path, std::string& error) { return Model::TryLoad(path, &error) != nullptr; });

JointRole RoleOf(std::string_view name) {
    const auto& names = EnumNames<JointRole>::Names();
    // Starts at 1 because entry 0 is not a role to match. The index is cast straight to the role,
    // so the list of names has to keep the order of the enum's values.
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<JointRole>(i);
    return JointRole::None;
}

// The fields of a joint or part record besides its names, read with the content codecs.
struct JointRecord {
    // A reference, so that reading fills the caller's joint even though ReadRecord takes the
    // record by value.
    ModelJoint& j;
    void Describe(Fields& f) { f.Field("position", j.position).Field("rotation", j.rotation); }
};
struct PartRecord {
    ModelPart& p;
    void Describe(Fields& f) {
        f.Field("mesh", p.mesh)
            .Field("offset", p.offset)
            .Field("rotation", p.rotation)
            .Field("size", p.size)
            .Field("color", p.color)
            .Field("emissive", p.emissive);
    }
};

// "joints[2] (ArmR): field \"size\": expected ..." from a record's reader.
template <class Record>
bool ReadRecord(const Json& in, Record record, const std::string& where, std::initializer_list<std::string_view> names,
                std::string& error) {
    Fields f = Fields::Reader(in, nullptr);
    record.Describe(f);
    // The comma expression stores the message and then returns false; Parse uses the same form
    // with nullptr. Only the first error is reported.
    if (!f.errors().empty()) return error = where + ": " + f.errors().front(), false;
    // The names passed in are the members Parse reads itself; without them they would be reported
    // as unknown.
    const auto unknown = f.UnknownMembers(names);
    if (!unknown.empty()) return error = where + ": unknown field \"" + unknown.front() + "\"", false;
    return true;
}

using CacheKey = std::pair<std::string, std::string>;
// Keyed by content root and model path, so the same path under another root is a separate entry.
std::map<CacheKey, std::shared_ptr<const Model>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<const Model>> cache;
    return cache;
}

} // namespace

// Parse reads the "motion" object through this list, so a setting that is not named here is
// refused there as an unknown field.
void ModelMotion::Describe(Fields& f) {
    f.Field("stride", stride)
        .Field("legSwing", legSwing)
        .Field("armSwing", armSwing)
        .Field("breath", breath)
        .Field("runLean", runLean)
        .Field("fullRunSpeed", fullRunSpeed)
        .Field("recoil", recoil)
        .Field("swing", swing)
        .Field("dashLean", dashLean)
        .Field("hitFlinch", hitFlinch);
}

// Returns -1 when there is no such joint. While Parse is still filling the list, this finds only
// the joints already added, which is how it enforces the order of parents.
int Model::FindJoint(std::string_view name) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

// One pass is enough because a parent's index is below its child's, so its result is ready when
// the child needs it. With joint 1 raised by 1 on an unmoved root and joint 2 raised by 0.5 on
// joint 1, out[2] ends at height 1.5. The local list needs an entry for each joint.
void Model::Compose(const std::vector<Mat4>& local, std::vector<Mat4>& out) const {
    out.resize(joints.size());
    for (size_t i = 0; i < joints.size(); ++i)
        out[i] = joints[i].parent < 0 ? local[i] : out[static_cast<size_t>(joints[i].parent)] * local[i];
}

std::vector<Mat4> Model::BindPose() const {
    std::vector<Mat4> local(joints.size()), out;
    // Joints carry no scale of their own; size belongs to the parts, so it does not pass down the
    // tree.
    for (size_t i = 0; i < joints.size(); ++i) local[i] = math::TRS(joints[i].position, joints[i].rotation, Vec3(1));
    Compose(local, out);
    return out;
}

std::shared_ptr<const Model> Model::Parse(const Json& doc, std::string path, std::string& error) {
    auto model = std::make_shared<Model>();
    model->path = std::move(path);
    if (!doc.is_object()) return error = "expected an object", nullptr;
    for (auto& [key, value] : doc.items())
        if (key != "joints" && key != "parts" && key != "motion") return error = "unknown member \"" + key + "\"", nullptr;
    const auto joints = doc.find("joints");
    if (joints == doc.end() || !joints->is_array() || joints->empty()) return error = "\"joints\" must be a list of at least one joint", nullptr;
    for (size_t i = 0; i < joints->size(); ++i) {
        const Json& j = (*joints)[i];
        std::string where = "joints[" + std::to_string(i) + "]";
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return error = where + ": \"name\" must be a joint name", nullptr;
        ModelJoint joint;
        joint.name = j["name"].get<std::string>();
        where += " (" + joint.name + ")";
        // Parents and parts refer to joints by name, so a repeated name would be ambiguous.
        if (model->FindJoint(joint.name) >= 0) return error = where + ": field \"name\": a second joint of that name", nullptr;
        if (i == 0 && j.contains("parent")) return error = where + ": field \"parent\": the first joint is the root and has none", nullptr;
        if (i > 0) {
            if (!j.contains("parent") || !j["parent"].is_string())
                return error = where + ": field \"parent\": every joint but the first names its parent", nullptr;
            // The joint itself is not in the list yet, so naming itself or a later joint fails,
            // and a cycle cannot be formed.
            joint.parent = model->FindJoint(j["parent"].get<std::string>());
            if (joint.parent < 0)
                return error = where + ": field \"parent\": no earlier joint \"" + j["parent"].get<std::string>() + "\"", nullptr;
        }
        if (!ReadRecord(j, JointRecord{joint}, where, {"name", "parent"}, error)) return nullptr;
        // The first joint is the root by its position, whatever it is called; the others get their
        // role from an exact match of the name.
        joint.role = i == 0 ? JointRole::Root : RoleOf(joint.name);
        model->joints.push_back(std::move(joint));
    }
    const auto parts = doc.find("parts");
    if (parts != doc.end()) {
        if (!parts->is_array()) return error = "\"parts\" must be a list", nullptr;
        for (size_t i = 0; i < parts->size(); ++i) {
            const Json& p = (*parts)[i];
            const std::string where = "parts[" + std::to_string(i) + "]";
            if (!p.is_object() || !p.contains("joint") || !p["joint"].is_string())
                return error = where + ": field \"joint\": every part names the joint it hangs on", nullptr;
            ModelPart part;
            // All joints have been read by now, so a part may hang on any of them.
            part.joint = model->FindJoint(p["joint"].get<std::string>());
            if (part.joint < 0) return error = where + ": field \"joint\": no joint \"" + p["joint"].get<std::string>() + "\"", nullptr;
            if (!ReadRecord(p, PartRecord{part}, where, {"joint"}, error)) return nullptr;
            if (part.mesh == PrimitiveMesh::Plane || part.mesh == PrimitiveMesh::Quad)
                return error = where + ": field \"mesh\": a model part is a solid (Box, Sphere, Capsule, Cylinder, Cone)", nullptr;
            // Size applies first, then rotation, then offset, all within the joint's axes.
            // Computed once here, so it must be rebuilt if those fields change.
            part.matrix = math::TRS(part.offset, part.rotation, part.size);
            model->parts.push_back(part);
        }
    }
    if (const auto motion = doc.find("motion"); motion != doc.end()) {
        Fields f = Fields::Reader(*motion, nullptr);
        model->motion.Describe(f);
        if (!motion->is_object()) return error = "\"motion\" must be an object", nullptr;
        if (!f.errors().empty()) return error = "motion: " + f.errors().front(), nullptr;
        if (const auto unknown = f.UnknownMembers(); !unknown.empty()) return error = "motion: unknown field \"" + unknown.front() + "\"", nullptr;
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values.
        if (!(model->motion.stride > 0)) return error = "motion: field \"stride\": must be above 0", nullptr;
        if (!(model->motion.fullRunSpeed > 0)) return error = "motion: field \"fullRunSpeed\": must be above 0", nullptr;
    }
    // Bounds of the bind pose from the corners of every part's box.
    model->bindPose = model->BindPose();
    // An inverse takes a point from model space at rest into its joint's own space. The entries
    // line up with the joints by index.
    for (const Mat4& m : model->bindPose) model->bindInverse.push_back(glm::inverse(m));
    const std::vector<Mat4>& bind = model->bindPose;
    bool first = true;
    for (const ModelPart& part : model->parts) {
        const Mat4 m = bind[static_cast<size_t>(part.joint)] * part.matrix;
        // Half the shape's height at size 1: capsules and cylinders are 2 tall, the other solids
        // 1.
        const float h = part.mesh == PrimitiveMesh::Capsule || part.mesh == PrimitiveMesh::Cylinder ? 1.0f : 0.5f;
        for (int c = 0; c < 8; ++c) {
            // The three bits of c pick the side on x, y and z: c = 5 is binary 101, which gives x
            // = 0.5, y = -h, z = 0.5.
            const Vec3 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? h : -h, c & 4 ? 0.5f : -0.5f);
            const Vec3 w = Vec3(m * Vec4(corner, 1));
            // The first corner replaces the starting values, so that they do not stretch the
            // bounds.
            model->boundsMin = first ? w : glm::min(model->boundsMin, w);
            model->boundsMax = first ? w : glm::max(model->boundsMax, w);
            first = false;
        }
    }
    // Measured up from y = 0, not from the lowest corner: a model reaching from -0.2 to 1.8 has
    // height 1.8. The floor of 0.1 keeps the height above zero for flat or sunken models.
    model->height = std::max(0.1f, model->boundsMax.y);
    return model;
}

std::shared_ptr<const Model> Model::TryLoad(std::string_view path, std::string* error) {
    // The error pointer may be null, for callers that only want to know whether the model loads.
    auto fail = [&](std::string why) -> std::shared_ptr<const Model> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const std::string prefix = std::string(kFolder) + "/";
    // The path becomes part of a file name below, so it is checked before any use. "Model/" with
    // nothing after it is refused too.
    if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size() || !Resources::IsSafePath(path))
        return fail("\"" + std::string(path) + "\" is not a model path (Model/<name>)");
    CacheKey key{Resources::ContentRoot().string(), std::string(path)};
    auto& cache = Cache();
    // A cached model is returned without looking at the file, so an edited file shows only after
    // ClearCache.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const auto file = Resources::ContentRoot() / "resources" / (std::string(path) + ".json");
    std::error_code ec;
    // The error_code overload does not throw on a file system error; such a path is reported as a
    // missing model.
    if (!std::filesystem::is_regular_file(file, ec)) return fail("No model \"" + std::string(path) + "\" (" + file.string() + ")");
    Json doc;
    std::string problem;
    if (!Resources::ReadDocument(file, doc, problem)) return fail(problem);
    auto model = Parse(doc, std::string(path), problem);
    if (!model) return fail(file.string() + ": " + problem);
    // Only successes are stored, so a path that failed is read afresh on the next request.
    cache.emplace(std::move(key), model);
    return model;
}

std::shared_ptr<const Model> Model::Load(std::string_view path) {
    std::string error;
    auto m = TryLoad(path, &error);
    // Differs from TryLoad only in logging the reason; the caller still has to handle null.
    if (!m) Log::Error(error);
    return m;
}

// Models still held through a shared pointer stay alive; later loads read the files again and give
// new objects.
void Model::ClearCache() { Cache().clear(); }

const std::string& ModelRef::path() const {
    // Static because a reference is returned: an empty ref needs a string that outlives the call.
    static const std::string none;
    return model_ ? model_->path : none;
}

bool FieldCodec<ModelRef>::Read(const Json& j, ModelRef& v, Fields&, std::string& e) {
    // JSON null clears the reference and counts as success. On failure v keeps its old value and e
    // holds the reason.
    if (j.is_null()) return v = ModelRef(), true;
    if (!j.is_string()) return e = "expected a model path", false;
    auto m = Model::TryLoad(j.get<std::string>(), &e);
    if (!m) return false;
    v = ModelRef(std::move(m));
    return true;
}

} // namespace gm
