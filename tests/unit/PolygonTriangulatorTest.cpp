// Polygons into triangles on their own plane: the triangles cover the polygon once, in its
// winding, for convex and concave, planar and non-planar polygons, lattice outlines with most
// corners in line and outlines that touch themselves, in double and single precision; those
// without area give none, those that cross themselves are refused, and the work grows about as
// n log n.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/src/fbxloader/PolygonTriangulator.h"
#include "tests/support/AllocationMeter.h"

namespace {

using fbx::Double3;
using Result = PolygonTriangulator::Result;

constexpr double PI = 3.141592653589793;

Double3 minus(const Double3& a, const Double3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Double3 cross(const Double3& a, const Double3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Double3& a, const Double3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Twice the area vector of the polygon (Newell's normal).
Double3 areaVector(const std::vector<Double3>& polygon)
{
    Double3 sum{0.0, 0.0, 0.0};
    for (std::size_t c = 0; c < polygon.size(); ++c) {
        const Double3 t = cross(polygon[c], polygon[(c + 1) % polygon.size()]);
        sum = {sum[0] + t[0], sum[1] + t[1], sum[2] + t[2]};
    }
    return sum;
}

// Whether the point lies inside the polygon, both seen along the unit normal.
bool inside(const std::vector<Double3>& polygon, const Double3& point, const Double3& normal)
{
    const Double3 helper = std::fabs(normal[0]) < 0.5 ? Double3{1.0, 0.0, 0.0} : Double3{0.0, 1.0, 0.0};
    Double3 u = cross(helper, normal);
    const double length = std::sqrt(dot(u, u));
    u = {u[0] / length, u[1] / length, u[2] / length};
    const Double3 v = cross(normal, u);
    const double px = dot(point, u);
    const double py = dot(point, v);
    bool in = false;
    for (std::size_t c = 0, d = polygon.size() - 1; c < polygon.size(); d = c++) {
        const double ax = dot(polygon[c], u), ay = dot(polygon[c], v);
        const double bx = dot(polygon[d], u), by = dot(polygon[d], v);
        if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) {
            in = !in;
        }
    }
    return in;
}

// What is wrong with the triangles as a cover of the polygon seen along its normal, or "" when
// they cover it once: each turns the polygon's way (but for the rounding of the test's own
// arithmetic), the centroid of each but slivers lies inside it, and their areas, taken
// unsigned, add up to the polygon's, so that no place is covered twice or past the outline.
std::string coverFault(const std::vector<Double3>& polygon, const std::vector<int>& triangles)
{
    if (triangles.size() % 3 != 0) {
        return "a triangle lacks corners";
    }
    const Double3 area = areaVector(polygon);
    const double twiceArea = std::sqrt(dot(area, area));
    const Double3 normal{area[0] / twiceArea, area[1] / twiceArea, area[2] / twiceArea};
    double size2 = 0.0;
    for (const Double3& p : polygon) {
        const Double3 d = minus(p, polygon[0]);
        size2 = std::max(size2, dot(d, d));
    }
    double covered = 0.0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (triangles[t + c] < 0 || triangles[t + c] >= static_cast<int>(polygon.size())) {
                return "triangle " + std::to_string(t / 3) + " names no corner";
            }
        }
        const Double3& a = polygon[static_cast<std::size_t>(triangles[t])];
        const Double3& b = polygon[static_cast<std::size_t>(triangles[t + 1])];
        const Double3& c = polygon[static_cast<std::size_t>(triangles[t + 2])];
        const double turned = dot(cross(minus(b, a), minus(c, a)), normal);
        if (turned < -1e-12 * size2) {
            return "triangle " + std::to_string(t / 3) + " turns the other way";
        }
        covered += std::fabs(turned);
        const Double3 centre{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        if (turned > 1e-6 * twiceArea && !inside(polygon, centre, normal)) {
            return "triangle " + std::to_string(t / 3) + " lies outside";
        }
    }
    if (std::fabs(covered - twiceArea) > 1e-9 * twiceArea) {
        return "the triangles cover " + std::to_string(covered / twiceArea) + " times the area";
    }
    return "";
}

std::vector<Double3> flat(const std::vector<std::array<double, 2>>& points)
{
    std::vector<Double3> out;
    for (const auto& p : points) {
        out.push_back({p[0], p[1], 0.0});
    }
    return out;
}

// A corner of a regular polygon, rounded to single precision as files store it.
Double3 onCircle(int c, int count, double radius)
{
    const double angle = 2.0 * PI * c / count;
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle)), 0.0};
}

