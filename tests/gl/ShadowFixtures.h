// Models for the shadow-pass tests: meshes from triangle lists and texture lists of given counts.
#pragma once

#include <array>
#include <vector>

#include "model/src/MeshData.h"
#include "renderer/drawables/Model.h"

class CubeShadowMap;
class ViewBroadcaster;

using Triangle = std::array<Vector4, 3>;

// One vertex per corner, indexed in order.
MeshData meshOf(const std::vector<Triangle>& triangles);
// Two triangles covering [x0, x1] x [y0, y1] at height z.
std::vector<Triangle> rectangle(float x0, float x1, float y0, float y1, float z);

// A static model whose texture list has one entry per count (names of images that do not exist:
// the shadow passes ignore materials). Models stay registered, so they are never destroyed.
Model* newShadowModel(ViewBroadcaster* broadcaster, const std::vector<Triangle>& triangles,
    const std::vector<int>& entryCounts);

// Distance from the origin to the wall each cube face looks at, in face order +X, -X, +Y, -Y, +Z, -Z.
extern const float WALL_DISTANCES[6];
// A closed box around the origin whose walls stand at WALL_DISTANCES, each 20 x 20.
std::vector<Triangle> boxAroundOrigin();

// The depth stored at the centre texel of one face, 0 to 5 in face order.
float cubeFaceCentre(const CubeShadowMap& cube, int face);
