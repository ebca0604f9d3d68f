// Four-float vector for points, directions, colours and forces; arithmetic results carry w = 1.
#pragma once

class Vector4 {
public:
    Vector4() = default;
    Vector4(float x, float y, float z, float w) : x_(x), y_(y), z_(z), w_(w) {}

    Vector4 add(const Vector4& o) const { return {x_ + o.x_, y_ + o.y_, z_ + o.z_, 1.0f}; }
    Vector4 subtract(const Vector4& o) const { return {x_ - o.x_, y_ - o.y_, z_ - o.z_, 1.0f}; }
    Vector4 scale(float s) const { return {x_ * s, y_ * s, z_ * s, 1.0f}; }
    Vector4 divide(float s) const { return {x_ / s, y_ / s, z_ / s, 1.0f}; }
    Vector4& accumulate(const Vector4& o);
    Vector4 cross(const Vector4& o) const;
    float length() const;
    // Divides x, y and z by the length in place and returns the length; a zero vector gives NaNs.
    float normalize();

    float x() const { return x_; }
    float y() const { return y_; }
    float z() const { return z_; }
    float w() const { return w_; }

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
    float z_ = 0.0f;
    float w_ = 1.0f;
};
