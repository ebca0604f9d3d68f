#include "model/src/fbxloader/CornerValues.h"

#include <cmath>

#include "platform/fbx/Mesh.h"

namespace {

// Straight up, for a polygon without area.
const Vector4 UP(0.0f, 1.0f, 0.0f, 1.0f);

// The Newell normal of polygon p in double precision, at unit length: the normal of the plane
// that fits the polygon best, pointing where its corners wind counter-clockwise.
Vector4 newellNormal(const fbx::Mesh& mesh, int p)
{
    const int start = mesh.polygonStart(p);
    const int size = mesh.polygonSize(p);
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    const std::vector<int>& corners = mesh.polygonVertices();
    for (int c = 0; c < size; ++c) {
        const fbx::Double4 a = mesh.controlPointAt(corners[static_cast<std::size_t>(start + c)]);
        const fbx::Double4 b = mesh.controlPointAt(corners[static_cast<std::size_t>(start + (c + 1) % size)]);
        x += (a[1] - b[1]) * (a[2] + b[2]);
        y += (a[2] - b[2]) * (a[0] + b[0]);
        z += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return UP;
    }
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length), 1.0f};
}

const float* valuesOf(const fbx::LayerElement* element)
{
    return element != nullptr ? element->directArray().realValues().data() : nullptr;
}

} // namespace

CornerValues::CornerValues(const fbx::Mesh& mesh)
    : mesh_(mesh), normalLookup_(mesh.normalElement(0)), uvLookup_(mesh.uvElement(0)),
      normals_(valuesOf(mesh.normalElement(0))), uvs_(valuesOf(mesh.uvElement(0)))
{
}

Vector4 CornerValues::faceNormal(int p)
{
    if (faceNormals_.empty()) {
        faceNormals_.reserve(static_cast<std::size_t>(mesh_.polygonCount()));
        for (int q = 0; q < mesh_.polygonCount(); ++q) {
            faceNormals_.push_back(newellNormal(mesh_, q));
        }
    }
    return p >= 0 && p < mesh_.polygonCount() ? faceNormals_[static_cast<std::size_t>(p)] : UP;
}
