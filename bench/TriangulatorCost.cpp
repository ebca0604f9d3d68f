// `triangulator_cost [largest corner count]` times the polygon triangulator on single polygons
// of 1,000 corners up to the given count (default 1,000,000), six shapes, and prints a table:
// a size is skipped once the size below it took more than half a minute.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/src/fbxloader/PolygonTriangulator.h"

namespace {

using fbx::Double3;

constexpr double PI = 3.141592653589793;
constexpr double SKIP_AFTER_SECONDS = 30.0;
constexpr int SIZES[] = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 125000, 250000, 500000, 1000000};

// A regular polygon in double precision: convex, the fan.
std::vector<Double3> convex(int count)
{
    std::vector<Double3> out;
    for (int c = 0; c < count; ++c) {
        const double angle = 2.0 * PI * c / count;
        out.push_back({std::cos(angle), std::sin(angle), 0.0});
    }
    return out;
}

// The same circle stored in single precision, as files often hold it: its rounding leaves
// corners a little reflex here and there.
std::vector<Double3> roundedCircle(int count)
{
    std::vector<Double3> out;
    for (const Double3& p : convex(count)) {
        out.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), 0.0});
    }
    return out;
}

// Corners at even angles and random radii: a thin spike at about every other corner.
std::vector<Double3> star(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(0.5, 1.0);
    std::vector<Double3> out;
    for (int c = 0; c < count; ++c) {
        const double angle = 2.0 * PI * c / count;
        const double r = radius(random);
        out.push_back({r * std::cos(angle), r * std::sin(angle), 0.0});
    }
    return out;
}

// Corners alternately on two radii: a regular star, reflex at every other corner.
std::vector<Double3> gear(int count)
{
    std::vector<Double3> out;
    for (int c = 0; c < count; ++c) {
        const double angle = 2.0 * PI * c / count;
        const double r = c % 2 == 0 ? 1.0 : 0.8;
        out.push_back({r * std::cos(angle), r * std::sin(angle), 0.0});
    }
    return out;
}

// A strip 0.3 wide wound 20 times, its two walls of count / 2 corners each.
std::vector<Double3> spiral(int count)
{
    std::vector<Double3> out;
    const int wall = count / 2;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < wall; ++k) {
            const double t = static_cast<double>(side == 0 ? k : wall - 1 - k) / wall;
            const double r = 1.0 + 10.0 * t - 0.3 * side;
            out.push_back({r * std::cos(40.0 * PI * t), r * std::sin(40.0 * PI * t), 0.0});
        }
    }
    return out;
}

// Teeth of height 10 and width 1 on a base: four corners a tooth, half of them reflex.
std::vector<Double3> comb(int count)
{
    const int teeth = (count - 2) / 4;
    std::vector<Double3> out{{0.0, 0.0, 0.0}, {2.0 * teeth, 0.0, 0.0}};
    for (int t = teeth - 1; t >= 0; --t) {
        out.push_back({2.0 * t + 1.5, 1.0, 0.0});
        out.push_back({2.0 * t + 1.5, 11.0, 0.0});
        out.push_back({2.0 * t + 0.5, 11.0, 0.0});
        out.push_back({2.0 * t + 0.5, 1.0, 0.0});
    }
    return out;
}

double secondsFor(PolygonTriangulator& triangulator, const std::vector<Double3>& polygon, std::vector<int>& triangles,
                  PolygonTriangulator::Result& result)
{
    triangles.clear();
    const auto start = std::chrono::steady_clock::now();
    result = triangulator.triangulate(polygon, triangles);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int largest = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const struct {
        const char* name;
        std::function<std::vector<Double3>(int)> make;
    } shapes[] = {
        {"convex", convex},
        {"rounded circle", roundedCircle},
        {"gear", gear},
        {"random star", star},
        {"comb", comb},
        {"spiral", spiral},
    };
    std::printf("%-16s %10s %12s %12s %10s\n", "shape", "corners", "seconds", "ns/corner", "triangles");
    PolygonTriangulator triangulator;
    std::vector<int> triangles;
    for (const auto& shape : shapes) {
        double previous = 0.0;
        for (const int count : SIZES) {
            if (count > largest || previous > SKIP_AFTER_SECONDS) {
                break;
            }
            const std::vector<Double3> polygon = shape.make(count);
            PolygonTriangulator::Result result{};
            // The best of a few runs for the small sizes, one for the large.
            double best = secondsFor(triangulator, polygon, triangles, result);
            for (int run = 1; run < 5 && best < 0.2; ++run) {
                best = std::min(best, secondsFor(triangulator, polygon, triangles, result));
            }
            const std::string triangleCount =
                result == PolygonTriangulator::Result::Triangulated ? std::to_string(triangles.size() / 3) : "refused";
            std::printf("%-16s %10zu %12.4f %12.1f %10s\n", shape.name, polygon.size(), best, 1e9 * best / polygon.size(),
                        triangleCount.c_str());
            std::fflush(stdout);
            previous = best;
        }
    }
    return 0;
}