std::vector<Double3> circle(int count, double radius)
{
    std::vector<Double3> out;
    for (int c = 0; c < count; ++c) {
        out.push_back(onCircle(c, count, radius));
    }
    return out;
}

// A gear: corners alternately on two radii, concave at every inner corner.
std::vector<Double3> gear(int teeth)
{
    std::vector<Double3> out;
    for (int c = 0; c < 2 * teeth; ++c) {
        out.push_back(onCircle(c, 2 * teeth, c % 2 == 0 ? 2.0 : 1.0));
    }
    return out;
}

// The point a fraction of the way from a to b, stored in single precision.
Double3 between(const Double3& a, const Double3& b, double t)
{
    return {static_cast<float>(a[0] + t * (b[0] - a[0])), static_cast<float>(a[1] + t * (b[1] - a[1])),
            static_cast<float>(a[2] + t * (b[2] - a[2]))};
}

std::vector<Double3> moved(std::vector<Double3> polygon, const Double3& by)
{
    for (Double3& p : polygon) {
        p = {static_cast<float>(p[0] + by[0]), static_cast<float>(p[1] + by[1]), static_cast<float>(p[2] + by[2])};
    }
    return polygon;
}

using Lattice = std::vector<std::array<int, 2>>;

// The outline, counter-clockwise, of a random simply connected set of unit cells on a 10 x 10
// board, grown one neighbour at a time and keeping each cell only if the set keeps no hole.
// Every lattice point on the outline is one of its corners, so that most corners lie in line
// with their neighbours. Cells that meet at a corner alone are kept only when `touching`: the
// outline then touches itself there, passing the point twice without crossing (it turns
// right at it both times).
Lattice randomOrthogonalOutline(std::mt19937& random, int cells, bool touching)
{
    constexpr int SIDE = 12; // the board and an empty border
    std::vector<char> in(SIDE * SIDE, 0);
    const auto cell = [&in](int x, int y) -> char& { return in[static_cast<std::size_t>(y * SIDE + x)]; };
    const auto kept = [&] {
        for (int y = 1; y < SIDE && !touching; ++y) {
            for (int x = 1; x < SIDE; ++x) {
                const bool a = cell(x - 1, y - 1) != 0, b = cell(x, y) != 0, c = cell(x, y - 1) != 0, d = cell(x - 1, y) != 0;
                if ((a && b && !c && !d) || (c && d && !a && !b)) {
                    return false;
                }
            }
        }
        std::vector<char> reached(in.size(), 0);
        std::vector<int> stack{0};
        reached[0] = 1;
        std::size_t outside = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (const int step : {-1, 1, -SIDE, SIDE}) {
                const int next = at + step;
                const bool sameRow = step == -SIDE || step == SIDE || next / SIDE == at / SIDE;
                if (next >= 0 && next < SIDE * SIDE && sameRow && in[static_cast<std::size_t>(next)] == 0
                    && reached[static_cast<std::size_t>(next)] == 0) {
                    reached[static_cast<std::size_t>(next)] = 1;
                    ++outside;
                    stack.push_back(next);
                }
            }
        }
        return outside == in.size() - static_cast<std::size_t>(std::count(in.begin(), in.end(), 1));
    };
    std::uniform_int_distribution<int> direction(0, touching ? 7 : 3);
    const int dx[] = {1, -1, 0, 0, 1, 1, -1, -1};
    const int dy[] = {0, 0, 1, -1, 1, -1, 1, -1};
    std::vector<std::array<int, 2>> grown{{SIDE / 2, SIDE / 2}};
    cell(SIDE / 2, SIDE / 2) = 1;
    for (int attempt = 0; static_cast<int>(grown.size()) < cells && attempt < 100 * cells; ++attempt) {
        const auto& from = grown[std::uniform_int_distribution<std::size_t>(0, grown.size() - 1)(random)];
        const int d = direction(random);
        const int x = from[0] + dx[d];
        const int y = from[1] + dy[d];
        if (x < 1 || x > SIDE - 2 || y < 1 || y > SIDE - 2 || cell(x, y) != 0) {
            continue;
        }
        cell(x, y) = 1;
        if (kept()) {
            grown.push_back({x, y});
        } else {
            cell(x, y) = 0;
        }
    }
    // Each cell side on the outline as an edge with the cells on its left, from its start; a
    // point where cells meet at a corner alone starts two.
    using Point = std::array<int, 2>;
    const Point none{-1, -1};
    std::vector<std::array<Point, 2>> after(static_cast<std::size_t>((SIDE + 1) * (SIDE + 1)), {none, none});
    const auto key = [](const Point& p) { return static_cast<std::size_t>(p[1] * (SIDE + 1) + p[0]); };
    const auto add = [&](const Point& from, const Point& to) { after[key(from)][after[key(from)][0] == none ? 0 : 1] = to; };
    for (const auto& g : grown) {
        const int x = g[0], y = g[1];
        if (cell(x, y - 1) == 0) add({x, y}, {x + 1, y});
        if (cell(x + 1, y) == 0) add({x + 1, y}, {x + 1, y + 1});
        if (cell(x, y + 1) == 0) add({x + 1, y + 1}, {x, y + 1});
        if (cell(x - 1, y) == 0) add({x, y + 1}, {x, y});
    }
    // The lowest cell's lower left corner is on the outline, and no cells meet there.
    const Point lowest = *std::min_element(grown.begin(), grown.end(), [](const auto& a, const auto& b) {
        return a[1] != b[1] ? a[1] < b[1] : a[0] < b[0];
    });
    Lattice outline{lowest};
    Point previous = lowest;
    for (Point p = after[key(lowest)][0]; p != lowest;) {
        outline.push_back(p);
        const std::array<Point, 2>& out = after[key(p)];
        const auto turn = [&](const Point& q) { return (p[0] - previous[0]) * (q[1] - p[1]) - (p[1] - previous[1]) * (q[0] - p[0]); };
        const Point next = out[1] == none || turn(out[0]) < turn(out[1]) ? out[0] : out[1];
        previous = p;
        p = next;
    }
    return outline;
}

