// The polygon is projected onto the plane of its Newell normal (the plane that fits a non-planar
// polygon best, oriented by its winding), so that it runs counter-clockwise in the projection.
// Only there are tolerances used, to tell a polygon without area; the triangles follow from
// exact orientation tests on the projected points.
#include "model/src/fbxloader/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>

namespace {

// A polygon whose corners all lie this close to one line, relative to its size, has no area.
constexpr double LINE_TOLERANCE = 1e-9;
// A Newell normal shorter than this fraction of the squared size: the polygon's halves cancel.
constexpr double AREA_TOLERANCE = 1e-13;

struct Vec {
    double x;
    double y;
    double z;
};

Vec minus(const fbx::Double3& a, const fbx::Double3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec scaled(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// Whether b lies strictly between a and c, all three on one line.
bool between(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c)
{
    return (sweepsBefore(a, b) && sweepsBefore(b, c)) || (sweepsBefore(c, b) && sweepsBefore(b, a));
}

// Whether q lies on the ray from `from` through `through`, other than at its start.
bool onRay(const PlanePoint& from, const PlanePoint& through, const PlanePoint& q)
{
    return q != from && orientation(from, through, q) == 0 && sweepsBefore(from, through) == sweepsBefore(from, q);
}

} // namespace

PolygonTriangulator::Result PolygonTriangulator::triangulate(const std::vector<fbx::Double3>& corners,
                                                             std::vector<int>& triangles)
{
    work_ = corners.size();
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
    const bool crossing = crossings_.crosses(points_);
    work_ += crossings_.work();
    if (crossing) {
        return Result::CrossesItself;
    }
    const std::size_t before = triangles.size();
    const Result clipped = clipEars(triangles);
    work_ += blocking_.work();
    if (clipped != Result::Triangulated) {
        triangles.resize(before);
    }
    return clipped;
}

const char* PolygonTriangulator::refusal(Result result)
{
    switch (result) {
    case Result::CrossesItself:
        return "it crosses itself";
    case Result::TooIntricate:
        return "it is too intricate to triangulate";
    case Result::Triangulated:
    case Result::NoArea:
        break;
    }
    return nullptr;
}

// Fills the projected points, giving Triangulated, unless the corners lie on one line (no
// area) or lie off it without a Newell normal (a symmetric bow tie, whose halves wind opposite
// ways: it crosses itself).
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
    work_ += 2 * ring_.size();
    return Result::Triangulated;
}

// Fills in how the ring turns at each corner; true when it is convex: every corner turns left
// or goes straight on, and the edges' directions go round once, which a star's do not. A corner
// that turns back on its edge is not convex.
bool PolygonTriangulator::convex()
{
    const std::size_t count = points_.size();
    turn_.resize(count);
    bool convex = true;
    // Turning left by less than half a turn at each corner, the direction passes the +x axis
    // exactly where it goes from the lower half of directions to the upper one; both halves
    // follow from signs of differences, which rounding keeps.
    const auto upper = [](const PlanePoint& from, const PlanePoint& to) {
        return to.y > from.y || (to.y == from.y && to.x > from.x);
    };
    std::size_t rounds = 0;
    for (std::size_t c = 0; c < count; ++c) {
        ++work_;
        const PlanePoint& a = points_[c == 0 ? count - 1 : c - 1];
        const PlanePoint& b = points_[c];
        const PlanePoint& d = points_[c + 1 == count ? 0 : c + 1];
        const int side = orientation(a, b, d);
        turn_[c] = static_cast<signed char>(side);
        convex = convex && side >= 0 && (side > 0 || between(a, b, d));
        if (convex && !upper(a, b) && upper(b, d)) {
            ++rounds;
        }
    }
    return convex && rounds == 1;
}

void PolygonTriangulator::turnAt(std::size_t v)
{
    turn_[v] = static_cast<signed char>(orientation(points_[previous_[v]], points_[v], points_[next_[v]]));
    setBlocking(v, turn_[v] <= 0);
}

void PolygonTriangulator::setBlocking(std::size_t v, bool blocking)
{
    blocking_.set(v, blocking);
    if (!blocking) {
        release(v);
    }
}

// Sends the corners that waited for v back to the queue: v has stopped blocking, or has new
// neighbours.
void PolygonTriangulator::release(std::size_t v)
{
    while (firstWait_[v] != NONE) {
        const std::size_t corner = firstWait_[v] / 2;
        unwait(2 * corner);
        unwait(2 * corner + 1);
        queue(corner);
    }
}

void PolygonTriangulator::waitFor(std::size_t v, const Blockers& blockers)
{
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t slot = 2 * v + k;
        unwait(slot);
        const std::size_t blocker = blockers[k];
        if (blocker != NONE) {
            waits_[slot] = {blocker, NONE, firstWait_[blocker]};
            if (firstWait_[blocker] != NONE) {
                waits_[firstWait_[blocker]].previous = slot;
            }
            firstWait_[blocker] = slot;
        }
    }
}

