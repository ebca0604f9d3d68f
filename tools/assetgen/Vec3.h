// Three-float vector for the generators' directions, points and noise coordinates.
#pragma once

#include <cmath>

// A plain aggregate whose components default to zero. Its operators return new vectors and never
// change the operand.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }

    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Uses the right-hand rule: (1,0,0).cross((0,1,0)) gives (0,0,1).
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const { return *this * (1.0f / length()); }
};
