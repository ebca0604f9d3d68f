// Two-sided surfaces: which triangle lists pair every triangle with its reversed twin.
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/passes/ReversedTwins.h"

namespace {

// One vertex's attributes. mesh() appends each field to the matching MeshData list, so vertex i's
// position, uv and normal all sit at index i.
struct Corner {
    Vector4 position;
    Vector2 uv;
    Vector4 normal;
};

// These are the four corners of a unit square in the z = 0 plane, all with normal +z. A, B, C and
// B, D, C are its two counter-clockwise triangles.
const Corner A{{0, 0, 0, 1}, {0, 0}, {0, 0, 1, 0}};
const Corner B{{1, 0, 0, 1}, {1, 0}, {0, 0, 1, 0}};
const Corner C{{0, 1, 0, 1}, {0, 1}, {0, 0, 1, 0}};
const Corner D{{1, 1, 0, 1}, {1, 1}, {0, 0, 1, 0}};

Corner flipped(Corner c)
{
    // Only the normal's direction is negated, with w kept at 0, while position and uv stay. A twin
    // is then built by also listing the corners in reverse order.
    c.normal = Vector4(-c.normal.x(), -c.normal.y(), -c.normal.z(), 0);
    return c;
}

// One vertex per corner, indexed in order unless indices are given.
MeshData mesh(const std::vector<Corner>& corners, std::vector<int> indices = {})
{
    MeshData m;
    // With no indices given, iota fills 0..n-1, so the triangles are the corners in consecutive
    // threes: six corners give indices 0..5 and two triangles.
    if (indices.empty()) {
        indices.resize(corners.size());
        std::iota(indices.begin(), indices.end(), 0);
    }
    for (const Corner& c : corners) {
        m.addPosition(c.position);
        m.addUV(c.uv);
        m.addNormal(c.normal);
    }
    // Indices are stored as given, even ones naming vertices that don't exist, so the index tests
    // below can reach the checker with them.
    m.setIndices(indices);
    return m;
}

} // namespace

