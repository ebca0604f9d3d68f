#version 430 core
// 4 x 4 box blur of the raw occlusion; the footprint matches the 4 x 4 rotation tile it hides.

layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(binding = 0) uniform sampler2D ssaoTexture;
layout(binding = 1, r8) writeonly uniform image2D blurredSSAOTexture;

const int GROUP = 16;
// The footprint's offsets run from -2 to 1, so a group reads its own texels and 3 more.
const int TILE = GROUP + 3;
shared float tile[TILE * TILE];

void main()
{
    ivec2 size = min(imageSize(blurredSSAOTexture), textureSize(ssaoTexture, 0));
    ivec2 tileOrigin = ivec2(gl_WorkGroupID.xy) * GROUP - 2;
    // Each texel of the group's tile is fetched once, clamped at the image's edge.
    for (int i = int(gl_LocalInvocationIndex); i < TILE * TILE; i += GROUP * GROUP) {
        ivec2 source = clamp(tileOrigin + ivec2(i % TILE, i / TILE), ivec2(0), size - 1);
        tile[i] = texelFetch(ssaoTexture, source, 0).r;
    }
    barrier();

    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    // The last row of work groups reaches past the image.
    if (any(greaterThanEqual(texel, size))) {
        return;
    }
    ivec2 local = ivec2(gl_LocalInvocationID.xy);
    float sum = 0.0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            sum += tile[(local.y + y) * TILE + local.x + x];
        }
    }
    imageStore(blurredSSAOTexture, texel, vec4(sum / 16.0));
}
