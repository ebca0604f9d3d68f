#include "tests/gl/ShadowFixtures.h"

#include <string>

MeshData meshOf(const std::vector<Triangle>& triangles)
{
    MeshData mesh;
    std::vector<int> indices;
    for (const Triangle& triangle : triangles) {
        for (const Vector4& corner : triangle) {
            indices.push_back(static_cast<int>(mesh.positions().size()));
            mesh.addPosition(corner);
            mesh.addNormal(Vector4(0, 0, 1, 0));
            mesh.addUV(Vector2(0, 0));
        }
    }
    mesh.setIndices(indices);
    return mesh;
}

std::vector<Triangle> rectangle(float x0, float x1, float y0, float y1, float z)
{
    const Vector4 a(x0, y0, z, 1);
    const Vector4 b(x1, y0, z, 1);
    const Vector4 c(x1, y1, z, 1);
    const Vector4 d(x0, y1, z, 1);
    return {Triangle{a, b, c}, Triangle{a, c, d}};
}

Model* newShadowModel(ViewBroadcaster* broadcaster, const std::vector<Triangle>& triangles,
    const std::vector<int>& entryCounts)
{
    MeshData mesh = meshOf(triangles);
    Model* model = new Model(broadcaster, mesh, nullptr);
    int entry = 0;
    for (const int count : entryCounts) {
        model->addTexture("../no-such-material-" + std::to_string(entry++) + ".png", count);
    }
    return model;
}
