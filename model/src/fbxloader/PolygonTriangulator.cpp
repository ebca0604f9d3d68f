// The polygon is projected onto the plane of its Newell normal (the plane that fits a non-planar
// polygon best, oriented by its winding), so that it runs counter-clockwise in the projection.
#include "model/src/fbxloader/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.141592653589793;
// A polygon whose corners all lie this close to one line, relative to its size, has no area.
constexpr double LINE_TOLERANCE = 1e-9;
// Cross products below this fraction of the squared size count as zero.
constexpr double AREA_TOLERANCE = 1e-13;
// A corner counts as convex while it turns right by less than this fraction of its edges' product.
constexpr double CONVEX_TOLERANCE = 1e-9;

struct Vec {
    double x;
    double y;
    double z;
};

Vec minus(const fbx::Double3& a, const fbx::Double3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec scaled(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

} // namespace

PolygonTriangulator::Result PolygonTriangulator::triangulate(const std::vector<fbx::Double3>& corners,
                                                             std::vector<int>& triangles)
{
    const auto corner = [&corners](int c) { return corners[static_cast<std::size_t>(c)]; };
    ring_.clear();
    for (int c = 0; c < static_cast<int>(corners.size()); ++c) {
        if (ring_.empty() || corner(c) != corner(ring_.back())) {
            ring_.push_back(c);
        }
    }
    while (ring_.size() > 1 && corner(ring_.back()) == corner(ring_.front())) {
        ring_.pop_back();
    }
    if (ring_.size() < 3) {
        return Result::NoArea;
    }
    const Result projected = project(corners);
    if (projected != Result::Triangulated) {
        return projected;
    }
    if (convex()) {
        for (std::size_t c = 1; c + 1 < ring_.size(); ++c) {
            triangles.insert(triangles.end(), {ring_[0], ring_[c], ring_[c + 1]});
        }
        return Result::Triangulated;
    }
    if (crossesItself()) {
        return Result::CrossesItself;
    }
    clipEars(triangles);
    return Result::Triangulated;
}

// Fills the projected points and the tolerance, giving Triangulated, unless the corners lie on
// one line (no area) or lie off it without a Newell normal (a symmetric bow tie, whose halves
// wind opposite ways: it crosses itself).
PolygonTriangulator::Result PolygonTriangulator::project(const std::vector<fbx::Double3>& corners)
{
    const auto at = [&](std::size_t r) { return corners[static_cast<std::size_t>(ring_[r])]; };
    const fbx::Double3 origin = at(0);
    fbx::Double3 low = origin;
    fbx::Double3 high = origin;
    std::size_t farthest = 0;
    double farthestDistance = 0.0;
    for (std::size_t r = 0; r < ring_.size(); ++r) {
        const fbx::Double3 p = at(r);
        for (std::size_t a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
        const Vec d = minus(p, origin);
        if (dot(d, d) > farthestDistance) {
            farthestDistance = dot(d, d);
            farthest = r;
        }
    }
    const Vec extent = minus(high, low);
    const double size2 = dot(extent, extent);
    const Vec axis = minus(at(farthest), origin);
    double offLine2 = 0.0;
    Vec normal{0.0, 0.0, 0.0};
    for (std::size_t r = 0; r < ring_.size(); ++r) {
        const Vec p = minus(at(r), origin);
        const Vec off = cross(p, axis);
        offLine2 = std::max(offLine2, dot(off, off) / farthestDistance);
        const Vec q = minus(at((r + 1) % ring_.size()), origin);
        const Vec turn = cross(p, q);
        normal = {normal.x + turn.x, normal.y + turn.y, normal.z + turn.z};
    }
    if (offLine2 <= LINE_TOLERANCE * LINE_TOLERANCE * size2) {
        return Result::NoArea;
    }
    const double normalLength = std::sqrt(dot(normal, normal));
    if (normalLength <= AREA_TOLERANCE * size2) {
        return Result::CrossesItself;
    }
    const Vec n = scaled(normal, 1.0 / normalLength);
    // u, v and n are right-handed, so the polygon winds counter-clockwise in (u, v).
    const Vec helper = std::fabs(n.x) < 0.5 ? Vec{1.0, 0.0, 0.0} : Vec{0.0, 1.0, 0.0};
    Vec u = cross(helper, n);
    u = scaled(u, 1.0 / std::sqrt(dot(u, u)));
    const Vec v = cross(n, u);
    points_.clear();
    for (std::size_t r = 0; r < ring_.size(); ++r) {
        const Vec p = minus(at(r), origin);
        points_.push_back({dot(p, u), dot(p, v)});
    }
    tolerance_ = AREA_TOLERANCE * size2;
    return Result::Triangulated;
}

// Every corner turns left (or goes straight on), and the turns add up to one full turn, which
// a star's do not; a corner that turns back on its edge is not convex.
bool PolygonTriangulator::convex() const
{
    const std::size_t count = points_.size();
    double turned = 0.0;
    for (std::size_t c = 0; c < count; ++c) {
        const Point& a = points_[(c + count - 1) % count];
        const Point& b = points_[c];
        const Point& d = points_[(c + 1) % count];
        const double inX = b.x - a.x;
        const double inY = b.y - a.y;
        const double outX = d.x - b.x;
        const double outY = d.y - b.y;
        const double turn = inX * outY - inY * outX;
        const double along = inX * outX + inY * outY;
        const double edges = std::sqrt((inX * inX + inY * inY) * (outX * outX + outY * outY));
        if (turn < -CONVEX_TOLERANCE * edges || (along < 0.0 && turn <= CONVEX_TOLERANCE * edges)) {
            return false;
        }
        turned += std::atan2(turn, along);
    }
    return std::fabs(turned - 2.0 * PI) < PI;
}

bool PolygonTriangulator::crossesItself() const
{
    const std::size_t count = points_.size();
    const auto side = [](const Point& a, const Point& b, const Point& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const auto opposite = [this](double s, double t) {
        return (s > tolerance_ && t < -tolerance_) || (s < -tolerance_ && t > tolerance_);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Point& a = points_[i];
        const Point& b = points_[(i + 1) % count];
        for (std::size_t j = i + 2; j < count; ++j) {
            if (i == 0 && j + 1 == count) {
                continue;
            }
            const Point& c = points_[j];
            const Point& d = points_[(j + 1) % count];
            if (opposite(side(a, b, c), side(a, b, d)) && opposite(side(c, d, a), side(c, d, b))) {
                return true;
            }
        }
    }
    return false;
}

// Twice the signed area of the corner v and its two neighbours in the ring still to clip.
double PolygonTriangulator::turn(std::size_t v) const
{
    const Point& a = points_[previous_[v]];
    const Point& b = points_[v];
    const Point& c = points_[next_[v]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// A convex corner whose triangle holds no other corner that is not convex (only those can block
// it), other than copies of its own three.
bool PolygonTriangulator::isEar(std::size_t v) const
{
    if (turn(v) <= tolerance_) {
        return false;
    }
    const std::size_t p = previous_[v];
    const std::size_t n = next_[v];
    const Point& a = points_[p];
    const Point& b = points_[v];
    const Point& c = points_[n];
    const auto same = [](const Point& s, const Point& t) { return s.x == t.x && s.y == t.y; };
    const auto side = [](const Point& s, const Point& t, const Point& q) {
        return (t.x - s.x) * (q.y - s.y) - (t.y - s.y) * (q.x - s.x);
    };
    for (std::size_t r = next_[n]; r != p; r = next_[r]) {
        const Point& q = points_[r];
        if (turn(r) > tolerance_ || same(q, a) || same(q, b) || same(q, c)) {
            continue;
        }
        if (side(a, b, q) >= 0.0 && side(b, c, q) >= 0.0 && side(c, a, q) >= 0.0) {
            return false;
        }
    }
    return true;
}

void PolygonTriangulator::unlink(std::size_t v)
{
    const std::size_t p = previous_[v];
    const std::size_t n = next_[v];
    next_[p] = n;
    previous_[n] = p;
    ear_[p] = isEar(p);
    ear_[n] = isEar(n);
}

// Ears are clipped walking forward from the second corner. A corner in line with its neighbours
// goes without a triangle (it covers nothing). When rounding leaves no ear in a whole turn, the
// ear marks are computed again once; after that the most convex corner is clipped.
void PolygonTriangulator::clipEars(std::vector<int>& triangles)
{
    const std::size_t count = points_.size();
    previous_.resize(count);
    next_.resize(count);
    ear_.resize(count);
    for (std::size_t v = 0; v < count; ++v) {
        previous_[v] = (v + count - 1) % count;
        next_[v] = (v + 1) % count;
    }
    for (std::size_t v = 0; v < count; ++v) {
        ear_[v] = isEar(v);
    }
    const auto clip = [&](std::size_t v) {
        triangles.insert(triangles.end(), {ring_[previous_[v]], ring_[v], ring_[next_[v]]});
    };
    std::size_t left = count;
    std::size_t v = 1;
    std::size_t visited = 0;
    bool marksRenewed = false;
    while (left > 3) {
        std::size_t removed = count;
        if (std::fabs(turn(v)) <= tolerance_) {
            removed = v;
        } else if (ear_[v] != 0) {
            clip(v);
            removed = v;
        } else if (++visited <= left) {
            v = next_[v];
        } else if (!marksRenewed) {
            marksRenewed = true;
            visited = 0;
            for (std::size_t r = v, k = 0; k < left; r = next_[r], ++k) {
                ear_[r] = isEar(r);
            }
        } else {
            std::size_t best = v;
            for (std::size_t r = next_[v]; r != v; r = next_[r]) {
                best = turn(r) > turn(best) ? r : best;
            }
            if (turn(best) <= tolerance_) {
                return;
            }
            clip(best);
            removed = best;
        }
        if (removed != count) {
            v = next_[removed];
            unlink(removed);
            --left;
            visited = 0;
        }
    }
    if (turn(v) > tolerance_) {
        clip(v);
    }
}