// A plane through the origin, as two orthonormal directions; the second is the first turned a
// quarter turn counter-clockwise in it, seen from the front or, mirrored, from the back.
struct Plane {
    Double3 u;
    Double3 v;
};

Plane randomPlane(std::mt19937& random)
{
    std::normal_distribution<double> gauss;
    Double3 n{gauss(random), gauss(random), gauss(random)};
    const double length = std::sqrt(dot(n, n));
    n = {n[0] / length, n[1] / length, n[2] / length};
    const Double3 helper = std::fabs(n[0]) < 0.5 ? Double3{1.0, 0.0, 0.0} : Double3{0.0, 1.0, 0.0};
    Double3 u = cross(helper, n);
    const double uLength = std::sqrt(dot(u, u));
    u = {u[0] / uLength, u[1] / uLength, u[2] / uLength};
    Double3 v = cross(n, u);
    if (std::bernoulli_distribution(0.5)(random)) {
        v = {-v[0], -v[1], -v[2]};
    }
    return {u, v};
}

// The lattice polygon scaled, turned in its plane by the angle and laid on the plane, in double
// precision or rounded to single precision.
std::vector<Double3> placed(const Lattice& outline, double scale, double angle, const Plane& plane, bool single)
{
    std::vector<Double3> out;
    for (const auto& p : outline) {
        const double x = scale * (std::cos(angle) * p[0] - std::sin(angle) * p[1]);
        const double y = scale * (std::sin(angle) * p[0] + std::cos(angle) * p[1]);
        Double3 q{x * plane.u[0] + y * plane.v[0], x * plane.u[1] + y * plane.v[1], x * plane.u[2] + y * plane.v[2]};
        if (single) {
            q = {static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])};
        }
        out.push_back(q);
    }
    return out;
}

// Triangulates every placement, counts those not covered once and names the first (the name
// is made only for it).
class CoverCount {
public:
    template <typename Name>
    void check(PolygonTriangulator& triangulator, const std::vector<Double3>& polygon, const Name& name)
    {
        ++tried_;
        std::vector<int> triangles;
        const Result result = triangulator.triangulate(polygon, triangles);
        const std::string fault = result == Result::Triangulated ? coverFault(polygon, triangles) : "refused";
        if (!fault.empty() && failed_++ == 0) {
            first_ = name() + ": " + fault;
        }
    }

