/*
 * Builds the terrain mesh. It walks a float grid over the ground area and takes each vertex height
 * from the same noise mapping as groundHeight. It then joins the grid with two triangles per cell,
 * averages the face normals into vertex normals and sets each UV to (x, height).
 */
#include "scene/Terrain.h"

#include <cstdio>

#include "scene/NoiseTable.h"
#include "scene/ValueNoise.h"

namespace {

// Grid spacing; accumulated in float, so the last row and column fall just short of the ends.
constexpr float GRID_STEP = 0.2f;
// Matches the grid size of 76 columns by 151 rows, so the positions vector does not reallocate
// while it fills.
constexpr std::size_t VERTEX_RESERVE = 11476;

// Maps ground x into noise space at about 16.67 noise units per ground unit, so x = 80 samples at
// about 1333.3.
float noiseX(float x)
{
    return x * 2500.0f / 150.0f;
}

float noiseZ(float z)
{
    // The z mapping is steeper than x's and shifted by 400, so x and z never sample the same noise
    // stretch.
    return z * 3250.0f / 150.0f + 400.0f;
}

void appendIndices(TerrainMesh& mesh)
{
    const int columns = mesh.columns;
    const int count = static_cast<int>(mesh.positions.size());
    // Vertex b is the lower-right corner of a cell. The loop bound leaves out the last row, and
    // the skip leaves out the first column, which has no left neighbour. The 76 x 151 grid gives
    // 75 * 150 = 11250 cells, 22500 triangles and 67500 indices.
    for (int b = 1; b + columns < count; ++b) {
        if (b % columns == 0) {
            continue;
        }
        const int above = b + columns;
        mesh.indices.insert(mesh.indices.end(), {above - 1, b, b - 1, above - 1, above, b});
    }
}

void computeNormals(TerrainMesh& mesh)
{
    mesh.normals.assign(mesh.positions.size(), Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int i0 = mesh.indices[i];
        const int i1 = mesh.indices[i + 1];
        const int i2 = mesh.indices[i + 2];
        const Vector4& p0 = mesh.positions[i0];
        // Normalizing before accumulating gives every face the same weight whatever its area. The
        // final pass then makes each sum unit length.
        Vector4 face = p0.subtract(mesh.positions[i1]).cross(p0.subtract(mesh.positions[i2]));
        face.normalize();
        mesh.normals[i0].accumulate(face);
        mesh.normals[i1].accumulate(face);
        mesh.normals[i2].accumulate(face);
    }
    for (Vector4& normal : mesh.normals) {
        normal.normalize();
    }
}

} // namespace

float terrainHeight(float v)
{
    // A noise value v in (0, 1) becomes a height in (-10, 8.5); for example, v = 0.5 gives -0.75.
    return v * 18.5f - 10.0f;
}

float groundHeight(float x, float z)
{
    return terrainHeight(turbulence(NOISE_TABLE.data(), noiseX(x), noiseZ(z), TERRAIN_OCTAVES));
}

TerrainMesh computeTerrainMesh()
{
    TerrainMesh mesh;
    mesh.positions.reserve(VERTEX_RESERVE);
    for (float z = GROUND_START; z <= GROUND_END_Z; z += GRID_STEP) {
        int columns = 0;
        for (float x = GROUND_START; x <= GROUND_END_X; x += GRID_STEP) {
            // The shift of -87 in x and -95 in z matches treePositions, so the trees land on these
            // vertices' surface.
            mesh.positions.emplace_back((x - 80.0f) - 7.0f, groundHeight(x, z), (z - 80.0f) - 15.0f, 1.0f);
            ++columns;
        }
        // All rows have the same count, so the last row's value stands for every row.
        mesh.columns = columns;
        ++mesh.rows;
    }
    appendIndices(mesh);
    computeNormals(mesh);
    mesh.uvs.reserve(mesh.positions.size());
    for (const Vector4& p : mesh.positions) {
        mesh.uvs.emplace_back(p.x(), p.y());
    }
    return mesh;
}

void printTerrainCounts(const TerrainMesh& mesh)
{
    std::printf("Terrain2 Index Count:    %zu\n", mesh.indices.size());
    std::printf("Terrain2 Triangle Count: %zu\n", mesh.indices.size() / 3);
    std::printf("Terrain2 Vertex Count:   %zu\n", mesh.positions.size());
}
