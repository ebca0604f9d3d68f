// The sweep holds the edges that the sweep line meets in their order along it. Two edges that
// cross become neighbours on it before the sweep reaches the first crossing, so each pair that
// becomes neighbours is tested; touching edges keep their order, so they never hide a crossing.
#include "model/src/fbxloader/CrossingSweep.h"

#include <algorithm>

namespace {

std::uint32_t priority(std::int32_t edge)
{
    auto h = static_cast<std::uint32_t>(edge);
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

} // namespace

bool CrossingSweep::crosses(const std::vector<PlanePoint>& ring)
{
    work_ = ring.size();
    const auto count = static_cast<std::int32_t>(ring.size());
    PlanePoint low = ring.front();
    PlanePoint high = ring.front();
    for (const PlanePoint& p : ring) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    points_.assign(ring.begin(), ring.end());
    if (high.y - low.y > high.x - low.x) {
        for (PlanePoint& p : points_) {
            p = {p.y, p.x};
        }
    }
    order_.resize(ring.size());
    ends_.resize(ring.size());
    left_.resize(ring.size());
    right_.resize(ring.size());
    parent_.resize(ring.size());
    root_ = NONE;
    for (std::int32_t c = 0; c < count; ++c) {
        order_[static_cast<std::size_t>(c)] = c;
        const PlanePoint& from = points_[static_cast<std::size_t>(c)];
        const PlanePoint& to = points_[static_cast<std::size_t>(c + 1 == count ? 0 : c + 1)];
        ends_[static_cast<std::size_t>(c)] = sweepsBefore(from, to) ? Ends{from, to, true} : Ends{to, from, false};
    }
    std::sort(order_.begin(), order_.end(), [&](std::int32_t a, std::int32_t b) {
        ++work_;
        return sweepsBefore(points_[static_cast<std::size_t>(a)], points_[static_cast<std::size_t>(b)]);
    });
    // At each place the sweep meets, the edges that end there leave before those that start
    // there join: edges that only meet at a corner are never tested as a pair.
    for (std::size_t group = 0; group < order_.size();) {
        const PlanePoint at = points_[static_cast<std::size_t>(order_[group])];
        std::size_t end = group;
        while (end < order_.size() && points_[static_cast<std::size_t>(order_[end])] == at) {
            ++end;
        }
        for (const bool joining : {false, true}) {
            for (std::size_t k = group; k < end; ++k) {
                const std::int32_t corner = order_[k];
                for (const Edge e : {corner == 0 ? count - 1 : corner - 1, corner}) {
                    const Ends& edge = ends_[static_cast<std::size_t>(e)];
                    if (edge.first == edge.last) {
                        continue;
                    }
                    if (joining && edge.first == at && insert(e)) {
                        return true;
                    }
                    if (!joining && edge.last == at && erase(e)) {
                        return true;
                    }
                }
            }
        }
        group = end;
    }
    return false;
}

// Whether e lies below f on the sweep line where the later of the two joins it; edges through
// that place go by direction, edges in line by the way the ring runs, then by number, so that
// edges in line that run the same way are neighbours.
bool CrossingSweep::below(Edge e, Edge f)
{
    ++work_;
    const Ends& ee = ends_[static_cast<std::size_t>(e)];
    const Ends& fe = ends_[static_cast<std::size_t>(f)];
    const bool eLater = !sweepsBefore(ee.first, fe.first);
    const Ends& along = eLater ? fe : ee;
    const Ends& other = eLater ? ee : fe;
    int side = orientation(along.first, along.last, other.first);
    if (side == 0) {
        side = orientation(along.first, along.last, other.last);
    }
    if (side == 0) {
        return ee.forward != fe.forward ? fe.forward : e < f;
    }
    // side > 0: the later edge lies above the one it was compared along.
    return eLater ? side < 0 : side > 0;
}

bool CrossingSweep::cross(Edge e, Edge f)
{
    ++work_;
    const Ends& g = ends_[static_cast<std::size_t>(e)];
    const Ends& h = ends_[static_cast<std::size_t>(f)];
    const int first = orientation(g.first, g.last, h.first);
    const int last = orientation(g.first, g.last, h.last);
    if (first == 0 && last == 0) {
        return g.forward == h.forward && sweepsBefore(g.first, h.last) && sweepsBefore(h.first, g.last);
    }
    return first * last < 0 && orientation(h.first, h.last, g.first) * orientation(h.first, h.last, g.last) < 0;
}

// Puts e on the sweep line; true when it crosses a neighbour there.
bool CrossingSweep::insert(Edge e)
{
    const std::size_t i = static_cast<std::size_t>(e);
    left_[i] = NONE;
    right_[i] = NONE;
    parent_[i] = NONE;
    if (root_ == NONE) {
        root_ = e;
        return false;
    }
    for (Edge node = root_;;) {
        std::vector<Edge>& side = below(e, node) ? left_ : right_;
        Edge& child = side[static_cast<std::size_t>(node)];
        if (child == NONE) {
            child = e;
            parent_[i] = node;
            break;
        }
        node = child;
    }
    while (parent_[i] != NONE && priority(e) > priority(parent_[i])) {
        rotateUp(e);
    }
    const Edge lower = before(e);
    const Edge upper = after(e);
    return (lower != NONE && cross(lower, e)) || (upper != NONE && cross(e, upper));
}

// Takes e off the sweep line; true when the two edges it kept apart cross.
bool CrossingSweep::erase(Edge e)
{
    const std::size_t i = static_cast<std::size_t>(e);
    const Edge lower = before(e);
    const Edge upper = after(e);
    while (left_[i] != NONE || right_[i] != NONE) {
        const Edge l = left_[i];
        const Edge r = right_[i];
        rotateUp(r == NONE || (l != NONE && priority(l) > priority(r)) ? l : r);
    }
    const Edge p = parent_[i];
    if (p == NONE) {
        root_ = NONE;
    } else {
        (left_[static_cast<std::size_t>(p)] == e ? left_ : right_)[static_cast<std::size_t>(p)] = NONE;
    }
    return lower != NONE && upper != NONE && cross(lower, upper);
}

CrossingSweep::Edge CrossingSweep::before(Edge e) const
{
    if (left_[static_cast<std::size_t>(e)] != NONE) {
        Edge node = left_[static_cast<std::size_t>(e)];
        while (right_[static_cast<std::size_t>(node)] != NONE) {
            node = right_[static_cast<std::size_t>(node)];
        }
        return node;
    }
    Edge node = e;
    Edge up = parent_[static_cast<std::size_t>(node)];
    while (up != NONE && left_[static_cast<std::size_t>(up)] == node) {
        node = up;
        up = parent_[static_cast<std::size_t>(node)];
    }
    return up;
}

CrossingSweep::Edge CrossingSweep::after(Edge e) const
{
    if (right_[static_cast<std::size_t>(e)] != NONE) {
        Edge node = right_[static_cast<std::size_t>(e)];
        while (left_[static_cast<std::size_t>(node)] != NONE) {
            node = left_[static_cast<std::size_t>(node)];
        }
        return node;
    }
    Edge node = e;
    Edge up = parent_[static_cast<std::size_t>(node)];
    while (up != NONE && right_[static_cast<std::size_t>(up)] == node) {
        node = up;
        up = parent_[static_cast<std::size_t>(node)];
    }
    return up;
}

// Lifts e above its parent, keeping the order along the sweep line.
void CrossingSweep::rotateUp(Edge e)
{
    const std::size_t i = static_cast<std::size_t>(e);
    const Edge p = parent_[i];
    const std::size_t j = static_cast<std::size_t>(p);
    const Edge grand = parent_[j];
    if (left_[j] == e) {
        left_[j] = right_[i];
        if (right_[i] != NONE) {
            parent_[static_cast<std::size_t>(right_[i])] = p;
        }
        right_[i] = p;
    } else {
        right_[j] = left_[i];
        if (left_[i] != NONE) {
            parent_[static_cast<std::size_t>(left_[i])] = p;
        }
        left_[i] = p;
    }
    parent_[j] = e;
    parent_[i] = grand;
    if (grand == NONE) {
        root_ = e;
    } else {
        (left_[static_cast<std::size_t>(grand)] == p ? left_ : right_)[static_cast<std::size_t>(grand)] = e;
    }
}