    int failed() const { return failed_; }
    std::string summary() const
    {
        return std::to_string(failed_) + " of " + std::to_string(tried_) + " placements fail; the first, " + first_;
    }

private:
    int tried_ = 0;
    int failed_ = 0;
    std::string first_;
};

struct Case {
    const char* name;
    std::vector<Double3> polygon;
};

std::vector<Case> coveredCases()
{
    const std::vector<Double3> square = flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const std::vector<Double3> ell = flat({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // The cap of a cylinder cut by a notch: eight corners, two of them reflex.
    const std::vector<Double3> notchedCap = flat({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {1.5, 0.5}, {1, 2}, {0.2, 2.2}, {-0.5, 1}});
    std::vector<Double3> midEdge = flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    midEdge.insert(midEdge.begin() + 3, between({1, 1, 0}, {0, 1, 0}, 1.0 / 3.0));
    std::vector<Double3> tiltedMidEdge;
    for (const Double3& p : moved(midEdge, {0.1, 0.2, 0.3})) {
        tiltedMidEdge.push_back({static_cast<float>(0.6 * p[0] + 0.8 * p[2]), static_cast<float>(p[1]),
                                 static_cast<float>(-0.8 * p[0] + 0.6 * p[2])});
    }
    const std::vector<Double3> spike = flat({{0, 0}, {1, 0}, {1, 0.5}, {2, 0.5}, {1, 0.5}, {1, 1}, {0, 1}});
    std::vector<Double3> nearlyInLine = flat({{0, 0}, {1, 1e-12}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
    return {
        {"a concave hexagon", ell},
        {"a concave octagon cap", notchedCap},
        {"a concave octagon cap standing upright",
         [&] {
             std::vector<Double3> up;
             for (const Double3& p : notchedCap) {
                 up.push_back({p[0], 0.0, p[1]});
             }
             return up;
         }()},
        {"a concave polygon wound clockwise", std::vector<Double3>(ell.rbegin(), ell.rend())},
        {"a quad with its corners far from the origin", moved(square, {1e4, -2e4, 3e3})},
        {"a concave hexagon far from the origin", moved(ell, {1e4, -2e4, 3e3})},
        {"a saddle quad", {{0, 0, 0}, {1, 0, 0.5}, {1, 1, 0}, {0, 1, 0.5}}},
        {"a concave hexagon bent along a fold", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0.3}, {1, 1, 0.3}, {1, 2, 0.6}, {0, 2, 0.6}}},
        {"a pentagon with a single-precision mid-edge corner", midEdge},
        {"a tilted pentagon with a single-precision mid-edge corner", tiltedMidEdge},
        {"a sliver quad", flat({{0, 0}, {1, 0}, {1, 1e-6}, {0, 1e-6}})},
        {"a concave polygon with a corner nearly in line", nearlyInLine},
        {"a square with a spike of no width", spike},
        {"a square whose square hole hangs on a bridge",
         flat({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}})},
        {"two squares meeting at a corner", flat({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}})},
        {"a notch whose tip touches the far edge", flat({{0, 0}, {4, 0}, {4, 2}, {3, 2}, {2, 0}, {1, 2}, {0, 2}})},
        {"a gear of 2000 corners", gear(1000)},
    };
}

TEST(PolygonTriangulatorTest, SimplePolygonsAreCoveredOnceInTheirWinding)
{
    PolygonTriangulator triangulator;
    for (const Case& c : coveredCases()) {
        std::vector<int> triangles;
        ASSERT_EQ(triangulator.triangulate(c.polygon, triangles), Result::Triangulated) << c.name;
        EXPECT_EQ(coverFault(c.polygon, triangles), "") << c.name;
    }
}

