// How well a model's per-corner normals fit its triangles: for flat-shaded convex shapes every
// corner's normal is its triangle's (taken from the winding, so the front side) and points away
// from the shape's centre.
#pragma once

#include <cstddef>

#include "model/src/MeshData.h"

struct FlatNormals {
    // Corners whose normal matches its triangle's unit normal to 1e-5 in each component.
    std::size_t facing = 0;
    // Corners whose normal points away from the mean of all positions.
    std::size_t outward = 0;
    // The median angle between a corner's normal and its triangle's, in degrees.
    double medianErrorDegrees = 0.0;
};

FlatNormals flatNormals(const MeshData& data);
