#version 430 core
// 4 x 4 box blur of the raw occlusion; the footprint matches the 4 x 4 rotation tile it hides.

layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(binding = 0) uniform sampler2D ssaoTexture;
layout(binding = 1, r8) writeonly uniform image2D blurredSSAOTexture;

void main()
{
    ivec2 size = min(imageSize(blurredSSAOTexture), textureSize(ssaoTexture, 0));
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    // The last row of work groups reaches past the image.
    if (any(greaterThanEqual(texel, size))) {
        return;
    }
    float sum = 0.0;
    for (int y = -2; y < 2; ++y) {
        for (int x = -2; x < 2; ++x) {
            ivec2 source = clamp(texel + ivec2(x, y), ivec2(0), size - 1);
            sum += texelFetch(ssaoTexture, source, 0).r;
        }
    }
    imageStore(blurredSSAOTexture, texel, vec4(sum / 16.0));
}
