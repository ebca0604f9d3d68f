// Index list edits and reservations of MeshData.
#include "model/src/MeshData.h"

#include <utility>

void MeshData::appendIndices(std::vector<int> more)
{
    // Indices are copied as given, without any offset.
    indices_.insert(indices_.end(), more.begin(), more.end());
}

void MeshData::setIndices(std::vector<int> replacement)
{
    indices_ = std::move(replacement);
}

void MeshData::reserve(std::size_t vertices)
{
    positions_.reserve(vertices);
    normals_.reserve(vertices);
    uvs_.reserve(vertices);
    // Debug lines take two points for each vertex.
    debugLines_.reserve(2 * vertices);
}

void MeshData::truncate(std::size_t vertices)
{
    positions_.resize(vertices);
    normals_.resize(vertices);
    // resize also grows a shorter list; the new texture coordinates are then zero.
    uvs_.resize(vertices, Vector2(0.0f, 0.0f));
    debugLines_.resize(2 * vertices);
}
