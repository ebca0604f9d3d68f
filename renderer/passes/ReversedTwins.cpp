// Triangles are compared by the exact bits of their corners, so NaN corners order like any other.
#include "renderer/passes/ReversedTwins.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Position, texture coordinate and normal of a corner.
using Corner = std::array<std::uint32_t, 8>;
using Triangle = std::array<Corner, 3>;

std::uint32_t bits(float value)
{
    // -0 and +0 are the same place.
    value += 0.0f;
    std::uint32_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

Corner corner(const MeshData& mesh, std::size_t vertex, float normalSign)
{
    const Vector4& p = mesh.positions()[vertex];
    const Vector2& uv = mesh.uvs()[vertex];
    const Vector4& n = mesh.normals()[vertex];
    return {bits(p.x()), bits(p.y()), bits(p.z()), bits(uv.u), bits(uv.v), bits(normalSign * n.x()),
        bits(normalSign * n.y()), bits(normalSign * n.z())};
}

// The same triangle whichever corner it is listed from: the smallest corner goes first.
Triangle fromSmallestCorner(const Corner& a, const Corner& b, const Corner& c)
{
    if (b < a && b < c) {
        return {b, c, a};
    }
    if (c < a && c < b) {
        return {c, a, b};
    }
    return {a, b, c};
}

using Point = std::array<std::uint32_t, 3>;
using Edge = std::array<Point, 2>;

Point point(const MeshData& mesh, std::size_t vertex)
{
    const Vector4& p = mesh.positions()[vertex];
    return {bits(p.x()), bits(p.y()), bits(p.z())};
}

// The positions of the triangle whose three indices start at `i`.
std::array<Point, 3> trianglePoints(const MeshData& mesh, std::vector<int>::const_iterator i)
{
    return {point(mesh, static_cast<std::size_t>(i[0])), point(mesh, static_cast<std::size_t>(i[1])),
        point(mesh, static_cast<std::size_t>(i[2]))};
}

// Whether [first, first + count) of the index list is whole triangles of vertices that every
// vertex list holds.
bool holdsTriangles(const MeshData& mesh, int first, int count)
{
    const std::vector<int>& indices = mesh.indices();
    if (first < 0 || count <= 0 || count % 3 != 0 || static_cast<std::size_t>(first) + count > indices.size()) {
        return false;
    }
    const std::size_t vertices = std::min({mesh.positions().size(), mesh.normals().size(), mesh.uvs().size()});
    const auto begin = indices.begin() + first;
    return std::none_of(begin, begin + count,
        [vertices](int v) { return v < 0 || static_cast<std::size_t>(v) >= vertices; });
}

// The root of a triangle's piece in a forest of parent links, each root its own parent; halves
// the path on the way.
int rootOf(std::vector<int>& parents, int triangle)
{
    while (parents[static_cast<std::size_t>(triangle)] != triangle) {
        int& parent = parents[static_cast<std::size_t>(triangle)];
        parent = parents[static_cast<std::size_t>(parent)];
        triangle = parent;
    }
    return triangle;
}

} // namespace

bool everyTriangleHasReversedTwin(const MeshData& mesh, int first, int count)
{
    if (!holdsTriangles(mesh, first, count)) {
        return false;
    }
    const auto begin = mesh.indices().begin() + first;
    const auto end = begin + count;
    std::vector<Triangle> triangles;
    std::vector<Triangle> twins;
    triangles.reserve(static_cast<std::size_t>(count / 3));
    twins.reserve(static_cast<std::size_t>(count / 3));
    for (auto i = begin; i != end; i += 3) {
        const std::size_t a = static_cast<std::size_t>(i[0]);
        const std::size_t b = static_cast<std::size_t>(i[1]);
        const std::size_t c = static_cast<std::size_t>(i[2]);
        triangles.push_back(fromSmallestCorner(corner(mesh, a, 1.0f), corner(mesh, b, 1.0f), corner(mesh, c, 1.0f)));
        twins.push_back(fromSmallestCorner(corner(mesh, a, -1.0f), corner(mesh, c, -1.0f), corner(mesh, b, -1.0f)));
    }
    // Each triangle's twin is another triangle of the range exactly when the two lists hold the
    // same triangles equally often.
    std::sort(triangles.begin(), triangles.end());
    std::sort(twins.begin(), twins.end());
    return triangles == twins;
}

bool everyEdgeHasReversedTwin(const MeshData& mesh, int first, int count)
{
    if (!holdsTriangles(mesh, first, count)) {
        return false;
    }
    const auto begin = mesh.indices().begin() + first;
    std::vector<Edge> edges;
    std::vector<Edge> reversed;
    edges.reserve(static_cast<std::size_t>(count));
    reversed.reserve(static_cast<std::size_t>(count));
    for (auto i = begin; i != begin + count; i += 3) {
        const std::array<Point, 3> corners = trianglePoints(mesh, i);
        for (std::size_t c = 0; c < 3; ++c) {
            const Point& from = corners[c];
            const Point& to = corners[(c + 1) % 3];
            edges.push_back({from, to});
            reversed.push_back({to, from});
        }
    }
    // Each edge runs the other way in another triangle exactly when the two lists hold the same
    // edges equally often.
    std::sort(edges.begin(), edges.end());
    std::sort(reversed.begin(), reversed.end());
    return edges == reversed;
}

std::vector<int> edgeConnectedPieces(const MeshData& mesh, int first, int count)
{
    if (!holdsTriangles(mesh, first, count)) {
        return {};
    }
    const auto begin = mesh.indices().begin() + first;
    const int triangles = count / 3;
    // Each edge of each triangle, its corners in ascending order whichever way it runs.
    std::vector<std::pair<Edge, int>> sides;
    sides.reserve(static_cast<std::size_t>(count));
    for (int t = 0; t < triangles; ++t) {
        const std::array<Point, 3> corners = trianglePoints(mesh, begin + 3 * t);
        for (std::size_t c = 0; c < 3; ++c) {
            const auto [low, high] = std::minmax(corners[c], corners[(c + 1) % 3]);
            sides.push_back({{low, high}, t});
        }
    }
    std::sort(sides.begin(), sides.end());
    std::vector<int> parents(static_cast<std::size_t>(triangles));
    std::iota(parents.begin(), parents.end(), 0);
    for (auto side = sides.begin(); side != sides.end();) {
        const auto end = std::find_if(side, sides.end(), [&](const auto& s) { return s.first != side->first; });
        if (end - side > 2) {
            return {};
        }
        if (end - side == 2) {
            parents[static_cast<std::size_t>(rootOf(parents, side[0].second))] = rootOf(parents, side[1].second);
        }
        side = end;
    }
    std::vector<int> pieces(static_cast<std::size_t>(triangles));
    std::vector<int> numberOfRoot(static_cast<std::size_t>(triangles), -1);
    int numbered = 0;
    for (int t = 0; t < triangles; ++t) {
        int& number = numberOfRoot[static_cast<std::size_t>(rootOf(parents, t))];
        if (number < 0) {
            number = numbered++;
        }
        pieces[static_cast<std::size_t>(t)] = number;
    }
    return pieces;
}
