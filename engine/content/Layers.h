#pragma once
// The 32 named layers of content/layers.json and masks of them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gm {

struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    // A mask of the named layers; an unknown name is logged and ignored.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

class Layers {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Replaces the table (index = layer); names beyond 32 are ignored.
    static void Set(const std::array<std::string, 32>& names);
    static const std::array<std::string, 32>& All();
};

} // namespace gm
