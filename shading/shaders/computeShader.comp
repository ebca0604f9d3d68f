#version 430 core
// 4 x 4 box blur of the raw occlusion; the footprint matches the 4 x 4 rotation tile it hides.

// A work group covers a 16 x 16 tile; each of its 8 invocations a strip 2 texels wide and 16 tall,
// so that a texel is fetched once for all the windows of the strip that hold it.
layout(local_size_x = 8, local_size_y = 1, local_size_z = 1) in;

layout(binding = 0) uniform sampler2D ssaoTexture;
layout(binding = 1, r8) writeonly uniform image2D blurredSSAOTexture;

const int GROUP = 16;
const int COLUMNS = 2;
// The footprint's offsets run from -2 to 1.
const int FOOTPRINT = 4;
const int BEFORE = 2;

void main()
{
    ivec2 size = min(imageSize(blurredSSAOTexture), textureSize(ssaoTexture, 0));
    ivec2 strip = ivec2(gl_WorkGroupID.xy) * GROUP + ivec2(int(gl_LocalInvocationID.x) * COLUMNS, 0);
    // Sums along every row that the strip's windows reach, clamped at the image's edge.
    float rowSums[GROUP + FOOTPRINT - 1][COLUMNS];
    for (int r = 0; r < GROUP + FOOTPRINT - 1; ++r) {
        int y = clamp(strip.y + r - BEFORE, 0, size.y - 1);
        float row[COLUMNS + FOOTPRINT - 1];
        for (int x = 0; x < COLUMNS + FOOTPRINT - 1; ++x) {
            row[x] = texelFetch(ssaoTexture, ivec2(clamp(strip.x + x - BEFORE, 0, size.x - 1), y), 0).r;
        }
        for (int c = 0; c < COLUMNS; ++c) {
            rowSums[r][c] = row[c] + row[c + 1] + row[c + 2] + row[c + 3];
        }
    }
    for (int k = 0; k < GROUP; ++k) {
        for (int c = 0; c < COLUMNS; ++c) {
            ivec2 texel = strip + ivec2(c, k);
            // The last row of work groups reaches past the image.
            if (all(lessThan(texel, size))) {
                float sum = rowSums[k][c] + rowSums[k + 1][c] + rowSums[k + 2][c] + rowSums[k + 3][c];
                imageStore(blurredSSAOTexture, texel, vec4(sum / 16.0));
            }
        }
    }
}
