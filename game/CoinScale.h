#pragma once
// What a coin dropped in the loaded map is worth, as a multiple of a coin's usual worth. The map sets
// it as it loads (its controller's "coinScale"); a scene with no map keeps 1.
#include "engine/core/SceneService.h"

namespace gm {
class Scene;
}

namespace gunman {

class CoinScale : public gm::SceneService {
public:
    explicit CoinScale(gm::Scene&) {}
    float value = 1;
};

} // namespace gunman
