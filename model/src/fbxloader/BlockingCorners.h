// The corners of a ring that may block an ear (those not convex), found by triangle: a k-d tree
// over all corners, built once a polygon, whose nodes count the blocking corners below them so
// that a search passes over the parts without any, however the corners are spread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/src/fbxloader/PlaneOrientation.h"

class BlockingCorners {
public:
    static constexpr std::size_t NONE = ~std::size_t{0};

    // Every point a corner; those whose turn (1 left, 0 in line, -1 right) is not left block.
    void build(const std::vector<PlanePoint>& points, const std::vector<signed char>& turns);

    // Marks a corner as blocking or not (a clipped corner blocks nothing).
    void set(std::size_t corner, bool blocking);

    // A blocking corner inside the closed triangle a, b, c (counter-clockwise) for which
    // `counts` holds, or NONE; `counts` is asked of no other corner. The search starts from the
    // smallest part of the tree around corner `near` that holds the triangle's box, and passes
    // over parts whose box lies wholly outside the triangle, so a small triangle costs little.
    template <typename Counts>
    std::size_t find(std::size_t near, const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, const Counts& counts);

    // The nodes and corners searched since the last build: its cost, whatever the machine.
    std::size_t work() const { return work_; }

private:
    static constexpr std::uint32_t LEAF_CORNERS = 8;
    static constexpr int MAX_DEPTH = 64;

    struct Node {
        // The box of the node's corners, and the part of the plane the node stands for: its
        // corners are all the corners strictly inside it (those on its border may be a
        // neighbour's).
        PlanePoint low;
        PlanePoint high;
        PlanePoint cellLow;
        PlanePoint cellHigh;
        std::uint32_t begin;
        std::uint32_t end;
        // The node after this one's first child's subtree: its second child (leaves have none).
        std::uint32_t second;
        std::uint32_t parent;
        std::uint32_t blocking;
    };

    // Whether the node's box lies wholly on the right of the line from a to b: whether its
    // corner farthest to the left does (false where rounding leaves it open: the node is
    // searched).
    static bool outside(const Node& node, const PlanePoint& a, const PlanePoint& b)
    {
        return clearlyRight(a, b, {b.y > a.y ? node.low.x : node.high.x, b.x > a.x ? node.high.y : node.low.y});
    }

    std::uint32_t split(const std::vector<PlanePoint>& points, std::uint32_t begin, std::uint32_t end, std::uint32_t parent,
                        const PlanePoint& cellLow, const PlanePoint& cellHigh);

    std::size_t work_ = 0;
    // Scratch lists kept between polygons: the nodes in depth-first order; by slot, in the order
    // of the leaves, the corners, their points, leaves and whether they block; each corner's slot.
    std::vector<Node> nodes_;
    std::vector<std::uint32_t> corners_;
    std::vector<PlanePoint> points_;
    std::vector<std::uint32_t> leaf_;
    std::vector<char> blocking_;
    std::vector<std::uint32_t> slot_;
};

template <typename Counts>
std::size_t BlockingCorners::find(std::size_t near, const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                                  const Counts& counts)
{
    const PlanePoint low{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
    const PlanePoint high{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
    std::uint32_t start = leaf_[slot_[near]];
    while (start != 0) {
        const Node& node = nodes_[start];
        if (low.x > node.cellLow.x && high.x < node.cellHigh.x && low.y > node.cellLow.y && high.y < node.cellHigh.y) {
            break;
        }
        start = node.parent;
        ++work_;
    }
    std::uint32_t stack[MAX_DEPTH + 1];
    int size = 0;
    stack[size++] = start;
    while (size > 0) {
        const std::uint32_t index = stack[--size];
        const Node& node = nodes_[index];
        ++work_;
        if (node.blocking == 0 || node.high.x < low.x || node.low.x > high.x || node.high.y < low.y || node.low.y > high.y
            || outside(node, a, b) || outside(node, b, c) || outside(node, c, a)) {
            continue;
        }
        if (node.second == 0) {
            for (std::uint32_t k = node.begin; k < node.end; ++k) {
                if (blocking_[k] == 0) {
                    continue;
                }
                ++work_;
                const PlanePoint& q = points_[k];
                if (orientation(a, b, q) >= 0 && orientation(b, c, q) >= 0 && orientation(c, a, q) >= 0
                    && counts(static_cast<std::size_t>(corners_[k]))) {
                    return corners_[k];
                }
            }
            continue;
        }
        stack[size++] = node.second;
        stack[size++] = index + 1;
    }
    return NONE;
}