TEST(ReversedTwinsTest, EveryTriangleNeedsItsOwnTwinWithReversedCornersAndNormals)
{
    // movedUv matches C in position and normal but not uv, so a twin using it differs from a true
    // twin in texture coordinate alone.
    Corner movedUv = C;
    movedUv.uv = Vector2(0.5f, 1.0f);
    const struct {
        const char* name;
        std::vector<Corner> corners;
        bool twoSided;
    } cases[] = {
        {"a card of two triangles and their twins, listed from other corners", {A, B, C, B, D, C,
             flipped(C), flipped(B), flipped(A), flipped(D), flipped(B), flipped(C)}, true},
        {"one-sided", {A, B, C, B, D, C}, false},
        {"the twin in the same order", {A, B, C, flipped(A), flipped(B), flipped(C)}, false},
        {"the twin facing the same way", {A, B, C, A, C, B}, false},
        {"the twin with another texture coordinate", {A, B, C, flipped(A), flipped(movedUv), flipped(B)}, false},
        {"two triangles sharing one twin", {A, B, C, A, B, C, flipped(A), flipped(C), flipped(B)}, false},
        {"a pair repeated", {A, B, C, flipped(A), flipped(C), flipped(B), A, B, C, flipped(A), flipped(C), flipped(B)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the first index and the third is the count of indices, here the
        // whole list.
        EXPECT_EQ(everyTriangleHasReversedTwin(mesh(c.corners), 0, static_cast<int>(c.corners.size())), c.twoSided);
    }
}

TEST(ReversedTwinsTest, OnlyTheRangeCountsAndRangesOutsideTheListsAreNotTwoSided)
{
    const MeshData m = mesh({A, B, C, A, B, C, flipped(A), flipped(C), flipped(B)});
    // Indices 3 to 8 hold A, B, C and its reversed twin, so this range pairs up even though the
    // full list doesn't.
    EXPECT_TRUE(everyTriangleHasReversedTwin(m, 3, 6));
    EXPECT_FALSE(everyTriangleHasReversedTwin(m, 0, 6));
    // Starting at 3, nine indices run to 12, past the nine corners.
    EXPECT_FALSE(everyTriangleHasReversedTwin(m, 3, 9));
    EXPECT_FALSE(everyTriangleHasReversedTwin(m, -3, 6));
    // Five indices don't make whole triangles.
    EXPECT_FALSE(everyTriangleHasReversedTwin(m, 3, 5));
    // An empty range is expected to count as not two-sided.
    EXPECT_FALSE(everyTriangleHasReversedTwin(m, 0, 0));

    MeshData shortUvs = mesh({A, B, C, flipped(A), flipped(C), flipped(B)});
    // With one texture coordinate fewer than positions, the attribute lists no longer line up.
    shortUvs.uvs().pop_back();
    EXPECT_FALSE(everyTriangleHasReversedTwin(shortUvs, 0, 6));
}

TEST(ReversedTwinsTest, SignedZerosMatchAndNaNCornersDoNotUpsetTheComparison)
{
    Corner zeroNormal = A;
    zeroNormal.normal = Vector4(0, 0, 0, 0);
    // Flipping a zero normal gives negative zeros, which are expected to compare equal to the
    // positive zeros they reverse.
    EXPECT_TRUE(everyTriangleHasReversedTwin(mesh({zeroNormal, B, C, flipped(zeroNormal), flipped(C), flipped(B)}), 0, 6));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Corner broken = A;
    broken.position = Vector4(nan, 0, nan, 1);
    std::vector<Corner> corners;
    // Fifty copies give 150 triangles, many sharing NaN positions. Since NaN equals nothing, the
    // triangles starting at broken find no twin and the whole list must still come out not
    // two-sided.
    for (int i = 0; i < 50; ++i) {
        corners.insert(corners.end(), {broken, B, C, broken, D, B, flipped(A), flipped(C), flipped(B)});
    }
    EXPECT_FALSE(everyTriangleHasReversedTwin(mesh(corners), 0, static_cast<int>(corners.size())));
}

// An indexed mesh's triangles are the ones its index list names, not its vertices in order.
TEST(ReversedTwinsTest, TrianglesAreTheIndexListsAndItsVerticesMustExist)
{
    const std::vector<Corner> card = {A, B, C, flipped(A), flipped(B), flipped(C)};
    const struct {
        const char* name;
        std::vector<Corner> corners;
        std::vector<int> indices;
        bool twoSided;
    } cases[] = {
        {"the twin through reordered indices", card, {0, 1, 2, 3, 5, 4}, true},
        {"one triangle named twice beside a twin it leaves out", {A, B, C, flipped(A), flipped(C), flipped(B)},
            {0, 1, 2, 0, 1, 2}, false},
        {"more indices than vertices", {A, B, C, flipped(A), flipped(C), flipped(B)},
            {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}, true},
        {"an index past the vertices", card, {0, 1, 2, 3, 5, 6}, false},
        {"a negative index", card, {0, 1, 2, 3, 5, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(everyTriangleHasReversedTwin(mesh(c.corners, c.indices), 0, static_cast<int>(c.indices.size())),
            c.twoSided);
    }
    // Starting at 3, six indices need nine, but the list holds six.
    EXPECT_FALSE(everyTriangleHasReversedTwin(mesh(card, {0, 1, 2, 3, 5, 4}), 3, 6)) << "past the index list";
}

namespace {

// A unit cube's eight corners, by bits: 1 x, 2 y, 4 z.
Corner cubeCorner(int bits)
{
    // The bits pick the coordinates, e.g. 5 (binary 101) gives position (1, 0, 1). Every cube
    // corner shares uv (0, 0) and normal +z.
    return {{static_cast<float>(bits & 1), static_cast<float>((bits >> 1) & 1), static_cast<float>((bits >> 2) & 1), 1},
        {0, 0}, {0, 0, 1, 0}};
}

// Twelve outward-facing triangles, two per face, as corner bits.
const int CUBE[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
    {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};

std::vector<Corner> cube(int leaveOut, int flip)
{
    std::vector<Corner> corners;
    for (int t = 0; t < 12; ++t) {
        if (t == leaveOut) {
            continue;
        }
        const int* c = CUBE[t];
        // For the flipped triangle, swapping its last two corners reverses its winding, e.g. {0,
        // 2, 3} becomes 0, 3, 2. Passing -1 for leaveOut or flip matches no t, so nothing is left
        // out or flipped.
        const int order[3] = {c[0], t == flip ? c[2] : c[1], t == flip ? c[1] : c[2]};
        for (int k : order) {
            corners.push_back(cubeCorner(k));
        }
    }
    return corners;
}

} // namespace

// Corners are compared by position alone, so the faces of a cube may differ in normals and
// texture coordinates and still close it.
TEST(ReversedTwinsTest, AClosedSurfaceRunsEveryEdgeOnceEachWay)
{
    std::vector<Corner> seamed = cube(-1, -1);
    // Only the first corner's uv and normal change. Its position stays, so every edge still meets
    // its reverse.
    seamed[0].uv = Vector2(0.5f, 0.5f);
    seamed[0].normal = Vector4(-1, 0, 0, 0);
    const struct {
        const char* name;
        std::vector<Corner> corners;
        bool closed;
    } cases[] = {
        {"a cube", cube(-1, -1), true},
        {"a cube with other normals and texture coordinates at one corner", seamed, true},
        {"a cube missing a triangle", cube(5, -1), false},
        {"a cube with one triangle facing in", cube(-1, 7), false},
        {"a one-sided card", {A, B, C, B, D, C}, false},
        {"a card and its reversed twin", {A, B, C, B, D, C, flipped(C), flipped(B), flipped(A), flipped(D),
             flipped(B), flipped(C)}, true},
        {"a triangle listed twice", {A, B, C, A, B, C}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(everyEdgeHasReversedTwin(mesh(c.corners), 0, static_cast<int>(c.corners.size())), c.closed);
    }
    const MeshData shared = mesh(cube(-1, -1));
    // Thirty-three indices drop the last triangle and leave its three edges unmatched.
    EXPECT_FALSE(everyEdgeHasReversedTwin(shared, 0, 33));
    // Starting at 3, thirty-six indices would run to 39, past the cube's 36.
    EXPECT_FALSE(everyEdgeHasReversedTwin(shared, 3, 36));
    // Thirty-five indices end partway through a triangle.
    EXPECT_FALSE(everyEdgeHasReversedTwin(shared, 0, 35));
}

TEST(ReversedTwinsTest, PiecesAreTheTrianglesThatMeetAlongEdges)
{
    // Two cubes apart, their triangles interleaved: the second cube one to the right.
    std::vector<Corner> corners;
    const std::vector<Corner> left = cube(-1, -1);
    // Step t lists the left cube's triangle t, then the right cube's triangle 11 - t shifted two
    // along x. Even slots therefore hold left triangles and odd slots right ones, giving the
    // expected 0, 1, 0, 1 labels.
    for (std::size_t t = 0; t < 12; ++t) {
        for (std::size_t c = 0; c < 3; ++c) {
            corners.push_back(left[3 * t + c]);
        }
        for (std::size_t c = 0; c < 3; ++c) {
            Corner right = left[3 * (11 - t) + c];
            right.position = right.position.add(Vector4(2, 0, 0, 0));
            corners.push_back(right);
        }
    }
    const MeshData two = mesh(corners);
    std::vector<int> alternating;
    for (int t = 0; t < 24; ++t) {
        alternating.push_back(t % 2);
    }
    EXPECT_EQ(edgeConnectedPieces(two, 0, 72), alternating);
    // Triangles 2 to 5 are left 1 and 2 and right 10 and 9, and no two of them share an edge, so
    // each gets its own label, numbered in list order.
    EXPECT_EQ(edgeConnectedPieces(two, 6, 12), (std::vector<int>{0, 1, 2, 3}));
    // Seventy-one indices don't make whole triangles, so no pieces come back.
    EXPECT_TRUE(edgeConnectedPieces(two, 0, 71).empty());

    // A card and its reversed twin: four triangles meet along the diagonal.
    const MeshData card =
        mesh({A, B, C, B, D, C, flipped(C), flipped(B), flipped(A), flipped(D), flipped(B), flipped(C)});
    // The diagonal B–C is shared by four triangles, not two, and the expected result is no pieces
    // at all.
    EXPECT_TRUE(edgeConnectedPieces(card, 0, 12).empty());
}
