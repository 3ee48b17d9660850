/*
 * Swaps a mesh's authored colour for the selected stage's one. Select stores a wrapped index,
 * current() turns it into a set, and Recolour matches against the base and answers from that set.
 */
#include "engine/visual/MaterialPalette.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(MaterialPalette)

void StageColors::Describe(Fields& f) {
    f.Field("floor", floor).Field("wall", wall).Field("cover", cover).Field("lift", lift).Field("door", door).Field("sky", sky).Field("grid", grid);
}

void MaterialPalette::Select(int index) {
    const int n = static_cast<int>(stages.size());
    // The remainder keeps its sign in C++: with 3 stages, -1 gives -1, then 2; index 4 gives 1.
    selected = n == 0 ? 0 : ((index % n) + n) % n;
}

const StageColors* MaterialPalette::current() const {
    if (stages.empty()) return nullptr;
    // Content can set selected without going through Select, so it is clamped again.
    return &stages[static_cast<size_t>(std::clamp(selected, 0, static_cast<int>(stages.size()) - 1))];
}

const Color* MaterialPalette::Recolour(const Color& authored) const {
    const StageColors* s = current();
    if (!s) return nullptr;
    // The first match wins if two base colours are equal.
    if (authored == base.floor) return &s->floor;
    if (authored == base.wall) return &s->wall;
    if (authored == base.cover) return &s->cover;
    if (authored == base.lift) return &s->lift;
    if (authored == base.door) return &s->door;
    return nullptr;
}

void MaterialPalette::Describe(Fields& f) { f.Field("base", base).Field("stages", stages).Field("selected", selected); }

} // namespace gm
