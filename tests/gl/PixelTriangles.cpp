/*
 * Lays count triangles on a columns x rows grid in clip space, each centred on its cell and
 * reaching 0.4 of a cell each way: with 4 columns, cell 0 spans x -1 to -0.5 and its triangle
 * -0.95 to -0.55. No vertex is shared.
 */
#include "tests/gl/PixelTriangles.h"

#include <vector>

MeshData pixelTriangles(int count, int columns, int rows)
{
    MeshData mesh;
    std::vector<int> indices;
    const float dx = 0.8f / columns;
    const float dy = 0.8f / rows;
    for (int i = 0; i < count; ++i) {
        const float cx = ((i % columns) + 0.5f) / columns * 2.0f - 1.0f;
        const float cy = ((i / columns) + 0.5f) / rows * 2.0f - 1.0f;
        for (const Vector4& p : {Vector4(cx - dx, cy - dy, 0, 1), Vector4(cx + dx, cy - dy, 0, 1), Vector4(cx, cy + dy, 0, 1)}) {
            indices.push_back(static_cast<int>(mesh.positions().size()));
            mesh.addPosition(p);
            mesh.addNormal(Vector4(0, 0, 1, 0));
            mesh.addUV(Vector2(0, 0));
        }
    }
    mesh.setIndices(indices);
    return mesh;
}
