// Day sky colours: gradient, sun disc and glow, and a cloud layer seen in perspective.
#include "tools/assetgen/DaySky.h"

#include <cmath>

namespace {

const Color ZENITH = rgb(0x2a62b8);
const Color HORIZON = rgb(0xb4cfea);
const Color HAZE = rgb(0x8c9cab);
const Color SUNLIGHT = rgb(0xfff4dc);

}

DaySky::DaySky() : sun_(Vec3{0.35f, 0.55f, -0.75f}.normalized()), noise_(91) {}

float DaySky::cloudDensity(float x, float z) const
{
    const float n = noise_.fractal({x, z, 0.37f}, 6);
    return smoothstep(0.0f, 0.7f, n + 0.1f);
}

Color DaySky::colour(const Vec3& direction) const
{
    const float up = direction.y;
    Color sky = up >= 0.0f ? mix(HORIZON, ZENITH, std::pow(up, 0.45f)) : mix(HORIZON, HAZE, smoothstep(0.0f, 0.25f, -up));

    const float towardsSun = std::fmax(direction.dot(sun_), 0.0f);
    const float glow = 0.45f * std::pow(towardsSun, 300.0f) + 0.18f * std::pow(towardsSun, 12.0f);
    sky = sky + SUNLIGHT * glow;

    if (up > 0.0f) {
        // A flat layer above the viewer: nearer the horizon, the same cloud lies farther away.
        const float x = direction.x / (up + 0.06f) * 1.1f;
        const float z = direction.z / (up + 0.06f) * 1.1f;
        const float density = cloudDensity(x, z);
        // Cloud lying between this point and the sun darkens it.
        const float shadow = cloudDensity(x + sun_.x * 0.08f, z + sun_.z * 0.08f);
        Color cloud = mix(rgb(0xffffff), rgb(0x9aa3b3), 0.6f * shadow);
        cloud = cloud + SUNLIGHT * (0.6f * std::pow(towardsSun, 8.0f));
        sky = mix(sky, cloud, 0.9f * density * smoothstep(0.02f, 0.3f, up));
    }

    // The disc, about a degree and a half across, over the clouds.
    const float disc = smoothstep(std::cos(0.0140f), std::cos(0.0115f), direction.dot(sun_));
    return mix(sky, SUNLIGHT * 1.1f, disc);
}
