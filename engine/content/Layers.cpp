/*
 * Translates between layer names and bit positions through one table shared by the whole process.
 * Set replaces all 32 names at once. Masks hold bits, not names, so those built earlier do not
 * follow a change of table.
 */
#include "engine/content/Layers.h"

#include "engine/core/Log.h"

namespace gm {
namespace {

std::array<std::string, 32>& Table() {
    static std::array<std::string, 32> table = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return table;
}

} // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Warningf("No layer is named {}", name);
            continue;
        }
        mask |= 1u << layer;
    }
    return LayerMask(mask);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    auto& table = Table();
    for (int i = 0; i < 32; ++i)
        if (table[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Table()[layer] : none;
}

void Layers::Set(const std::array<std::string, 32>& names) { Table() = names; }

const std::array<std::string, 32>& Layers::All() { return Table(); }

} // namespace gm
