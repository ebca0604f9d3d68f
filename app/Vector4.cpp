/*
 * Out-of-line vector operations: accumulate adds in place and keeps w, unlike add, and cross
 * returns w = 0 as a direction.
 */
#include "app/Vector4.h"

#include <cmath>

Vector4& Vector4::accumulate(const Vector4& o)
{
    x_ += o.x_;
    y_ += o.y_;
    z_ += o.z_;
    return *this;
}

Vector4 Vector4::cross(const Vector4& o) const
{
    return {y_ * o.z_ - z_ * o.y_, z_ * o.x_ - x_ * o.z_, x_ * o.y_ - y_ * o.x_, 0.0f};
}

float Vector4::length() const
{
    return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_);
}

float Vector4::normalize()
{
    const float l = length();
    x_ /= l;
    y_ /= l;
    z_ /= l;
    return l;
}
