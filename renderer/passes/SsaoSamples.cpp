// Kernel and rotation vectors of the ambient-occlusion pass.
#include "renderer/passes/SsaoSamples.h"

#include <cstdint>
#include <random>

namespace {

// One engine output scaled to [0, 1]; the conversion to float rounds before the division.
float draw(std::mt19937& engine)
{
    return static_cast<float>(static_cast<std::uint32_t>(engine())) / 4294967296.0f;
}

} // namespace

float lerp(float a, float b, float t)
{
    return (b - a) * t + a;
}

SsaoSamples generateSsaoSamples()
{
    std::mt19937 engine;
    SsaoSamples samples;
    for (int j = 0; j < SSAO_KERNEL_SIZE; ++j) {
        const float d1 = draw(engine);
        const float d2 = draw(engine);
        const float d3 = draw(engine);
        Vector4 v(2.0f * d3 - 1.0f, 2.0f * d2 - 1.0f, d1, 1.0f);
        v.normalize();
        v = v.scale(draw(engine));
        // Crowds the early samples near the origin.
        const float fraction = static_cast<float>(j) * 0.015625f;
        samples.kernel[static_cast<std::size_t>(j)] = v.scale(lerp(0.1f, 1.0f, fraction * fraction));
    }
    for (Vector4& n : samples.noise) {
        const float e1 = draw(engine);
        const float e2 = draw(engine);
        n = Vector4(2.0f * e2 - 1.0f, 2.0f * e1 - 1.0f, 0.0f, 1.0f);
    }
    return samples;
}
