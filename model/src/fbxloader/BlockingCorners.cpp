// Each node splits its corners at the median of its box's wider side, so the tree is balanced
// and about log2(n / 8) deep whatever the ring's shape.
#include "model/src/fbxloader/BlockingCorners.h"

#include <limits>

// Starts over on every call. split reorders corners_ so that each node owns one contiguous range
// of it. The loop below then stores the points and blocking flags in that tree order and records
// in slot_ where each corner ended up. A corner blocks when its turn is zero or negative.
void BlockingCorners::build(const std::vector<PlanePoint>& points, const std::vector<signed char>& turns)
{
    work_ = 0;
    nodes_.clear();
    corners_.resize(points.size());
    points_.resize(points.size());
    leaf_.resize(points.size());
    blocking_.resize(points.size());
    slot_.resize(points.size());
    for (std::uint32_t c = 0; c < corners_.size(); ++c) {
        corners_[c] = c;
    }
    // The root's cell is the whole plane.
    constexpr double FAR = std::numeric_limits<double>::infinity();
    // Empty input builds no nodes.
    if (!points.empty()) {
        split(points, 0, static_cast<std::uint32_t>(points.size()), 0, {-FAR, -FAR}, {FAR, FAR});
    }
    for (std::uint32_t k = 0; k < corners_.size(); ++k) {
        const std::uint32_t corner = corners_[k];
        slot_[corner] = k;
        points_[k] = points[corner];
        blocking_[k] = turns[corner] <= 0 ? 1 : 0;
    }
    for (Node& node : nodes_) {
        // Each node counts the blocking corners in its range once, after the flags have been
        // placed in tree order.
        node.blocking = static_cast<std::uint32_t>(std::count(blocking_.begin() + node.begin, blocking_.begin() + node.end, 1));
    }
}

std::uint32_t BlockingCorners::split(const std::vector<PlanePoint>& points, std::uint32_t begin, std::uint32_t end,
                                     std::uint32_t parent, const PlanePoint& cellLow, const PlanePoint& cellHigh)
{
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    // The box starts at the first point and grows over the range; the cell comes from the parent,
    // and second stays 0 until the children are built.
    Node node{points[corners_[begin]], points[corners_[begin]], cellLow, cellHigh, begin, end, 0, parent, 0};
    for (std::uint32_t k = begin; k < end; ++k) {
        const PlanePoint& p = points[corners_[k]];
        node.low = {std::min(node.low.x, p.x), std::min(node.low.y, p.y)};
        node.high = {std::max(node.high.x, p.x), std::max(node.high.y, p.y)};
    }
    nodes_.push_back(node);
    // A range of at most LEAF_CORNERS corners becomes a leaf, and every slot in it records this
    // node.
    if (end - begin <= LEAF_CORNERS) {
        std::fill(leaf_.begin() + begin, leaf_.begin() + end, index);
        return index;
    }
    // The split runs along the box's wider side; on a tie, along x.
    const bool alongX = node.high.x - node.low.x >= node.high.y - node.low.y;
    // For begin 0 and end 9, middle is 4: the first child gets 4 corners and the second gets 5.
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(corners_.begin() + begin, corners_.begin() + middle, corners_.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b) { return alongX ? points[a].x < points[b].x : points[a].y < points[b].y; });
    // Corners on the median line may fall on either side: each side's part of the plane ends
    // on it.
    const PlanePoint& median = points[corners_[middle]];
    // The first child is always pushed right after its parent, at index + 1, so only the second
    // child's index needs to be stored.
    split(points, begin, middle, index, cellLow, alongX ? PlanePoint{median.x, cellHigh.y} : PlanePoint{cellHigh.x, median.y});
    const std::uint32_t second =
        split(points, middle, end, index, alongX ? PlanePoint{median.x, cellLow.y} : PlanePoint{cellLow.x, median.y}, cellHigh);
    nodes_[index].second = second;
    return index;
}

void BlockingCorners::set(std::size_t corner, bool blocking)
{
    const std::uint32_t k = slot_[corner];
    // Returning on an unchanged flag keeps the counts from being bumped twice.
    if ((blocking_[k] != 0) == blocking) {
        return;
    }
    blocking_[k] = blocking ? 1 : 0;
    // Every node from the corner's leaf up to the root changes its count by one. The root is node
    // 0, and its parent was given as 0, so the loop stops there.
    for (std::uint32_t node = leaf_[k];; node = nodes_[node].parent) {
        if (blocking) {
            ++nodes_[node].blocking;
        } else {
            --nodes_[node].blocking;
        }
        if (node == 0) {
            break;
        }
    }
}
