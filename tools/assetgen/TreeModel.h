// The show's tree model and its collider, written as binary FBX 7.4 files.
#pragma once

#include <string>

#include "tools/fbxwriter/SceneDescription.h"

// The tree: trunk and branches (material 0, "textures/tree/bark.png") then crossed leaf cards
// (material 1, "textures/tree/leaves.png"), about 180 units tall on the origin, y up.
fbxwriter::SceneDescription treeScene();
// A box around the trunk, one mesh.
fbxwriter::SceneDescription colliderScene();

// Writes <meshesDirectory>/tree/tree.fbx and <meshesDirectory>/tree/collider.fbx, the same
// bytes on every run; reports a file it cannot write on standard error.
void writeTreeModels(const std::string& meshesDirectory);
