// Which way three points of a plane turn, decided exactly: the one predicate the triangulator
// builds every decision on, so that no two of its tests can disagree by rounding.
#pragma once

#include <cmath>

struct PlanePoint {
    double x;
    double y;
};

inline bool operator==(const PlanePoint& a, const PlanePoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const PlanePoint& a, const PlanePoint& b) { return !(a == b); }

// The order a sweep in x meets points in: by x, then by y.
inline bool sweepsBefore(const PlanePoint& a, const PlanePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Twice the signed area of a, b, c in rounded arithmetic, and a bound on its error (Shewchuk's
// first bound for orient2d): beyond it, the sign is exact.
struct TurnEstimate {
    double value;
    double bound;
};

inline TurnEstimate estimateTurn(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c)
{
    constexpr double EPSILON = 1.1102230246251565e-16; // 2^-53
    constexpr double ERROR_BOUND = (3.0 + 16.0 * EPSILON) * EPSILON;
    const double left = (b.x - a.x) * (c.y - a.y);
    const double right = (b.y - a.y) * (c.x - a.x);
    return {left - right, ERROR_BOUND * (std::fabs(left) + std::fabs(right))};
}

int exactOrientation(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c);

// 1 when a, b, c turn left (counter-clockwise), -1 when they turn right, 0 when they lie on one
// line; exact for coordinates of magnitude 1e-140 to 1e150, or zero. The rounded estimate
// settles it where it can, which is nearly always.
inline int orientation(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c)
{
    const TurnEstimate turn = estimateTurn(a, b, c);
    if (turn.value > turn.bound) {
        return 1;
    }
    if (turn.value < -turn.bound) {
        return -1;
    }
    return exactOrientation(a, b, c);
}

// Whether c lies right of the line from a to b by more than rounding can hide; false where the
// estimate cannot tell. For tests that may err on the side of looking closer.
inline bool clearlyRight(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c)
{
    const TurnEstimate turn = estimateTurn(a, b, c);
    return turn.value < -turn.bound;
}
