// Test geometry whose triangles each cover exactly one pixel of a small target.
#pragma once

#include "model/src/MeshData.h"

// Triangle i covers only pixel (i % columns, i / columns) of a columns x rows target; its three
// vertices are consecutive, with indices 3i, 3i + 1, 3i + 2.
MeshData pixelTriangles(int count, int columns, int rows);
