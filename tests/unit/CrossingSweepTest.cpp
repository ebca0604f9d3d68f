// The sweep's crossing test against the test of every pair of edges, on rings whose corners sit
// on a small lattice, so that corners on edges, edges in line and repeated corners abound.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/src/fbxloader/CrossingSweep.h"

namespace {

// Whether two edges a b and c d of a ring cross, or overlap in line running the same way.
bool cross(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, const PlanePoint& d)
{
    if (orientation(a, b, c) == 0 && orientation(a, b, d) == 0) {
        const auto along = [&](const PlanePoint& p) { return a.x != b.x ? (p.x - a.x) / (b.x - a.x) : (p.y - a.y) / (b.y - a.y); };
        const double from = along(c);
        const double to = along(d);
        return a != b && c != d && to > from && std::max(from, 0.0) < std::min(to, 1.0);
    }
    return orientation(a, b, c) * orientation(a, b, d) < 0 && orientation(c, d, a) * orientation(c, d, b) < 0;
}

bool everyPairCrosses(const std::vector<PlanePoint>& ring)
{
    const std::size_t count = ring.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (cross(ring[i], ring[(i + 1) % count], ring[j], ring[(j + 1) % count])) {
                return true;
            }
        }
    }
    return false;
}

std::string describe(const std::vector<PlanePoint>& ring)
{
    std::string out;
    for (const PlanePoint& p : ring) {
        out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    }
    return out;
}

TEST(CrossingSweepTest, TouchingEdgesDoNotCrossNorDoEdgesInLineRunningOppositeWays)
{
    const struct {
        const char* name;
        std::vector<PlanePoint> ring;
        bool crosses;
    } cases[] = {
        {"a square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false},
        {"a bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, true},
        {"a square with a spike of no width", {{0, 0}, {1, 0}, {1, 0.5}, {2, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}, false},
        {"a square whose hole hangs on a bridge", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}, false},
        {"a notch whose tip touches the far edge", {{0, 0}, {4, 0}, {4, 2}, {3, 2}, {2, 0}, {1, 2}, {0, 2}}, false},
        {"a notch whose tip pokes through the far edge", {{0, 0}, {4, 0}, {4, 2}, {3, 2}, {2, -1}, {1, 2}, {0, 2}}, true},
        {"two squares meeting at a corner", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, false},
        {"an edge doubling back over another", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true},
        {"upright edges in line", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {-1, 3}, {-1, 0}}, false},
        {"a square gone round twice", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"a slit running back along itself", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0.5}, {1, 1}, {0, 1}}, false},
    };
    CrossingSweep sweep;
    for (const auto& c : cases) {
        EXPECT_EQ(sweep.crosses(c.ring), c.crosses) << c.name;
        EXPECT_EQ(everyPairCrosses(c.ring), c.crosses) << c.name;
    }
}

// Random rings of 3 to 12 corners on a 5 x 5 lattice, and larger ones on a finer lattice: the
// sweep finds a crossing exactly when some pair of edges crosses or runs along another.
TEST(CrossingSweepTest, FindsACrossingExactlyWhenAPairOfEdgesCrosses)
{
    std::mt19937 random(3);
    CrossingSweep sweep;
    int crossing = 0;
    int clear = 0;
    for (int run = 0; run < 40000; ++run) {
        const int side = run < 30000 ? 5 : 40;
        const int count = std::uniform_int_distribution<int>(3, run < 30000 ? 12 : 60)(random);
        std::uniform_int_distribution<int> coordinate(0, side - 1);
        std::vector<PlanePoint> ring;
        for (int c = 0; c < count; ++c) {
            // A short step from the corner before keeps many rings free of crossings.
            if (ring.empty() || run % 2 == 0) {
                ring.push_back({static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random))});
            } else {
                std::uniform_int_distribution<int> step(-1, 1);
                ring.push_back({ring.back().x + step(random), ring.back().y + step(random)});
            }
        }
        const bool expected = everyPairCrosses(ring);
        ASSERT_EQ(sweep.crosses(ring), expected) << describe(ring);
        (expected ? crossing : clear) += 1;
    }
    EXPECT_GT(crossing, 1000);
    EXPECT_GT(clear, 1000);
}

} // namespace
