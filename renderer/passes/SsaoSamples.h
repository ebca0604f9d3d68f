// The fixed hemisphere kernel and rotation tile of the ambient-occlusion pass, drawn from a
// Mersenne Twister with its default seed so that every run uses the same ones.
#pragma once

#include <array>

#include "app/Vector4.h"

constexpr int SSAO_KERNEL_SIZE = 64;
// Side of the square tile of rotation vectors.
constexpr int SSAO_NOISE_SIZE = 4;

// (b - a) * t + a.
float lerp(float a, float b, float t);

struct SsaoSamples {
    // x, y, z in the half-space z >= 0, w = 1; sample j no longer than 0.1 + 0.9 (j / 64)^2.
    std::array<Vector4, SSAO_KERNEL_SIZE> kernel;
    // (x, y, 0, 1) with x and y in [-1, 1), row by row.
    std::array<Vector4, SSAO_NOISE_SIZE * SSAO_NOISE_SIZE> noise;
};

// Four draws per kernel sample, then two per rotation vector, from one fresh engine.
SsaoSamples generateSsaoSamples();