void PolygonTriangulator::unwait(std::size_t slot)
{
    Wait& wait = waits_[slot];
    if (wait.blocker == NONE) {
        return;
    }
    (wait.previous == NONE ? firstWait_[wait.blocker] : waits_[wait.previous].next) = wait.next;
    if (wait.next != NONE) {
        waits_[wait.next].previous = wait.previous;
    }
    wait.blocker = NONE;
}

// Queues a corner for the next round (once).
void PolygonTriangulator::queue(std::size_t v)
{
    if (clipped_[v] == 0 && round_[v] != currentRound_ + 1) {
        round_[v] = currentRound_ + 1;
        nextQueue_.push_back(v);
    }
}

// The corners that keep v from being an ear, NONE when it is one. A neighbour in line with its
// own neighbours (a spike, a repeated corner) goes first, and leaves v new neighbours. The
// diagonal between the neighbours must start inside the polygon at each: beyond a neighbour
// that turns left, the ring goes on on the far side of the diagonal or along it (else the
// diagonal leaves by that neighbour's edge). Where the outline touches itself at one of the
// three corners (copies of a corner elsewhere in the ring), the copy blocks when an edge of it
// starts into the triangle, when it runs along the diagonal the triangle's way, or when copies
// of v run back along both of v's edges: whether the triangle is inside then depends on what
// lies beyond, which a local test cannot see. Last, no other corner that does not turn left
// (only those can block) lies in the triangle, on its edges included: a chain that enters the
// triangle but at its corners has one.
PolygonTriangulator::Blockers PolygonTriangulator::blockers(std::size_t v)
{
    const std::size_t p = previous_[v];
    const std::size_t n = next_[v];
    const PlanePoint& a = points_[p];
    const PlanePoint& b = points_[v];
    const PlanePoint& c = points_[n];
    if (turn_[p] == 0 || (turn_[p] > 0 && orientation(a, c, points_[previous_[p]]) < 0)) {
        return {p, NONE};
    }
    if (turn_[n] == 0 || (turn_[n] > 0 && orientation(a, c, points_[next_[n]]) < 0)) {
        return {n, NONE};
    }
    // The corners of the triangle, each with the one after and the one before it.
    const std::size_t corners[3][3] = {{p, v, n}, {v, n, p}, {n, p, v}};
    std::size_t backAlongA = NONE;
    std::size_t backAlongC = NONE;
    for (const auto& corner : corners) {
        const PlanePoint& at = points_[corner[0]];
        const PlanePoint& after = points_[corner[1]];
        const PlanePoint& before = points_[corner[2]];
        const auto into = [&](std::size_t q) { return orientation(at, after, points_[q]) > 0 && orientation(at, before, points_[q]) < 0; };
        for (std::size_t r = nextCopy_[corner[0]]; r != corner[0]; r = nextCopy_[r]) {
            ++work_;
            if (clipped_[r] != 0 || r == p || r == v || r == n) {
                continue;
            }
            if (into(previous_[r]) || into(next_[r]) || (corner[0] == p && onRay(a, c, points_[next_[r]]))) {
                return {r, NONE};
            }
            if (corner[0] == v) {
                backAlongA = onRay(b, a, points_[next_[r]]) ? r : backAlongA;
                backAlongC = onRay(b, c, points_[previous_[r]]) ? r : backAlongC;
            }
        }
    }
    if (backAlongA != NONE && backAlongC != NONE) {
        return {backAlongA, backAlongC == backAlongA ? NONE : backAlongC};
    }
    return {blocking_.find(v, a, b, c, [&](std::size_t r) { return r != p && r != n && points_[r] != a && points_[r] != b && points_[r] != c; }),
            NONE};
}