TEST(PolygonTriangulatorTest, ConvexPolygonsBecomeTheFanFromTheirFirstCorner)
{
    const std::vector<Double3> square = flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const struct {
        const char* name;
        std::vector<Double3> polygon;
        std::vector<int> fan;
    } cases[] = {
        {"a square", square, {0, 1, 2, 0, 2, 3}},
        {"a quad with one corner lifted by 0.1 % of an edge", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.001}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3}},
        {"a quad with a corner in line with its neighbours", flat({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}),
         {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {"a regular octagon", circle(8, 1.5), {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7}},
        {"a quad with a repeated corner", flat({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}), {0, 1, 3, 0, 3, 4}},
        {"a quad whose last corner repeats its first", flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), {0, 1, 2, 0, 2, 3}},
        {"a quad with a corner repeated into a triangle", flat({{0, 0}, {1, 0}, {1, 1}, {1, 1}}), {0, 1, 2}},
    };
    PolygonTriangulator triangulator;
    for (const auto& c : cases) {
        std::vector<int> triangles;
        EXPECT_EQ(triangulator.triangulate(c.polygon, triangles), Result::Triangulated) << c.name;
        EXPECT_EQ(triangles, c.fan) << c.name;
    }
    std::vector<int> triangles;
    const std::vector<Double3> big = circle(4000, 100.0);
    ASSERT_EQ(triangulator.triangulate(big, triangles), Result::Triangulated);
    ASSERT_EQ(triangles.size(), 3u * 3998);
    for (std::size_t t = 0; t < 3998; ++t) {
        EXPECT_EQ(triangles[3 * t], 0);
        EXPECT_EQ(triangles[3 * t + 1], static_cast<int>(t + 1));
        EXPECT_EQ(triangles[3 * t + 2], static_cast<int>(t + 2));
    }
}

TEST(PolygonTriangulatorTest, PolygonsWithoutAreaGiveNothingAndCrossingOnesAreRefused)
{
    const struct {
        const char* name;
        std::vector<Double3> polygon;
        Result result;
    } cases[] = {
        {"corners on one line", flat({{0, 0}, {1, 0}, {3, 0}, {2, 0}}), Result::NoArea},
        {"corners on one slanted line", {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {0.5, 1, 1.5}}, Result::NoArea},
        {"one corner four times", flat({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), Result::NoArea},
        {"two corners, each twice", flat({{0, 0}, {0, 0}, {1, 1}, {1, 1}}), Result::NoArea},
        {"a bow tie", flat({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), Result::CrossesItself},
        {"a lopsided bow tie", flat({{0, 0}, {2, 2}, {2, 0}, {0, 1}}), Result::CrossesItself},
        {"a bow tie out of its plane", {{0, 0, 0}, {1, 1, 0.2}, {1, 0, 0}, {0, 1, 0.2}}, Result::CrossesItself},
        {"a five-pointed star drawn in one stroke", [] {
             std::vector<Double3> star;
             for (int c = 0; c < 5; ++c) {
                 star.push_back(onCircle(2 * c, 5, 1.0));
             }
             return star;
         }(), Result::CrossesItself},
        {"a hexagon whose last edges cross its first", flat({{0, 0}, {2, 0}, {2, 2}, {1, -1}, {0.5, 2}, {0, 2}}),
         Result::CrossesItself},
        {"a lopsided bow tie whose crossing is a corner", flat({{0, 0}, {2, -1}, {2, 1}, {0, 0}, {-1, -0.5}, {-1, 0.5}}),
         Result::CrossesItself},
        {"a square gone round twice", flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}), Result::CrossesItself},
    };
    PolygonTriangulator triangulator;
    for (const auto& c : cases) {
        std::vector<int> triangles;
        EXPECT_EQ(triangulator.triangulate(c.polygon, triangles), c.result) << c.name;
        EXPECT_TRUE(triangles.empty()) << c.name;
    }
}

