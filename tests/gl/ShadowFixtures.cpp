/*
 * Builds geometry for the shadow-pass tests. Triangle lists become indexed meshes, and those
 * become models with a chosen list of texture entries. The box around the origin gives each
 * cube-map face one wall at a known distance, and cubeFaceCentre reads one face's depth back so it
 * can be compared with those distances.
 */
#include "tests/gl/ShadowFixtures.h"

#include <string>

#include "renderer/targets/CubeShadowMap.h"
#include "tests/gl/GlReadback.h"

namespace {

// A wall across the given axis at the signed offset, 20 x 20 around the axis.
std::vector<Triangle> wall(int axis, float offset)
{
    // axis selects the coordinate held at offset, and the other two follow it cyclically: axis 2
    // at offset 6 maps (u, v) to (u, v, 6).
    const auto point = [axis, offset](float u, float v) {
        float p[3] = {0, 0, 0};
        p[axis] = offset;
        p[(axis + 1) % 3] = u;
        p[(axis + 2) % 3] = v;
        return Vector4(p[0], p[1], p[2], 1);
    };
    return {Triangle{point(-10, -10), point(10, -10), point(10, 10)},
        Triangle{point(-10, -10), point(10, 10), point(-10, 10)}};
}

} // namespace

const float WALL_DISTANCES[6] = {2, 3, 4, 5, 6, 7};

MeshData meshOf(const std::vector<Triangle>& triangles)
{
    MeshData mesh;
    std::vector<int> indices;
    for (const Triangle& triangle : triangles) {
        for (const Vector4& corner : triangle) {
            // Each corner gets its own vertex, so corners shared between triangles are duplicated
            // and the indices simply count up from 0.
            indices.push_back(static_cast<int>(mesh.positions().size()));
            mesh.addPosition(corner);
            // Every normal points along +Z, whatever the triangle's orientation.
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
        // The entry number keeps every file name distinct: ../no-such-material-0.png,
        // ../no-such-material-1.png, and so on.
        model->addTexture("../no-such-material-" + std::to_string(entry++) + ".png", count);
    }
    return model;
}

std::vector<Triangle> boxAroundOrigin()
{
    std::vector<Triangle> triangles;
    for (int face = 0; face < 6; ++face) {
        // Even faces are positive and odd faces negative, following +X, -X, +Y, -Y, +Z, -Z, so
        // face 3 is a wall at y = -5.
        const float sign = face % 2 == 0 ? 1.0f : -1.0f;
        for (const Triangle& t : wall(face / 2, sign * WALL_DISTANCES[face])) {
            triangles.push_back(t);
        }
    }
    return triangles;
}

float cubeFaceCentre(const CubeShadowMap& cube, int face)
{
    const int size = cube.width();
    const std::vector<float> texels = depthTexels(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, cube.texture());
    // Row-major index of the middle texel: for size 16 it is 8 * 16 + 8 = 136.
    return texels[static_cast<std::size_t>(size / 2 * size + size / 2)];
}
