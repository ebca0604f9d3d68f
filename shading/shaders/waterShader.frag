#version 430 core
// Water into the G-buffer: ripples from two drifting noise layers and a few swells, a tinted albedo.

in vec3 viewPosition;
in vec2 surface;

uniform float time;
uniform mat4 normal;
// The noise image's red channel with each texel's right and upper neighbours in green and blue.
uniform sampler2D noiseNeighbours;

layout(location = 0) out vec4 gDiffuse;
layout(location = 1) out vec3 gNormal;
layout(location = 2) out vec3 gPosition;

const vec3 DEEP_COLOUR = vec3(0.03, 0.15, 0.22);
const vec3 SHEEN_COLOUR = vec3(0.45, 0.6, 0.7);

// Slope of the noise image read as a height field, one texel apart: one look-up of the
// neighbour texture gives the height and its right and upper neighbours, as three look-ups of the
// noise would at level 0 (at coarser levels the neighbours are averaged before the step, not
// after). The level is one isotropic level of detail: the plane is seen at grazing angles, where
// anisotropic filtering would cost many texels per look-up for ripples that are calmed with
// distance anyway.
vec2 noiseSlope(vec2 q)
{
    vec2 size = vec2(textureSize(noiseNeighbours, 0));
    vec2 footprint = max(abs(dFdx(q)), abs(dFdy(q))) * size;
    float lod = log2(max(max(footprint.x, footprint.y), 1e-6));
    vec3 heights = textureLod(noiseNeighbours, q, lod).rgb;
    return heights.gb - heights.r;
}

// "time" runs from 0 to just below 60 and starts again: every motion repeats within that loop,
// so the surface does not jump when it wraps. A swell turns a whole number of cycles per loop
// (cycles x 2 pi / 60 radians per second), and a noise layer drifts a whole number of tiles.
const float LOOP_SECONDS = 60.0;
const float RADIANS_PER_CYCLE = 6.2831853 / LOOP_SECONDS;

vec2 swellSlope(vec2 q, vec2 direction, float frequency, float cycles, float amplitude)
{
    return direction * (amplitude * frequency * cos(dot(direction, q) * frequency + time * cycles * RADIANS_PER_CYCLE));
}

void main()
{
    vec2 slope = noiseSlope(surface * 0.09 + time * vec2(1.0, 0.0) / LOOP_SECONDS) * 2.5
               + noiseSlope(surface * 0.23 + time * vec2(-1.0, 1.0) / LOOP_SECONDS) * 1.5;
    slope += swellSlope(surface, vec2(0.8, 0.6), 2.3, 16.0, 0.02)
           + swellSlope(surface, vec2(-0.5, 0.87), 3.7, 22.0, 0.012)
           + swellSlope(surface, vec2(0.2, -0.98), 5.9, 30.0, 0.007);
    // Far ripples would only shimmer: calm the surface with distance.
    slope /= 1.0 + length(viewPosition) * 0.04;

    vec3 viewNormal = normalize(mat3(normal) * vec3(-slope, 1.0));
    float facing = clamp(dot(viewNormal, normalize(-viewPosition)), 0.0, 1.0);
    float fresnel = pow(1.0 - facing, 4.0);

    gDiffuse = vec4(mix(DEEP_COLOUR, SHEEN_COLOUR, fresnel * 0.8), 1.0);
    gNormal = viewNormal;
    gPosition = viewPosition;
}
