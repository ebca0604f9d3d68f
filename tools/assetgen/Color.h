// Linear RGBA colour in [0, 1] per channel, and the few scalar blends the painters share.
#pragma once

#include <algorithm>

inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

inline float mix(float a, float b, float t) { return a + (b - a) * t; }

inline float smoothstep(float edge0, float edge1, float v)
{
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a}; }
};

// Blends the colour channels; the alpha of the first colour is kept.
inline Color mix(const Color& a, const Color& b, float t)
{
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), a.a};
}

// 8-bit sRGB-style hex triple, e.g. rgb(0x6b8e23).
constexpr Color rgb(unsigned hex)
{
    return {static_cast<float>((hex >> 16) & 0xffu) / 255.0f, static_cast<float>((hex >> 8) & 0xffu) / 255.0f,
        static_cast<float>(hex & 0xffu) / 255.0f, 1.0f};
}
