#pragma once
// The one description of a component's content fields. A component names and binds its fields once:
//
//   void Describe(gm::Fields& f) override {
//       f.Field("speed", speed).Field("targetMask", targetMask).Field("muzzle", muzzle);
//   }
//
// and the same description reads content (Read), writes the live values out (Write, for the
// inspector and tests) and lists the fields (List). How a type maps to JSON is FieldCodec<T>; a
// service adds codecs for its own asset types by specialising it.
#include <concepts>
#include <limits>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/content/Json.h"
#include "engine/content/Layers.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace gm {

// Finds the nodes that fields name: a path relative to the template's root ("Hand/Hand.L", "" is the
// root itself), or from the scene's root when it starts with "/".
class NodeResolver {
public:
    virtual ~NodeResolver() = default;
    virtual GameObject* FindNode(std::string_view path) = 0;
    virtual std::string PathOf(const GameObject& object) = 0;
    // A field of the content being read names this template (so loading can see templates that
    // reach themselves).
    virtual void NoteTemplate(std::string_view /*path*/, std::string_view /*field*/) {}
};

class Fields;

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept HasFieldCodec = requires(const Json& j, T& v, Fields& f, std::string& e) {
    { FieldCodec<T>::Read(j, v, f, e) } -> std::same_as<bool>;
    { FieldCodec<T>::Write(v, f) } -> std::same_as<Json>;
};

// A plain record with its own Describe(Fields&) reads and writes as a JSON object.
template <class T>
concept DescribedRecord = requires(T& v, Fields& f) { v.Describe(f); } && !std::is_base_of_v<Component, T>;

class Fields {
public:
    enum class Mode { Read, Write, List };
    struct Entry {
        std::string name;
        std::string type;
    };

    // Reads the members of `in` into the fields the description names.
    static Fields Reader(const Json& in, NodeResolver* resolver);
    static Fields Writer(NodeResolver* resolver);
    static Fields Lister();

    Mode mode() const { return mode_; }
    NodeResolver* resolver() const { return resolver_; }
    // The name of the field being read (empty outside Field).
    std::string_view field() const { return field_; }

    template <class T>
    Fields& Field(const char* name, T& value) {
        static_assert(HasFieldCodec<T>, "no FieldCodec for this field type");
        switch (mode_) {
        case Mode::Read: {
            auto it = in_->find(name);
            if (it == in_->end()) break;
            consumed_.emplace_back(name);
            std::string error;
            // Nested records read their own fields: the outermost name is the one reported.
            const bool outer = field_.empty();
            if (outer) field_ = name;
            if (!FieldCodec<T>::Read(*it, value, *this, error)) errors_.push_back(std::string("field \"") + name + "\": " + error);
            if (outer) field_ = {};
            break;
        }
        case Mode::Write:
            out_[name] = FieldCodec<T>::Write(value, *this);
            break;
        case Mode::List:
            entries_.push_back({name, FieldCodec<T>::TypeName()});
            break;
        }
        return *this;
    }

    // A rule over values already read: in a Read, a broken rule is an error naming the field.
    Fields& Check(bool ok, std::string_view name, std::string_view message);

    // In a read, refuses a field whose value reads well but breaks a rule of its component; the
    // content then fails to load with `why`. A field the content leaves out keeps its default and
    // is not checked.
    Fields& Refuse(bool bad, const char* name, const std::string& why) {
        if (mode_ == Mode::Read && bad && Took(name)) errors_.push_back(std::string("field \"") + name + "\": " + why);
        return *this;
    }

    // In a read, says that code builds the template at `path` from the field `name` (a gun kind
    // becomes "Weapon/<kind>"), whether the content sets the field or leaves its default. Loading
    // follows it as it follows a template field: a path with no template is an error naming the
    // field, and a template that reaches itself through it is refused.
    //   f.Field("gunMode", gunMode);
    //   f.BuildsTemplate("gunMode", GunPath(gunMode));
    Fields& BuildsTemplate(std::string_view name, const std::string& path);

