// A sky: a colour for every direction of the world (+Y up).
#pragma once

#include "tools/assetgen/Color.h"
#include "tools/assetgen/Vec3.h"

class Sky {
public:
    virtual ~Sky() = default;
    // The direction has unit length.
    virtual Color colour(const Vec3& direction) const = 0;
};
