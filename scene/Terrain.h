// The terrain mesh computed from the noise table: a 76 x 151 grid of vertices over the ground
// area x 80 .. 95, z 80 .. 110, lifted by the fractal noise height.
#pragma once

#include <vector>

#include "app/Vector2.h"
#include "app/Vector4.h"

constexpr int TERRAIN_OCTAVES = 9;

// The ground area in its own coordinates; vertices and trees are placed relative to it.
constexpr float GROUND_START = 80.0f;
constexpr float GROUND_END_X = 95.0f;
constexpr float GROUND_END_Z = 110.0f;

// Noise value in (0, 1) to world height: v * 18.5 - 10.
float terrainHeight(float v);

// Height of the ground at grid point (x, z), the ground area's own coordinates: the one formula
// for terrain vertices and tree positions, so trees stand on the surface.
float groundHeight(float x, float z);

// Vertex lists of the terrain, ready for a MeshData.
struct TerrainMesh {
    std::vector<Vector4> positions; // w = 1
    std::vector<Vector4> normals;   // w = 0, unit length
    std::vector<Vector2> uvs;       // (x, height)
    std::vector<int> indices;       // two triangles per grid cell
    int columns = 0;
    int rows = 0;
};

TerrainMesh computeTerrainMesh();

// The three count lines printed when the terrain model is made.
void printTerrainCounts(const TerrainMesh& mesh);