// Star-shaped polygons of random radii are simple; stored in single precision, tilted and lifted
// off their plane a little, every one is still covered once.
TEST(PolygonTriangulatorTest, RandomSimplePolygonsAreCovered)
{
    std::mt19937 random(20);
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    std::uniform_real_distribution<double> lift(-0.01, 0.01);
    std::uniform_int_distribution<int> corners(4, 40);
    PolygonTriangulator triangulator;
    for (int run = 0; run < 500; ++run) {
        const int count = corners(random);
        const double tilt = 0.01 * run;
        std::vector<Double3> polygon;
        for (int c = 0; c < count; ++c) {
            const double angle = 2.0 * PI * (c + 0.5 * radius(random)) / count;
            const double r = radius(random);
            const double x = r * std::cos(angle);
            const double y = r * std::sin(angle);
            const double z = lift(random);
            polygon.push_back({static_cast<float>(x), static_cast<float>(std::cos(tilt) * y - std::sin(tilt) * z),
                               static_cast<float>(std::sin(tilt) * y + std::cos(tilt) * z)});
        }
        std::vector<int> triangles;
        const std::string name = "random polygon " + std::to_string(run);
        ASSERT_EQ(triangulator.triangulate(polygon, triangles), Result::Triangulated) << name;
        EXPECT_EQ(triangles.size(), 3u * static_cast<std::size_t>(count - 2)) << name;
        EXPECT_EQ(coverFault(polygon, triangles), "") << name;
    }
}

// A rectangle with a corner added on one edge, turned to any direction and stored in single
// precision: the added corner falls a little inside or outside the edge, and every such
// pentagon is covered.
TEST(PolygonTriangulatorTest, PentagonsWithAMidEdgeCornerInSinglePrecisionAreCovered)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    PolygonTriangulator triangulator;
    for (int run = 0; run < 1000; ++run) {
        const double width = 0.1 + 10.0 * unit(random);
        const double height = 0.1 + 10.0 * unit(random);
        const std::vector<Double3> rectangle{{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
        const double yaw = 2.0 * PI * unit(random);
        const double pitch = PI * unit(random);
        const Double3 offset{100.0 * unit(random), -50.0 * unit(random), 20.0 * unit(random)};
        const auto place = [&](const Double3& p) {
            const double x = std::cos(yaw) * p[0] - std::sin(yaw) * p[1];
            const double y = std::sin(yaw) * p[0] + std::cos(yaw) * p[1];
            return Double3{static_cast<float>(x + offset[0]),
                           static_cast<float>(std::cos(pitch) * y + offset[1]),
                           static_cast<float>(std::sin(pitch) * y + offset[2])};
        };
        std::vector<Double3> polygon;
        for (const Double3& p : rectangle) {
            polygon.push_back(place(p));
        }
        const std::size_t edge = static_cast<std::size_t>(run % 4);
        const Double3& a = rectangle[edge];
        const Double3& b = rectangle[(edge + 1) % 4];
        const double t = 0.05 + 0.9 * unit(random);
        polygon.insert(polygon.begin() + static_cast<std::ptrdiff_t>(edge + 1),
                       place({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), 0.0}));
        std::vector<int> triangles;
        const std::string name = "pentagon " + std::to_string(run);
        ASSERT_EQ(triangulator.triangulate(polygon, triangles), Result::Triangulated) << name;
        EXPECT_EQ(coverFault(polygon, triangles), "") << name;
    }
}

// The outline started at its corner `first`, in its own order or reversed.
Lattice restarted(const Lattice& outline, std::size_t first, bool reversed)
{
    Lattice out;
    for (std::size_t c = 0; c < outline.size(); ++c) {
        const std::size_t at = reversed ? first + outline.size() - c : first + c;
        out.push_back(outline[at % outline.size()]);
    }
    return out;
}

// A row of four cells with one hung below the second, every lattice point of its outline a
// corner: reflex corners lie on the edges of ears that are nearly in line. Started at each
// corner, both ways round, turned through 3,600 angles at a scale of 0.37 in the xy plane, and
// through every ninth of them at another scale and on a slanted plane.
TEST(PolygonTriangulatorTest, TheTwelveCornerLatticePolygonIsCoveredOnceTurnedEveryWay)
{
    const Lattice twelve{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-2, 1}, {-3, 1}, {-3, 0}, {-2, 0}, {-2, -1}, {-1, -1}, {-1, 0}};
    const Plane flat{{1, 0, 0}, {0, 1, 0}};
    const Plane slanted{{2 / 3.0, 2 / 3.0, 1 / 3.0}, {-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0}};
    const struct {
        const char* name;
        Plane plane;
        double scale;
        int step;
    } settings[] = {
        {"in the xy plane at scale 0.37", flat, 0.37, 1},
        {"in the xy plane at scale 250", flat, 250.0, 9},
        {"on a slanted plane at scale 0.37", slanted, 0.37, 9},
        {"on a slanted plane at scale 250", slanted, 250.0, 9},
    };
    PolygonTriangulator triangulator;
    for (const bool single : {false, true}) {
        for (const auto& setting : settings) {
            CoverCount count;
            for (std::size_t first = 0; first < twelve.size(); ++first) {
                for (const bool reversed : {false, true}) {
                    const Lattice outline = restarted(twelve, first, reversed);
                    for (int k = 0; k < 3600; k += setting.step) {
                        const double angle = 2.0 * PI * k / 3600;
                        count.check(triangulator, placed(outline, setting.scale, angle, setting.plane, single), [&] {
                            return "from corner " + std::to_string(first) + (reversed ? " reversed" : "") + ", turned "
                                + std::to_string(k) + "/3600";
                        });
                    }
                }
            }
            EXPECT_EQ(count.failed(), 0) << (single ? "single" : "double") << " precision, " << setting.name << ": "
                                         << count.summary();
        }
    }
}

