// The orientation test against exact integer arithmetic, where rounded arithmetic gets the side
// of nearly collinear points wrong.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "model/src/fbxloader/PlaneOrientation.h"

namespace {

__extension__ using Wide = __int128;

// The exact sign for coordinates that are whole multiples of 2^-60 below 4 in magnitude (the
// products fit 125 bits).
int integerOrientation(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c)
{
    const auto whole = [](double v) { return static_cast<Wide>(std::ldexp(v, 60)); };
    const Wide turn = (whole(b.x) - whole(a.x)) * (whole(c.y) - whole(a.y)) - (whole(b.y) - whole(a.y)) * (whole(c.x) - whole(a.x));
    return turn > 0 ? 1 : (turn < 0 ? -1 : 0);
}

// The classic failure of the rounded formula: p on a 256 x 256 grid of neighbouring doubles
// near (0.5, 0.5), against the line from (1.5, 1.5) to (3, 3).
TEST(PlaneOrientationTest, PointsNearALineTakeTheirExactSide)
{
    const PlanePoint q{1.5, 1.5};
    const PlanePoint r{3.0, 3.0};
    const double step = std::ldexp(1.0, -53);
    int wrongByRounding = 0;
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j) {
            const PlanePoint p{0.5 + i * step, 0.5 + j * step};
            const int exact = integerOrientation(p, q, r);
            ASSERT_EQ(orientation(p, q, r), exact) << i << ", " << j;
            ASSERT_EQ(orientation(q, r, p), exact) << i << ", " << j;
            ASSERT_EQ(orientation(r, q, p), -exact) << i << ", " << j;
            const double rounded = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            wrongByRounding += (rounded > 0.0 ? 1 : (rounded < 0.0 ? -1 : 0)) != exact ? 1 : 0;
        }
    }
    EXPECT_GT(wrongByRounding, 0);
}

// Random points a few units of the last place off lines between random corners, and points
// exactly on them: the side is always the exact one, in any order of the three.
TEST(PlaneOrientationTest, RandomNearlyCollinearPointsTakeTheirExactSide)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-(1 << 19), 1 << 19);
    std::uniform_int_distribution<int> nudge(-3, 3);
    std::uniform_int_distribution<int> along(0, 16);
    const auto dyadic = [](int units, int exponent) { return std::ldexp(static_cast<double>(units), exponent); };
    for (int run = 0; run < 20000; ++run) {
        const PlanePoint a{dyadic(coordinate(random), -20), dyadic(coordinate(random), -20)};
        const PlanePoint b{dyadic(coordinate(random), -20), dyadic(coordinate(random), -20)};
        // A point on the line through a and b at a sixteenth step, nudged by a few units of
        // 2^-52: all below 1 in magnitude, so every value is exact.
        const int k = along(random);
        const PlanePoint c{a.x + (b.x - a.x) * k / 16 + dyadic(nudge(random), -52), a.y + (b.y - a.y) * k / 16 + dyadic(nudge(random), -52)};
        const int exact = integerOrientation(a, b, c);
        ASSERT_EQ(orientation(a, b, c), exact) << run;
        ASSERT_EQ(orientation(b, c, a), exact) << run;
        ASSERT_EQ(orientation(c, b, a), -exact) << run;
    }
}

} // namespace
