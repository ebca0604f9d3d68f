// The k-d tree's search against a look at every corner, on lattice corners (many on the
// triangles' edges) whose blocking flags change between searches.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/src/fbxloader/BlockingCorners.h"

namespace {

// Whether q lies in the closed triangle a b c, its edges and corners included, for a triangle
// turned so that orientation(a, b, c) is positive.
bool inside(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, const PlanePoint& q)
{
    return orientation(a, b, q) >= 0 && orientation(b, c, q) >= 0 && orientation(c, a, q) >= 0;
}

TEST(BlockingCornersTest, FindsABlockingCornerInAClosedTriangleExactlyWhenThereIsOne)
{
    // A fixed seed makes every run, and any failure, repeat.
    std::mt19937 random(5);
    BlockingCorners tree;
    int found = 0;
    int none = 0;
    for (int run = 0; run < 200; ++run) {
        const int count = std::uniform_int_distribution<int>(1, 3000)(random);
        // A small side crowds many corners onto one lattice point and onto triangle edges.
        const int side = std::uniform_int_distribution<int>(2, 200)(random);
        std::uniform_int_distribution<int> coordinate(0, side);
        std::vector<PlanePoint> points;
        std::vector<signed char> turns;
        for (int c = 0; c < count; ++c) {
            points.push_back({static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random))});
            turns.push_back(static_cast<signed char>(std::uniform_int_distribution<int>(-1, 1)(random)));
        }
        tree.build(points, turns);
        // The test assumes that build marks a corner blocking exactly when its turn is zero or
        // negative; later changes go through set.
        std::vector<char> blocking(points.size());
        for (std::size_t c = 0; c < points.size(); ++c) {
            blocking[c] = turns[c] <= 0 ? 1 : 0;
        }
        // Safe to form because count is at least 1.
        std::uniform_int_distribution<std::size_t> anyCorner(0, points.size() - 1);
        for (int search = 0; search < 50; ++search) {
            for (int change = 0; change < 20; ++change) {
                const std::size_t c = anyCorner(random);
                blocking[c] = std::bernoulli_distribution(0.5)(random) ? 1 : 0;
                tree.set(c, blocking[c] != 0);
            }
            // Triangles of every size, most of them small.
            const int reach = std::max(1, side >> std::uniform_int_distribution<int>(0, 6)(random));
            std::uniform_int_distribution<int> offset(-reach, reach);
            PlanePoint a{static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random))};
            PlanePoint b{a.x + offset(random), a.y + offset(random)};
            const PlanePoint c{a.x + offset(random), a.y + offset(random)};
            // Swapping two corners turns a clockwise triangle so that orientation(a, b, c) is
            // positive, as inside requires; a triangle with no area is then skipped.
            if (orientation(a, b, c) <= 0) {
                std::swap(a, b);
            }
            if (orientation(a, b, c) == 0) {
                continue;
            }
            // Every third corner is let through, as the copies of an ear's own corners are.
            const auto counts = [](std::size_t corner) { return corner % 3 != 0; };
            bool expected = false;
            for (std::size_t q = 0; q < points.size(); ++q) {
                // The brute-force answer over every corner, with the same flags, filter and
                // closed-triangle test.
                expected = expected || (blocking[q] != 0 && counts(q) && inside(a, b, c, points[q]));
            }
            const std::size_t got = tree.find(anyCorner(random), a, b, c, counts);
            // find must report a corner exactly when the brute force finds one, and the corner
            // must meet all three conditions.
            ASSERT_EQ(got != BlockingCorners::NONE, expected) << run << " " << search;
            if (got != BlockingCorners::NONE) {
                EXPECT_TRUE(blocking[got] != 0 && counts(got) && inside(a, b, c, points[got]));
            }
            (expected ? found : none) += 1;
        }
    }
    // Both outcomes occurred often, so neither half of the check passes vacuously.
    EXPECT_GT(found, 1000);
    EXPECT_GT(none, 1000);
}

} // namespace