// Random simple orthogonal polygons of up to 30 cells, each scaled, turned and laid on a plane
// many ways; and such polygons whose outline touches itself at corners where two cells meet
// at a corner alone.
TEST(PolygonTriangulatorTest, RandomLatticePolygonsAreCoveredOnceTurnedEveryWay)
{
    std::mt19937 random(27);
    std::uniform_int_distribution<int> cells(2, 30);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    PolygonTriangulator triangulator;
    for (const bool touching : {false, true}) {
        CoverCount doubles;
        CoverCount singles;
        for (int shape = 0; shape < 500; ++shape) {
            const Lattice grown = randomOrthogonalOutline(random, cells(random), touching);
            for (int placement = 0; placement < 20; ++placement) {
                const Lattice outline =
                    restarted(grown, std::uniform_int_distribution<std::size_t>(0, grown.size() - 1)(random), placement % 2 == 1);
                const double scale = std::pow(10.0, -3.0 + 6.0 * unit(random));
                const double angle = 2.0 * PI * unit(random);
                const Plane plane = placement < 4 ? Plane{{1, 0, 0}, {0, 1, 0}} : randomPlane(random);
                const auto name = [&] { return "shape " + std::to_string(shape) + " placement " + std::to_string(placement); };
                doubles.check(triangulator, placed(outline, scale, angle, plane, false), name);
                singles.check(triangulator, placed(outline, scale, angle, plane, true), name);
            }
        }
        const char* kind = touching ? "touching themselves" : "simple";
        EXPECT_EQ(doubles.failed(), 0) << kind << ", double precision: " << doubles.summary();
        EXPECT_EQ(singles.failed(), 0) << kind << ", single precision: " << singles.summary();
    }
}

// Teeth on a base, about `count` corners, half of them reflex.
std::vector<Double3> comb(int count)
{
    const int teeth = (count - 2) / 4;
    std::vector<Double3> out{{0, 0, 0}, {2.0 * teeth, 0, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        for (const auto& p : {std::array<double, 2>{1.5, 1}, {1.5, 11}, {0.5, 11}, {0.5, 1}}) {
            out.push_back({2.0 * t + p[0], p[1], 0});
        }
    }
    return out;
}

// A strip of width 0.3 wound 20 times: ears are found only where the clipping has reached.
std::vector<Double3> spiral(int count)
{
    std::vector<Double3> out;
    const int wall = count / 2;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < wall; ++k) {
            const double t = static_cast<double>(side == 0 ? k : wall - 1 - k) / wall;
            const double radius = 1.0 + 10.0 * t - 0.3 * side;
            out.push_back({radius * std::cos(40.0 * PI * t), radius * std::sin(40.0 * PI * t), 0});
        }
    }
    return out;
}

// Unit steps under a diagonal, every lattice point on the outline a corner: most corners lie
// in line.
std::vector<Double3> staircase(int count)
{
    std::vector<Double3> out;
    const int steps = count / 3;
    for (int s = 0; s < steps; ++s) {
        out.push_back({static_cast<double>(s), static_cast<double>(s), 0});
        out.push_back({s + 1.0, static_cast<double>(s), 0});
    }
    out.push_back({static_cast<double>(steps), static_cast<double>(steps), 0});
    for (int s = steps; s >= 1; --s) {
        out.push_back({s - 1.0, static_cast<double>(s), 0});
    }
    return out;
}

