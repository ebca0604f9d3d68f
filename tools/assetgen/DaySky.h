// The day sky: blue towards the zenith, pale at the horizon, a sun and soft clouds.
#pragma once

#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Sky.h"

class DaySky : public Sky {
public:
    DaySky();
    Color colour(const Vec3& direction) const override;

private:
    // How much cloud covers a point of the cloud layer, 0 to 1.
    float cloudDensity(float x, float z) const;

    Vec3 sun_;
    GradientNoise noise_;
};
