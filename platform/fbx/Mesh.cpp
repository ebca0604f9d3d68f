// Mesh look-ups that stay inside the mesh's lists.
#include "platform/fbx/Mesh.h"

namespace fbx {

Mesh::Mesh(std::string name, MeshGeometry geometry)
    : Object(CLASS, std::move(name)), geometry_(std::move(geometry))
{
    // Each Layer holds pointers into geometry_'s own lists, so they are made after geometry_ is
    // moved in; a use of -1 or past the list's end becomes null.
    for (const MeshGeometry::LayerUse& use : geometry_.layers) {
        layers_.push_back({element(geometry_.uvs, use.uvs), element(geometry_.materials, use.materials)});
    }
}

Double4 Mesh::controlPointAt(int i) const
{
    if (i < 0 || i >= controlPointsCount()) {
        return {};
    }
    return geometry_.controlPoints[static_cast<size_t>(i)];
}

int Mesh::polygonStart(int p) const
{
    return p >= 0 && p < polygonCount() ? geometry_.polygonStarts[static_cast<size_t>(p)] : 0;
}

int Mesh::polygonSize(int p) const
{
    if (p < 0 || p >= polygonCount()) {
        return 0;
    }
    // The next polygon's start ends this one, and the corner count ends the last: starts {0, 3, 7}
    // with 10 corners give sizes 3, 4 and 3.
    const int end = p + 1 < polygonCount() ? geometry_.polygonStarts[static_cast<size_t>(p) + 1] : polygonVertexCount();
    return end - polygonStart(p);
}

int Mesh::diffuseUVCount() const
{
    // Only layer 0 counts; other layers' UVs are not included.
    const Layer* first = layer(0);
    return first && first->uvs ? first->uvs->directArray().count() : 0;
}

const Layer* Mesh::layer(int i) const
{
    return i >= 0 && i < layerCount() ? &layers_[static_cast<size_t>(i)] : nullptr;
}

const LayerElement* Mesh::element(const std::vector<LayerElement>& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

} // namespace fbx