// Corners at even angles and random radii: a thin spike at every other corner, whose ears are
// slivers across the whole crowd of corners.
std::vector<Double3> spikes(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(0.5, 1.0);
    std::vector<Double3> out;
    for (int c = 0; c < count; ++c) {
        const double r = radius(random);
        out.push_back({r * std::cos(2.0 * PI * c / count), r * std::sin(2.0 * PI * c / count), 0});
    }
    return out;
}

// The work for 16,000 corners against 2,000: 8 times the corners cost about 10 times the work
// (n log n), not 64 times (n squared); spikes cost more (about n^1.5) but not n squared.
TEST(PolygonTriangulatorTest, WorkGrowsAboutAsNLogN)
{
    const struct {
        const char* name;
        std::vector<Double3> (*make)(int);
        double ratio;
    } shapes[] = {
        {"a comb", comb, 12.0},
        {"a gear", gear, 12.0},
        {"a spiral strip", spiral, 12.0},
        {"a staircase", staircase, 12.0},
        {"random spikes", spikes, 32.0},
    };
    PolygonTriangulator triangulator;
    for (const auto& shape : shapes) {
        std::size_t work[2] = {};
        for (const int k : {0, 1}) {
            const std::vector<Double3> polygon = shape.make(k == 0 ? 2000 : 16000);
            std::vector<int> triangles;
            ASSERT_EQ(triangulator.triangulate(polygon, triangles), Result::Triangulated) << shape.name;
            work[k] = triangulator.work();
            if (k == 0) {
                EXPECT_EQ(coverFault(polygon, triangles), "") << shape.name;
            }
        }
        EXPECT_LT(static_cast<double>(work[1]), shape.ratio * static_cast<double>(work[0])) << shape.name << ": " << work[0]
                                                                                              << " and " << work[1];
    }
}

// Past the work limit a polygon is refused and gives no triangle; a convex one never is.
TEST(PolygonTriangulatorTest, APolygonPastTheWorkLimitIsRefused)
{
    PolygonTriangulator thrifty(0, 8);
    std::vector<int> triangles{7, 8, 9};
    EXPECT_EQ(thrifty.triangulate(comb(2000), triangles), Result::TooIntricate);
    EXPECT_EQ(triangles, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(thrifty.triangulate(circle(2000, 1.0), triangles), Result::Triangulated);
    EXPECT_EQ(triangles.size(), 3u + 3u * 1998);
    EXPECT_STREQ(PolygonTriangulator::refusal(Result::TooIntricate), "it is too intricate to triangulate");
    EXPECT_STREQ(PolygonTriangulator::refusal(Result::CrossesItself), "it crosses itself");
    EXPECT_EQ(PolygonTriangulator::refusal(Result::NoArea), nullptr);
    EXPECT_EQ(PolygonTriangulator::refusal(Result::Triangulated), nullptr);
    PolygonTriangulator usual;
    EXPECT_EQ(usual.triangulate(comb(2000), triangles), Result::Triangulated);
}

// Once a triangulator has met a polygon of n corners, polygons of up to n corners, of every
// kind and result, take no heap memory: its scratch lists are kept.
TEST(PolygonTriangulatorTest, ScratchListsAreKeptBetweenPolygons)
{
    PolygonTriangulator triangulator;
    std::vector<int> triangles;
    triangles.reserve(3 * 4000);
    ASSERT_EQ(triangulator.triangulate(spiral(4000), triangles), Result::Triangulated);
    std::mt19937 random(8);
    const std::vector<std::vector<Double3>> polygons = {
        comb(2000),
        gear(1000),
        spikes(3000),
        staircase(3000),
        circle(4000, 1.0),
        placed(randomOrthogonalOutline(random, 30, true), 0.37, 0.1, randomPlane(random), true),
        flat({{0, 0}, {1, 1}, {1, 0}, {0, 1}}),
        flat({{0, 0}, {1, 0}, {3, 0}, {2, 0}}),
    };
    AllocationMeter meter;
    for (const std::vector<Double3>& polygon : polygons) {
        triangles.clear();
        triangulator.triangulate(polygon, triangles);
    }
    EXPECT_EQ(meter.allocatedBytes(), 0u);
}

} // namespace
