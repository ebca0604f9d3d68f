#version 430 core
// Hemisphere ambient occlusion from the view-space G-buffer: 1 open, 0 fully occluded.

uniform sampler2D positionTexture;
uniform sampler2D normalTexture;
uniform sampler2D noiseTexture;
const int KERNEL_SIZE = 64;
const int SAMPLE_STRIDE = 8;
// Probes per pixel.
const int PROBES = KERNEL_SIZE / SAMPLE_STRIDE;

uniform vec3 kernel[KERNEL_SIZE];
uniform mat4 projection;

layout(location = 0) out float occlusion;

const float RADIUS = 0.5;
const float BIAS = 0.025;

// Scene depth under a probe: its nearest texel, 0 for sky. One texel costs llvmpipe less than
// the 2 x 2 gather; its depth lies up to half a pixel's depth step from the probe's, which the
// bias in main covers.
float sceneDepth(vec2 probeUv, ivec2 size)
{
    ivec2 texel = clamp(ivec2(probeUv * vec2(size)), ivec2(0), size - 1);
    return texelFetch(positionTexture, texel, 0).z;
}

void main()
{
    // The target has the G-buffer's size, so the pixel is the texel: no filtering needed.
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 origin = texelFetch(positionTexture, pixel, 0).xyz;
    // A probe is compared with the depth of its nearest texel, so the bias grows by half the depth
    // step between neighbouring pixels, else surfaces seen at a grazing angle occlude themselves.
    float bias = BIAS + 0.5 * max(abs(dFdx(origin.z)), abs(dFdy(origin.z)));
    if (origin == vec3(0.0)) {
        occlusion = 1.0;
        return;
    }
    vec3 n = normalize(texelFetch(normalTexture, pixel, 0).xyz);
    ivec2 size = textureSize(positionTexture, 0);
    // The tile repeats once per its own size in pixels.
    vec3 rotation = texelFetch(noiseTexture, pixel % textureSize(noiseTexture, 0), 0).xyz;
    vec3 tangent = rotation - n * dot(rotation, n);
    if (dot(tangent, tangent) < 1e-6) {
        tangent = abs(n.x) < 0.9 ? vec3(1.0, 0.0, 0.0) - n * n.x : vec3(0.0, 1.0, 0.0) - n * n.y;
    }
    tangent = normalize(tangent);
    mat3 tbn = mat3(tangent, cross(n, tangent), n) * RADIUS;
    // Projection is linear in homogeneous coordinates: a probe's clip position is the origin's plus
    // the projected offset, so the kernel goes through one 3 x 4 matrix per pixel.
    vec4 originClip = projection * vec4(origin, 1.0);
    mat3x4 offsetClip = mat3x4(projection * vec4(tbn[0], 0.0), projection * vec4(tbn[1], 0.0),
                               projection * vec4(tbn[2], 0.0));
    vec3 offsetZ = vec3(tbn[0].z, tbn[1].z, tbn[2].z);

    // Each pixel of a 2 x 4 block takes every eighth sample, so a block covers the whole kernel at
    // an eighth of the cost; every window of the 4 x 4 blur that follows holds two whole blocks.
    int first = (pixel.x & 1) + 2 * (pixel.y & 3);
    float occluded = 0.0;
    // Longest samples first (the kernel's lengths grow with the index): a pixel whose longer half
    // of probes finds nothing is taken as open and leaves the loop, and llvmpipe skips the rest
    // once every pixel of a block has left. Over open ground and water that halves the probes.
    // The test comes at the end of the body: llvmpipe runs a loop's body once more, masked, before
    // it sees that no pixel goes on, so a test at the top costs a whole probe.
    int i = KERNEL_SIZE - SAMPLE_STRIDE + first;
    int taken = 0;
    do {
        vec4 clip = originClip + offsetClip * kernel[i];
        vec2 probeUv = clip.xy / clip.w * 0.5 + 0.5;
        // Behind the camera or outside the screen there is nothing to occlude with (the texture
        // would wrap around); the probe's texel is clamped, so reading it is safe either way.
        bool onScreen = clip.w > 0.0 && all(greaterThanEqual(probeUv, vec2(0.0))) && all(lessThanEqual(probeUv, vec2(1.0)));
        float sceneZ = sceneDepth(probeUv, size);
        float probeZ = origin.z + dot(offsetZ, kernel[i]);
        float nearby = smoothstep(0.0, 1.0, RADIUS / abs(origin.z - sceneZ));
        // Sky is stored as zero; geometry always lies in front of the camera (z < 0).
        if (onScreen && sceneZ < 0.0 && sceneZ >= probeZ + bias) {
            occluded += nearby;
        }
        i -= SAMPLE_STRIDE;
        ++taken;
    } while (i >= 0 && (taken < PROBES / 2 || occluded > 0.0));
    occlusion = 1.0 - occluded / float(PROBES);
}
