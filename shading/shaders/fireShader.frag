#version 430 core
// Animated flame: noise-driven tongues rising through the quad, hot core, cut out by discard.

in vec2 flameUv;

uniform float time;
uniform vec3 fireColor;

layout(location = 0) out vec4 colour;

const vec3 CORE_COLOUR = vec3(1.0, 0.92, 0.6);

float hash(vec2 q)
{
    return fract(sin(dot(q, vec2(127.1, 311.7))) * 43758.5453);
}

float valueNoise(vec2 q)
{
    vec2 cell = floor(q);
    vec2 f = fract(q);
    f = f * f * (3.0 - 2.0 * f);
    float a = hash(cell);
    float b = hash(cell + vec2(1.0, 0.0));
    float c = hash(cell + vec2(0.0, 1.0));
    float d = hash(cell + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

float turbulence(vec2 q)
{
    return valueNoise(q) * 0.55 + valueNoise(q * 2.1 + 7.3) * 0.3 + valueNoise(q * 4.3 + 3.1) * 0.15;
}

void main()
{
    // The loop time wraps at 60 s; the noise stays continuous enough that the jump goes unseen.
    float rise = time * 2.2;
    float n = turbulence(vec2(flameUv.x * 2.5, flameUv.y * 3.0 - rise));
    float sway = (turbulence(vec2(flameUv.y * 1.5 - rise * 0.5, 4.0)) - 0.5) * 0.35 * flameUv.y;
    float width = 0.85 * (1.0 - flameUv.y) + 0.05;
    float body = width - abs(flameUv.x + sway);
    float heat = body * 2.2 + (n - 0.5) * 1.1 - flameUv.y * 0.35;
    if (heat < 0.15) {
        discard;
    }
    float core = smoothstep(0.45, 1.1, heat);
    colour = vec4(mix(fireColor, CORE_COLOUR * max(fireColor.r, 0.3), core) * (0.85 + 0.5 * core), 1.0);
}
