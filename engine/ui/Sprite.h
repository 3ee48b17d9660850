#pragma once
// A picture for an image: content names sprites ("UI/Coin") and the renderer finds the file; a picture
// made at run time (a downloaded icon) carries its pixels with it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/MathUtil.h"

namespace gm {

struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, bottom row first
};

struct Sprite {
    std::string name;
    std::shared_ptr<const SpritePixels> pixels;
    Vec2 pivot{0.5f, 0.5f};

    Sprite() = default;
    explicit Sprite(std::string n) : name(std::move(n)) {}
    explicit operator bool() const { return !name.empty() || pixels; }
    bool operator==(const Sprite& o) const { return name == o.name && pixels == o.pixels && pivot == o.pivot; }
};

// Whether content can show the named sprite: its vector source content/icons/<name>.svg (made into
// a picture when the game is built) or a picture content/sprites/<name>.png. False with the reason.
bool SpriteSourceExists(const std::string& name, std::string& error);

// Written as the sprite's name; null for none. A name with no source is a content error.
template <>
struct FieldCodec<Sprite> {
    static const char* TypeName() { return "sprite"; }
    static bool Read(const Json& j, Sprite& v, Fields&, std::string& e) {
        if (j.is_null()) return v = Sprite(), true;
        if (!j.is_string()) return e = "expected a sprite name", false;
        v = Sprite(j.get<std::string>());
        return SpriteSourceExists(v.name, e);
    }
    static Json Write(const Sprite& v, Fields&) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
};

} // namespace gm
