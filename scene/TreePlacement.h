// Where the trees stand: grid points of the ground area whose height lies in a window.
#pragma once

#include <vector>

#include "app/Vector4.h"

// The number of positions that treePositions() keeps with the stored noise table.
constexpr int TREE_INSTANCE_COUNT = 172;

// Kept (x - 87, height, z - 95, 0) of the 13 x 26 candidates x, z = 80, 81.2, ..., x outer;
// a candidate stays when its height lies strictly between 0.25 and 1.6.
std::vector<Vector4> treePositions();

// The height window, open at both ends and compared in double precision.
bool isTreeHeight(float height);
