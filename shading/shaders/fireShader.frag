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

// "time" runs from 0 to just below 60 (15 for the dim fire, which gets a quarter) and starts
// again. The noise repeats every NOISE_PERIOD cells, and in 15 s every time-driven coordinate
// moves by a whole number of periods: the rise and the sway by one, the octaves (x 2, x 4) and
// the flicker (x 2) by more. So the flame does not jump when the time wraps.
const float NOISE_PERIOD = 33.0;
const float RISE_PER_SECOND = NOISE_PERIOD / 15.0;

float valueNoise(vec2 q)
{
    vec2 cell = floor(q);
    vec2 f = fract(q);
    f = f * f * (3.0 - 2.0 * f);
    float a = hash(mod(cell, NOISE_PERIOD));
    float b = hash(mod(cell + vec2(1.0, 0.0), NOISE_PERIOD));
    float c = hash(mod(cell + vec2(0.0, 1.0), NOISE_PERIOD));
    float d = hash(mod(cell + vec2(1.0, 1.0), NOISE_PERIOD));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

float turbulence(vec2 q)
{
    return valueNoise(q) * 0.55 + valueNoise(q * 2.0 + 7.3) * 0.3 + valueNoise(q * 4.0 + 3.1) * 0.15;
}

void main()
{
    float rise = time * RISE_PER_SECOND;
    float y = flameUv.y;
    float n = turbulence(vec2(flameUv.x * 2.5, y * 3.0 - rise));
    float sway = (turbulence(vec2(y * 1.5 - rise, 4.0)) - 0.5) * 0.35 * y;
    // A teardrop: rounded at the base, narrowing to tongues at the top.
    float width = (0.85 * (1.0 - y) + 0.05) * sqrt(clamp(y * 5.0, 0.0, 1.0));
    float body = width - abs(flameUv.x + sway);
    // The whole fire flickers a little in height and brightness.
    float flicker = valueNoise(vec2(rise * 2.0, 9.1));
    float heat = body * 2.2 + (n - 0.5) * 1.1 - y * (0.25 + 0.2 * flicker);
    if (heat < 0.15) {
        discard;
    }
    // Dark red at the rim, the fire colour in the body, a hot yellow core.
    float rim = smoothstep(0.15, 0.3, heat);
    float core = smoothstep(0.45, 1.1, heat);
    vec3 ember = fireColor * vec3(0.75, 0.45, 0.35);
    vec3 flame = mix(mix(ember, fireColor, rim), CORE_COLOUR * max(fireColor.r, 0.3), core);
    colour = vec4(flame * (0.8 + 0.5 * core + 0.15 * flicker), 1.0);
}
