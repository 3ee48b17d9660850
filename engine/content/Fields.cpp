/*
 * Carries a component's Describe through one of three modes, so a single description can read
 * content, write live values or list fields. In a read, Describe pulls members out of the JSON
 * while errors and taken names pile up in the Fields object; what is left untaken is then reported
 * as unknown. The codecs here turn JSON into numbers, colours, layer masks and nodes, giving false
 * or null with a reason in `e`. Node and template lookups go through the resolver, which may be
 * null.
 */
#include "engine/content/Fields.h"

#include <algorithm>
#include <cstdio>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace gm {

// Keeps a pointer to `in`, not a copy, so the JSON must outlive the returned Fields.
Fields Fields::Reader(const Json& in, NodeResolver* resolver) { return Fields(Mode::Read, &in, resolver); }
Fields Fields::Writer(NodeResolver* resolver) { return Fields(Mode::Write, nullptr, resolver); }
Fields Fields::Lister() { return Fields(Mode::List, nullptr, nullptr); }

// Relies on Field having recorded the names it found, so call it after Describe has run. Input
// that is not an object gives an empty list.
std::vector<std::string> Fields::UnknownMembers(std::initializer_list<std::string_view> reserved) const {
    std::vector<std::string> out;
    if (!in_ || !in_->is_object()) return out;
    for (auto& [key, value] : in_->items()) {
        if (std::find(consumed_.begin(), consumed_.end(), key) != consumed_.end()) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        out.push_back(key);
    }
    return out;
}

// Describe writes straight into the component, so fields that read well stay changed even when
// problems come back. An empty result means success. The reserved-name check fires only when the
// content holds that member, since Took knows only members found in the input, and it returns
// alone, dropping other errors.
std::vector<std::string> ReadComponentFields(Component& component, const Json& in, NodeResolver* resolver) {
    Fields fields = Fields::Reader(in, resolver);
    component.Describe(fields);
    std::vector<std::string> problems;
    // Content uses these two members for the component itself; a field of the same name would
    // read them.
    for (const char* reserved : {"type", "enabled"})
        if (fields.Took(reserved))
            return {std::string(TypeName(typeid(component))) + " describes a field named \"" + reserved +
                    "\", which content reserves"};
    problems = fields.errors();
    for (const std::string& key : fields.UnknownMembers({"type", "enabled"}))
        problems.push_back("unknown field \"" + key + "\"");
    return problems;
}

Json WriteComponentFields(Component& component, NodeResolver* resolver) {
    Fields fields = Fields::Writer(resolver);
    component.Describe(fields);
    return fields.written();
}

bool ContentNumber(const Json& j, double& out, std::string& e) {
    if (!j.is_number()) return e = "expected a number", false;
    const double d = j.get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The limits are inclusive: 1000000 passes, 1000001 does not.
    if (!(d >= -kContentNumberLimit && d <= kContentNumberLimit)) {
        e = fmt::format("{} is outside -{:g} to {:g}", j.dump(), kContentNumberLimit, kContentNumberLimit);
        return false;
    }
    out = d;
    return true;
}

// `out` must have room for `n` contiguous floats; the vector codecs pass the address of `x`.
bool ReadFloats(const Json& j, float* out, int n, std::string& e) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        e = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        double d = 0;
        if (!j[i].is_number()) {
            e = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        if (!ContentNumber(j[i], d, e)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, Fields&, std::string& e) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The digits are checked first because sscanf's %2x would also take leading spaces or a
        // sign.
        bool good = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (good) {
            // "#ff8000" gives 255, 128, 0, so about (1, 0.5, 0), with alpha left at 255. Nine
            // characters add alpha from offset 7.
            std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
            if (s.size() == 9) std::sscanf(s.c_str() + 7, "%2x", &a);
            v = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
            return true;
        }
        e = "expected a colour \"#rrggbb\" or [r, g, b, a]";
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha stays 1 when the list has only three numbers.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return e = "expected a colour [r, g, b, a]", false;
            c[i] = j[i].get<float>();
        }
        v = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    e = "expected a colour \"#rrggbb\" or [r, g, b, a]";
    return false;
}

bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& v, Fields&, std::string& e) {
    if (j.is_number_unsigned() || j.is_number_integer()) {
        v = LayerMask(static_cast<uint32_t>(j.get<long long>()));
        return true;
    }
    if (j.is_string() && j.get<std::string>() == "Everything") {
        v = LayerMask::Everything();
        return true;
    }
    if (!j.is_array()) return e = "expected a list of layer names", false;
    // Gathered in a local so an unknown name leaves `v` untouched. Layers 2 and 5 give 4 | 32 =
    // 36; an empty list gives 0.
    uint32_t mask = 0;
    for (auto& name : j) {
        if (!name.is_string()) return e = "expected a list of layer names", false;
        int layer = Layers::NameToLayer(name.get<std::string>());
        if (layer < 0) return e = "no layer is named \"" + name.get<std::string>() + "\"", false;
        mask |= 1u << layer;
    }
    v = LayerMask(mask);
    return true;
}

Json FieldCodec<LayerMask>::Write(const LayerMask& v, Fields&) {
    Json out = Json::array();
    for (int i = 0; i < 32; ++i)
        if (v.Contains(i)) {
            const std::string& name = Layers::LayerToName(i);
            // One unnamed layer turns the whole mask into its raw number, which Read also accepts,
            // so no bit is lost.
            if (name.empty()) return v.value;
            out.push_back(name);
        }
    return out;
}

// Null has two meanings: with `isNull` set the content said null, which is valid; otherwise the
// lookup failed and `e` says why. Callers must test `isNull` first.
GameObject* ResolveNodeField(const Json& j, Fields& f, std::string& e, bool& isNull) {
    isNull = j.is_null();
    if (isNull) return nullptr;
    if (!j.is_string()) {
        e = "expected a node path";
        return nullptr;
    }
    if (!f.resolver()) {
        e = "node paths cannot be resolved here";
        return nullptr;
    }
    GameObject* node = f.resolver()->FindNode(j.get<std::string>());
    if (!node) e = "no node at \"" + j.get<std::string>() + "\"";
    return node;
}

Json WriteNodeField(const GameObject* o, Fields& f) {
    if (!o) return nullptr;
    // Without a resolver there is no path to give, so the bare object name stands in.
    if (!f.resolver()) return o->name;
    return f.resolver()->PathOf(*o);
}

// Unlike Refuse, this does not ask whether the content set the field, so a default value that
// breaks the rule is an error too.
Fields& Fields::Check(bool ok, std::string_view name, std::string_view message) {
    if (mode_ != Mode::Read || ok) return *this;
    std::string error = "field \"";
    error.append(name).append("\": ").append(message);
    errors_.push_back(std::move(error));
    return *this;
}

Fields& Fields::BuildsTemplate(std::string_view name, const std::string& path) {
    if (mode_ != Mode::Read) return *this;
    if (!Resources::Exists(path)) {
        errors_.push_back(std::string("field \"").append(name).append("\": no template \"").append(path).append("\""));
        return *this;
    }
    // Reached only for a template that exists, so the resolver is never told of a missing path.
    if (resolver_) resolver_->NoteTemplate(path, name);
    return *this;
}

} // namespace gm
