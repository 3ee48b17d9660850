#pragma once
// The colours of a stage. Maps are built in one set of authoring colours (the base: floor, walls,
// cover, the lift's cabin, doors); each stage of five maps shows them in its own set, with its own
// sky. The game selects the stage's set when it loads a map; the renderer recolours every mesh whose
// colour is a base colour.
#include <algorithm>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace gm {

struct StageColors {
    Color floor{0.62f, 0.66f, 0.6f, 1};
    Color wall{0.85f, 0.84f, 0.8f, 1};
    Color cover{0.73f, 0.71f, 0.66f, 1};
    Color lift{0.56f, 0.64f, 0.72f, 1};
    Color door{0.42f, 0.48f, 0.54f, 1};
    Color sky{0, 0, 0, 0};  // alpha 0: the camera's own background
    bool grid = true;        // the floor's grid lines

    void Describe(Fields& f);
};

class MaterialPalette : public Component {
public:
    StageColors base;
    std::vector<StageColors> stages;
    int selected = 0;

    // The set of stage `index` (wrapping past the last).
    void Select(int index);
    const StageColors* current() const;
    // The stage's colour for an authored one; null when the colour is not a base colour.
    const Color* Recolour(const Color& authored) const;
    // Whether an authored floor colour keeps its grid lines.
    bool IsFloor(const Color& authored) const { return authored == base.floor; }

    void Describe(Fields& f) override;
};

} // namespace gm
