// The exact side of a turn, after Shewchuk's adaptive orient2d: the products of the rounded
// differences summed exactly, then corrected for the differences' own rounding, and only when
// neither settles it, every product summed exactly. Sums without rounding are expansions:
// non-overlapping doubles by increasing magnitude, whose largest part gives the sign.
#include "model/src/fbxloader/PlaneOrientation.h"

#include <initializer_list>

namespace {

constexpr double EPSILON = 1.1102230246251565e-16; // 2^-53
constexpr double BOUND_B = (2.0 + 12.0 * EPSILON) * EPSILON;
constexpr double BOUND_C = (9.0 + 64.0 * EPSILON) * EPSILON * EPSILON;
constexpr double RESULT_BOUND = (3.0 + 8.0 * EPSILON) * EPSILON;
constexpr int TERMS = 6;

// a + b as its rounded value s and the exact remainder e.
void twoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bPart = s - a;
    const double aPart = s - bPart;
    e = (a - aPart) + (b - bPart);
}

// The exact remainder of the rounded difference d = a - b.
double differenceRemainder(double a, double b, double d)
{
    const double bPart = a - d;
    const double aPart = d + bPart;
    return (a - aPart) + (bPart - b);
}

// x y as its rounded value p and the exact remainder e, by Dekker's splitting into halves of
// 26 bits (no fused multiply-add is assumed).
void twoProduct(double x, double y, double& p, double& e)
{
    constexpr double SPLITTER = 134217729.0; // 2^27 + 1
    const auto halves = [](double a, double& high, double& low) {
        const double c = SPLITTER * a;
        high = c - (c - a);
        low = a - high;
    };
    double xHigh, xLow, yHigh, yLow;
    halves(x, xHigh, xLow);
    halves(y, yHigh, yLow);
    p = x * y;
    e = xLow * yLow - (((p - xHigh * yHigh) - xLow * yHigh) - xHigh * yLow);
}

// Adds x y to the expansion of `size` parts: two parts longer.
void growByProduct(double* parts, int& size, double x, double y)
{
    double product, remainder;
    twoProduct(x, y, product, remainder);
    for (const double b : {remainder, product}) {
        double carry = b;
        for (int i = 0; i < size; ++i) {
            twoSum(carry, parts[i], carry, parts[i]);
        }
        parts[size++] = carry;
    }
}

int sign(const double* parts, int size)
{
    for (int i = size - 1; i >= 0; --i) {
        if (parts[i] != 0.0) {
            return parts[i] > 0.0 ? 1 : -1;
        }
    }
    return 0;
}

int sign(double value) { return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0); }

} // namespace

int exactOrientation(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c)
{
    // (a - c) x (b - c), the same turn as (b - a) x (c - a).
    const double acx = a.x - c.x;
    const double bcx = b.x - c.x;
    const double acy = a.y - c.y;
    const double bcy = b.y - c.y;
    double parts[2 * TERMS];
    int size = 0;
    growByProduct(parts, size, acx, bcy);
    growByProduct(parts, size, -acy, bcx);
    double estimate = parts[0] + parts[1] + parts[2] + parts[3];
    const double total = std::fabs(acx * bcy) + std::fabs(acy * bcx);
    if (std::fabs(estimate) >= BOUND_B * total) {
        return sign(estimate);
    }
    const double acxRemainder = differenceRemainder(a.x, c.x, acx);
    const double bcxRemainder = differenceRemainder(b.x, c.x, bcx);
    const double acyRemainder = differenceRemainder(a.y, c.y, acy);
    const double bcyRemainder = differenceRemainder(b.y, c.y, bcy);
    if (acxRemainder == 0.0 && bcxRemainder == 0.0 && acyRemainder == 0.0 && bcyRemainder == 0.0) {
        return sign(parts, size);
    }
    const double bound = BOUND_C * total + RESULT_BOUND * std::fabs(estimate);
    estimate += (acx * bcyRemainder + bcy * acxRemainder) - (acy * bcxRemainder + bcx * acyRemainder);
    if (std::fabs(estimate) >= bound) {
        return sign(estimate);
    }
    // Every product of (b - a) x (c - a) multiplied out; the two products a.x a.y cancel.
    const double factors[TERMS][2] = {{b.x, c.y}, {-b.x, a.y}, {-a.x, c.y}, {-b.y, c.x}, {b.y, a.x}, {a.y, c.x}};
    size = 0;
    for (const auto& f : factors) {
        growByProduct(parts, size, f[0], f[1]);
    }
    return sign(parts, size);
}
