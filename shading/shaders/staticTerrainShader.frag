#version 430 core
// Terrain albedo blended from four ground textures by height and slope, into the G-buffer.

in vec3 viewPosition;
in vec3 viewNormal;
in vec3 worldPosition;
in vec3 worldNormal;

uniform sampler2D tex0; // dirt, near the water
uniform sampler2D tex1; // grass
uniform sampler2D tex2; // rocks, on steep and high ground
uniform sampler2D tex3; // snow, on top
uniform float waterLevel;

layout(location = 0) out vec4 gDiffuse;
layout(location = 1) out vec3 gNormal;
layout(location = 2) out vec3 gPosition;

// Repeats per world unit; the mesh's own uv is (x, height), useless for tiling.
const float TILE = 0.45;
const float ROCK_TILE = TILE * 0.7;
// Repeats per unit of the coarse grass look-up that shifts the borders.
const float JITTER_TILE = 0.061;
// Below this weight a projection or a ground texture is not sampled at all.
const float UNSEEN = 0.02;

// Tri-planar look-up: flat ground tiles from xz, faces that look along x or z from zy or xy, so
// that slopes are not smeared. Each projection is read at the isotropic level of detail of its
// own footprint, worked out once from the derivatives of the world position (x, y, z: the zy, xz
// and xy projections at one repeat per unit and one texel per image width). On llvmpipe an
// explicit level costs a third of a look-up with gradients and gives the same picture.
vec3 projections;
vec3 levels;

vec3 ground(sampler2D image, float scale)
{
    vec3 p = worldPosition * scale;
    vec3 level = levels + log2(scale * float(textureSize(image, 0).x));
    vec3 sum = projections.y * textureLod(image, p.xz, level.y).rgb;
    if (projections.x > UNSEEN) {
        sum += projections.x * textureLod(image, p.zy, level.x).rgb;
    }
    if (projections.z > UNSEEN) {
        sum += projections.z * textureLod(image, p.xy, level.z).rgb;
    }
    return sum;
}

// log2 of the longer side of a footprint.
float footprint(vec2 dx, vec2 dy)
{
    return 0.5 * log2(max(dot(dx, dx), dot(dy, dy)));
}

void main()
{
    vec3 n = normalize(worldNormal);
    vec3 sharpened = pow(abs(n), vec3(4.0));
    sharpened *= step(vec3(UNSEEN), sharpened / (sharpened.x + sharpened.y + sharpened.z));
    projections = sharpened / (sharpened.x + sharpened.y + sharpened.z);
    vec3 dx = dFdx(worldPosition);
    vec3 dy = dFdy(worldPosition);
    levels = vec3(footprint(dx.zy, dy.zy), footprint(dx.xz, dy.xz), footprint(dx.xy, dy.xy));

    // A coarse look-up of the grass image breaks the blend lines up so they do not follow contours.
    float jitterLevel = levels.y + log2(JITTER_TILE * float(textureSize(tex1, 0).x));
    float jitter = (dot(textureLod(tex1, worldPosition.xz * JITTER_TILE, jitterLevel).rgb, vec3(0.333)) - 0.4) * 0.3;
    float height = worldPosition.y + jitter;
    float steepness = 1.0 - clamp(n.y, 0.0, 1.0);

    float shore = 1.0 - smoothstep(waterLevel + 0.03, waterLevel + 0.2, height);
    float rockCover = max(smoothstep(0.3, 0.5, steepness), smoothstep(1.3, 1.55, height));
    float snowCover = smoothstep(1.85, 2.05, height) * (1.0 - smoothstep(0.4, 0.65, steepness));

    // The weights of mix(mix(mix(grass, dirt, shore), rock, rockCover), snow, snowCover); only the
    // textures that show are read.
    float open = (1.0 - rockCover) * (1.0 - snowCover);
    vec4 weights = vec4(shore * open, (1.0 - shore) * open, rockCover * (1.0 - snowCover), snowCover);
    vec3 albedo = vec3(0.0);
    if (weights.x > UNSEEN) {
        albedo += weights.x * ground(tex0, TILE);
    }
    if (weights.y > UNSEEN) {
        albedo += weights.y * ground(tex1, TILE);
    }
    if (weights.z > UNSEEN) {
        albedo += weights.z * ground(tex2, ROCK_TILE);
    }
    if (weights.w > UNSEEN) {
        albedo += weights.w * ground(tex3, TILE);
    }
    albedo /= max(dot(weights, step(vec4(UNSEEN), weights)), 1e-4);

    gDiffuse = vec4(albedo, 1.0);
    gNormal = normalize(viewNormal);
    gPosition = viewPosition;
}
