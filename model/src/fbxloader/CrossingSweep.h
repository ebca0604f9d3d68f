// Whether a closed ring of points in a plane has two edges that cross, found in O(n log n) by
// one sweep over its corners (after Shamos and Hoey).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/src/fbxloader/PlaneOrientation.h"

class CrossingSweep {
public:
    // True when the edges from each point of the ring (three or more) to the next, and from the
    // last to the first, include two that cross, each with its ends strictly on both sides of
    // the other's line, or two that overlap in line running the same way (the ring then goes
    // round a strip twice). Edges that touch, end on one another or overlap running opposite
    // ways (a slit, a bridge to a hole) do not count. The sweep runs along the ring's longer
    // extent, where its line meets fewer edges at a time.
    bool crosses(const std::vector<PlanePoint>& ring);

    // The corners in the order the last sweep met them: the copies of a point side by side.
    const std::vector<std::int32_t>& order() const { return order_; }

    // The comparisons the last call made: its cost, whatever the machine.
    std::size_t work() const { return work_; }

private:
    using Edge = std::int32_t;
    static constexpr Edge NONE = -1;

    bool below(Edge e, Edge f);
    bool cross(Edge e, Edge f);
    bool insert(Edge e);
    bool erase(Edge e);
    Edge before(Edge e) const;
    Edge after(Edge e) const;
    void rotateUp(Edge e);

    struct Ends {
        PlanePoint first;
        PlanePoint last;
        // Whether the ring runs from first to last.
        bool forward;
    };

    std::size_t work_ = 0;
    // Scratch lists kept between rings. The corners, their coordinates swapped when the ring is
    // taller than wide, and in sweep order; the ends of edge e (from corner e to the next) that
    // the sweep meets first and last.
    std::vector<PlanePoint> points_;
    std::vector<std::int32_t> order_;
    std::vector<Ends> ends_;
    // The edges the sweep line meets, in their order along it: a treap keyed by that order,
    // with priorities hashed from the edge numbers.
    std::vector<Edge> left_;
    std::vector<Edge> right_;
    std::vector<Edge> parent_;
    Edge root_ = NONE;
};
