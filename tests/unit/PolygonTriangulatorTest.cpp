// Polygons into triangles on their own plane: the triangles cover the polygon once, in its
// winding, for convex and concave, planar and non-planar polygons; those without area give none
// and those that cross themselves are refused.
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/src/fbxloader/PolygonTriangulator.h"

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

// The triangles cover the polygon once seen along its normal: each turns the polygon's way (but
// for slivers at the rounding of single precision), lies inside it, and their areas add up to
// the polygon's.
void expectCover(const std::vector<Double3>& polygon, const std::vector<int>& triangles, const std::string& name)
{
    ASSERT_EQ(triangles.size() % 3, 0u) << name;
    const Double3 area = areaVector(polygon);
    const double twiceArea = std::sqrt(dot(area, area));
    const Double3 normal{area[0] / twiceArea, area[1] / twiceArea, area[2] / twiceArea};
    double covered = 0.0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            ASSERT_GE(triangles[t + c], 0) << name;
            ASSERT_LT(triangles[t + c], static_cast<int>(polygon.size())) << name;
        }
        const Double3& a = polygon[static_cast<std::size_t>(triangles[t])];
        const Double3& b = polygon[static_cast<std::size_t>(triangles[t + 1])];
        const Double3& c = polygon[static_cast<std::size_t>(triangles[t + 2])];
        const double turned = dot(cross(minus(b, a), minus(c, a)), normal);
        EXPECT_GE(turned, -1e-7 * twiceArea) << name << ": triangle " << t / 3 << " turns the other way";
        covered += turned;
        const Double3 centre{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        if (turned > 1e-6 * twiceArea) {
            EXPECT_TRUE(inside(polygon, centre, normal)) << name << ": triangle " << t / 3 << " lies outside";
        }
    }
    EXPECT_NEAR(covered, twiceArea, 1e-7 * twiceArea) << name;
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
        {"a gear of 2000 corners", gear(1000)},
    };
}

TEST(PolygonTriangulatorTest, SimplePolygonsAreCoveredOnceInTheirWinding)
{
    PolygonTriangulator triangulator;
    for (const Case& c : coveredCases()) {
        std::vector<int> triangles;
        ASSERT_EQ(triangulator.triangulate(c.polygon, triangles), Result::Triangulated) << c.name;
        expectCover(c.polygon, triangles, c.name);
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
        expectCover(polygon, triangles, name);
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
        expectCover(polygon, triangles, name);
    }
}

} // namespace