// Takes v out of the ring; its neighbours turn anew and are tested again in the next round.
void PolygonTriangulator::unlink(std::size_t v)
{
    const std::size_t p = previous_[v];
    const std::size_t n = next_[v];
    next_[p] = n;
    previous_[n] = p;
    clipped_[v] = 1;
    setBlocking(v, false);
    turnAt(p);
    turnAt(n);
    release(p);
    release(n);
    queue(p);
    queue(n);
}

// Links the whole ring and the copies of each point, empties the waits, queues every corner
// for the first round and builds the tree of blocking corners.
void PolygonTriangulator::startClipping()
{
    const std::size_t count = points_.size();
    previous_.resize(count);
    next_.resize(count);
    nextCopy_.resize(count);
    clipped_.assign(count, 0);
    round_.assign(count, 0);
    waits_.assign(2 * count, {NONE, NONE, NONE});
    firstWait_.assign(count, NONE);
    // A round queues each corner at most once; both lists swap roles, so both hold them all.
    queue_.clear();
    nextQueue_.clear();
    queue_.reserve(count);
    nextQueue_.reserve(count);
    currentRound_ = 0;
    for (std::size_t v = 0; v < count; ++v) {
        previous_[v] = v == 0 ? count - 1 : v - 1;
        next_[v] = v + 1 == count ? 0 : v + 1;
        nextCopy_[v] = v;
        queue_.push_back(v);
    }
    const std::vector<std::int32_t>& order = crossings_.order();
    for (std::size_t k = 0, first = 0; k < order.size(); ++k) {
        const auto at = static_cast<std::size_t>(order[k]);
        if (k == 0 || points_[at] != points_[static_cast<std::size_t>(order[k - 1])]) {
            first = at;
        } else {
            nextCopy_[at] = nextCopy_[first];
            nextCopy_[first] = at;
        }
    }
    blocking_.build(points_, turn_);
}

// Clips ears in rounds. The first round tests every corner in ring order, later ones the
// corners queued since, but no round tests a corner whose neighbour it clipped: that one waits
// for the next, so a round clips at most every other corner and the triangles stay as local as
// the corners (few slivers, small searches). A corner that is not an ear waits for a blocker to
// stop blocking or get new neighbours; one in line with its neighbours goes without a triangle
// (it covers nothing). CrossesItself when nothing is left to test before the last triangle,
// which never happens to a polygon whose outline does not cross itself, or that triangle turns
// the wrong way. Takes the turns that convex() filled in and the sweep's order of the corners.
PolygonTriangulator::Result PolygonTriangulator::clipEars(std::vector<int>& triangles)
{
    const std::size_t count = points_.size();
    startClipping();
    const std::size_t limit = workLimitBase_ + workLimitPerCorner_ * count;
    std::size_t left = count;
    std::size_t last = 0;
    while (left > 3 && !queue_.empty()) {
        for (std::size_t k = 0; k < queue_.size() && left > 3; ++k) {
            const std::size_t v = queue_[k];
            if (clipped_[v] != 0 || round_[v] != currentRound_ || turn_[v] < 0) {
                continue;
            }
            if (++work_ + blocking_.work() > limit) {
                return Result::TooIntricate;
            }
            const std::size_t n = next_[v];
            if (turn_[v] > 0) {
                const Blockers found = blockers(v);
                if (found[0] != NONE) {
                    waitFor(v, found);
                    continue;
                }
                triangles.insert(triangles.end(), {ring_[previous_[v]], ring_[v], ring_[n]});
            }
            unlink(v);
            last = n;
            --left;
        }
        queue_.swap(nextQueue_);
        nextQueue_.clear();
        ++currentRound_;
    }
    if (left > 3 || turn_[last] < 0) {
        return Result::CrossesItself;
    }
    if (turn_[last] > 0) {
        triangles.insert(triangles.end(), {ring_[previous_[last]], ring_[last], ring_[next_[last]]});
    }
    return Result::Triangulated;
}
