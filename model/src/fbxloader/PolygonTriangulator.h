// Triangles over one polygon's corners, laid out on the polygon's own plane: a fan for a convex
// polygon, ear clipping for any other simple one, planar or not.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/fbx/Types.h"

class PolygonTriangulator {
public:
    enum class Result {
        Triangulated,
        // Fewer than three distinct corners, or all of them on one line: nothing to cover.
        NoArea,
        // Two edges cross (a bow tie, a star): no set of triangles covers it once.
        CrossesItself,
    };

    // Appends three corner numbers (positions in `corners`) per triangle, each triangle in the
    // polygon's winding; appends nothing unless the result is Triangulated. A corner equal to
    // the one before it is skipped; a convex polygon gives the fan from its first corner.
    Result triangulate(const std::vector<fbx::Double3>& corners, std::vector<int>& triangles);

private:
    struct Point {
        double x;
        double y;
    };

    Result project(const std::vector<fbx::Double3>& corners);
    bool convex() const;
    bool crossesItself() const;
    void clipEars(std::vector<int>& triangles);
    bool isEar(std::size_t v) const;
    double turn(std::size_t v) const;
    void unlink(std::size_t v);

    // Scratch lists kept between polygons so that a mesh of small polygons allocates once.
    // The distinct corners in order (positions in the caller's list) and their projections.
    std::vector<int> ring_;
    std::vector<Point> points_;
    // The ring still to be clipped, as links between positions in ring_.
    std::vector<std::size_t> previous_;
    std::vector<std::size_t> next_;
    std::vector<char> ear_;
    // Cross products below this are taken as zero: a fixed fraction of the polygon's squared size.
    double tolerance_ = 0.0;
};
