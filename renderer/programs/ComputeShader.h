// The occlusion blur's compute program: raw occlusion through a sampler in, blurred occlusion
// through an image unit out, one work group per 16 x 16 tile of texels.
#pragma once

#include "renderer/programs/Shader.h"

class SsaoBlur;
class SsaoPass;

// Texels per side of the tile that one work group of the blur covers.
constexpr int BLUR_TILE_SIZE = 16;

class ComputeShader : public Shader {
public:
    ComputeShader();

    // Leaves texture unit 0 and image unit 1 bound.
    void dispatch(SsaoBlur& blur, SsaoPass& pass);

private:
    GLint ssaoTextureLocation_ = -1;
    GLint blurredSsaoTextureLocation_ = -1;
};

// Tiles needed to cover size texels: 120 for 1920, 68 for 1080 (the last row reaches 8 texels past).
constexpr GLuint blurGroupCount(int size)
{
    return static_cast<GLuint>((size + BLUR_TILE_SIZE - 1) / BLUR_TILE_SIZE);
}
