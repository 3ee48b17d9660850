#pragma once
// A template (or a scene file) as read from content: its resource path, its file and its root node.
#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/content/Json.h"

namespace gm {

struct Prefab {
    std::string path;  // "Enemy/Knife", or "scenes/Game" for a scene file
    std::string file;  // the file it was read from, for load errors
    Json root;
};

// A field that holds a template, written as its resource path ("Weapon/Pistol").
class PrefabRef {
public:
    PrefabRef() = default;
    explicit PrefabRef(std::shared_ptr<const Prefab> prefab) : prefab_(std::move(prefab)) {}
    const Prefab* get() const { return prefab_.get(); }
    const Prefab& operator*() const { return *prefab_; }
    const Prefab* operator->() const { return prefab_.get(); }
    explicit operator bool() const { return prefab_ != nullptr; }
    const std::string& path() const;
    bool operator==(const PrefabRef& o) const { return prefab_ == o.prefab_; }

private:
    std::shared_ptr<const Prefab> prefab_;
};

template <>
struct FieldCodec<PrefabRef> {
    static const char* TypeName() { return "template"; }
    static bool Read(const Json& j, PrefabRef& v, Fields&, std::string& e);
    static Json Write(const PrefabRef& v, Fields&) { return v ? Json(v.path()) : Json(nullptr); }
};

} // namespace gm
