#pragma once
// Gathers the navmesh input of a map: the solid colliders (and NavMeshSources) of its subtree as
// world-space NavBoxes, walkable when their object carries the ground tag. Characters (anything under
// a NavMeshAgent), moving bodies, triggers and inactive objects are left out; so are objects on layers
// outside the mask.
#include <string>
#include <vector>

#include "engine/content/Layers.h"
#include "engine/nav/NavBox.h"

namespace gm {

class GameObject;

void CollectNavGeometry(GameObject& root, LayerMask layers, const std::string& groundTag, std::vector<NavBox>& out);

} // namespace gm
