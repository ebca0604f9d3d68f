// Assimp's reading of an FBX file as world-space corners, on a grid that two readers' rounding
// agrees on, for comparing the loader's lists with an independent reader.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "app/Vector4.h"

using Point = std::array<long long, 3>;

// Corners on a grid of 1e-3 units.
Point gridPoint(double x, double y, double z);
// Positions [from, from + count) on the grid.
std::vector<Point> gridPoints(const std::vector<Vector4>& positions, std::size_t from, std::size_t count);
std::vector<Point> sorted(std::vector<Point> points);

// Assimp's world-space corners by material name, and the summed area of its triangles.
struct AssimpCorners {
    std::map<std::string, std::vector<Point>> byMaterial;
    double area = 0.0;
};

AssimpCorners assimpCorners(const std::string& path);