    // After a Read: members of the input that no field took (besides the reserved ones).
    std::vector<std::string> UnknownMembers(std::initializer_list<std::string_view> reserved = {}) const;
    const std::vector<std::string>& errors() const { return errors_; }
    bool Took(std::string_view name) const {
        for (auto& c : consumed_)
            if (c == name) return true;
        return false;
    }
    const Json& written() const { return out_; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    Fields(Mode mode, const Json* in, NodeResolver* resolver) : mode_(mode), in_(in), resolver_(resolver) {}
    Mode mode_;
    const Json* in_ = nullptr;
    NodeResolver* resolver_ = nullptr;
    std::string_view field_;
    std::vector<std::string> consumed_;
    std::vector<std::string> errors_;
    Json out_ = Json::object();
    std::vector<Entry> entries_;
};

// Reads and writes a component's fields as one JSON object.
std::vector<std::string> ReadComponentFields(Component& component, const Json& in, NodeResolver* resolver);
Json WriteComponentFields(Component& component, NodeResolver* resolver);

// ---- codecs of the basic types ----

template <>
struct FieldCodec<bool> {
    static const char* TypeName() { return "bool"; }
    static bool Read(const Json& j, bool& v, Fields&, std::string& e) {
        if (!j.is_boolean()) return e = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, Fields&) { return v; }
};

// Content numbers are positions, sizes, times, counts and rates: a million either way is far past any
// the game uses, and anything beyond is a typing slip that would overflow what is computed from it.
inline constexpr double kContentNumberLimit = 1e6;

// A finite number within the content limit, or false with the reason.
bool ContentNumber(const Json& j, double& out, std::string& e);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* TypeName() { return "int"; }
    static bool Read(const Json& j, T& v, Fields&, std::string& e) {
        if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return e = "whole number out of range", false;
        if (j.is_number_integer()) {
            auto x = j.get<long long>();
            if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (x > 0 && static_cast<unsigned long long>(x) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                return e = "whole number out of range", false;
            v = static_cast<T>(x);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) && d <= static_cast<double>(std::numeric_limits<T>::max())))
                return e = "whole number out of range", false;
            if (d == static_cast<double>(static_cast<long long>(d))) {
                v = static_cast<T>(d);
                return true;
            }
        }
        return e = "expected a whole number", false;
    }
    static Json Write(const T& v, Fields&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* TypeName() { return "float"; }
    static bool Read(const Json& j, T& v, Fields&, std::string& e) {
        double d = 0;
        if (!ContentNumber(j, d, e)) return false;
        v = static_cast<T>(d);
        return true;
    }
    static Json Write(const T& v, Fields&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static const char* TypeName() { return "string"; }
    static bool Read(const Json& j, std::string& v, Fields&, std::string& e) {
        if (!j.is_string()) return e = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, Fields&) { return v; }
};

bool ReadFloats(const Json& j, float* out, int n, std::string& e);

template <>
struct FieldCodec<glm::vec2> {
    static const char* TypeName() { return "vec2"; }
    static bool Read(const Json& j, glm::vec2& v, Fields&, std::string& e) { return ReadFloats(j, &v.x, 2, e); }
    static Json Write(const glm::vec2& v, Fields&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<glm::vec3> {
    static const char* TypeName() { return "vec3"; }
    static bool Read(const Json& j, glm::vec3& v, Fields&, std::string& e) { return ReadFloats(j, &v.x, 3, e); }
    static Json Write(const glm::vec3& v, Fields&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<glm::vec4> {
    static const char* TypeName() { return "vec4"; }
    static bool Read(const Json& j, glm::vec4& v, Fields&, std::string& e) { return ReadFloats(j, &v.x, 4, e); }
    static Json Write(const glm::vec4& v, Fields&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static const char* TypeName() { return "euler"; }
    static bool Read(const Json& j, glm::quat& v, Fields&, std::string& e) {
        glm::vec3 euler;
        if (!ReadFloats(j, &euler.x, 3, e)) return false;
        v = math::Euler(euler);
        return true;
    }
    static Json Write(const glm::quat& v, Fields&) {
        glm::vec3 euler = math::EulerAngles(v);
        return Json::array({euler.x, euler.y, euler.z});
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static const char* TypeName() { return "color"; }
    static bool Read(const Json& j, Color& v, Fields&, std::string& e);
    static Json Write(const Color& v, Fields&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// A mask written as a list of layer names (or a raw number).
template <>
struct FieldCodec<LayerMask> {
    static const char* TypeName() { return "layers"; }
    static bool Read(const Json& j, LayerMask& v, Fields&, std::string& e);
    static Json Write(const LayerMask& v, Fields&);
};

// Enumerations: their value's name when GM_ENUM_NAMES gave names, or the number.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* TypeName() { return "enum"; }
    static bool Read(const Json& j, T& v, Fields&, std::string& e) {
        if (j.is_number_integer()) {
            v = static_cast<T>(j.get<long long>());
            return true;
        }
        if constexpr (EnumNames<T>::defined) {
            if (j.is_string()) {
                const auto& names = EnumNames<T>::Names();
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == j.get<std::string>()) {
                        v = static_cast<T>(i);
                        return true;
                    }
                e = "unknown value \"" + j.get<std::string>() + "\"";
                return false;
            }
        }
        return e = "expected a value name or number", false;
    }
    static Json Write(const T& v, Fields&) {
        if constexpr (EnumNames<T>::defined) {
            const auto& names = EnumNames<T>::Names();
            auto i = static_cast<size_t>(v);
            if (i < names.size()) return names[i];
        }
        return static_cast<long long>(v);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* TypeName() { return "list"; }
    static bool Read(const Json& j, std::vector<T>& v, Fields& f, std::string& e) {
        if (!j.is_array()) return e = "expected a list", false;
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!FieldCodec<T>::Read(j[i], out[i], f, inner)) {
                e = "item " + std::to_string(i) + ": " + inner;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static Json Write(const std::vector<T>& v, Fields& f) {
        Json out = Json::array();
        for (const T& item : v) out.push_back(FieldCodec<T>::Write(item, f));
        return out;
    }
};

// A node of the template or scene (see NodeResolver), or a component on that node; null is null.
GameObject* ResolveNodeField(const Json& j, Fields& f, std::string& e, bool& isNull);
Json WriteNodeField(const GameObject* o, Fields& f);

template <class T>
struct FieldCodec<Ref<T>> {
    static const char* TypeName() { return "node"; }
    static bool Read(const Json& j, Ref<T>& v, Fields& f, std::string& e) {
        bool isNull = false;
        GameObject* node = ResolveNodeField(j, f, e, isNull);
        if (isNull) {
            v = nullptr;
            return true;
        }
        if (!node) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            v = node;
        } else {
            T* c = node->GetComponent<T>();
            if (!c) {
                e = "node \"" + j.get<std::string>() + "\" has no " + ::gm::TypeName(typeid(T));
                return false;
            }
            v = c;
        }
        return true;
    }
    static Json Write(const Ref<T>& v, Fields& f) {
        T* p = v.Get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return WriteNodeField(p, f);
        } else {
            auto* c = dynamic_cast<Component*>(p);
            return WriteNodeField(c ? c->gameObject() : nullptr, f);
        }
    }
};

template <DescribedRecord T>
struct FieldCodec<T> {
    static const char* TypeName() { return "record"; }
    static bool Read(const Json& j, T& v, Fields& f, std::string& e) {
        if (!j.is_object()) return e = "expected an object", false;
        Fields inner = Fields::Reader(j, f.resolver());
        v.Describe(inner);
        if (!inner.errors().empty()) return e = inner.errors().front(), false;
        auto unknown = inner.UnknownMembers();
        if (!unknown.empty()) return e = "unknown field \"" + unknown.front() + "\"", false;
        return true;
    }
    static Json Write(const T& v, Fields& f) {
        Fields inner = Fields::Writer(f.resolver());
        const_cast<T&>(v).Describe(inner);
        return inner.written();
    }
};

} // namespace gm
