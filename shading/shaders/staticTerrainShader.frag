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
// that slopes are not smeared. Of the three projections only the two strongest are read: the
// third shows only where steep ground faces diagonally, and there faintly. Each is read at the
// isotropic level of detail of its own footprint (on llvmpipe an explicit level costs a third of
// a look-up with gradients and gives the same picture).
struct Projection {
    vec2 coordinates; // world units
    float level;      // at one repeat per unit and one texel per image width
    float weight;
};
Projection strong;
Projection weak;

vec3 ground(sampler2D image, float scale)
{
    float levelOffset = log2(scale * float(textureSize(image, 0).x));
    vec3 sum = strong.weight * textureLod(image, strong.coordinates * scale, strong.level + levelOffset).rgb;
    if (weak.weight > 0.0) {
        sum += weak.weight * textureLod(image, weak.coordinates * scale, weak.level + levelOffset).rgb;
    }
    return sum;
}

// log2 of the longer side of a footprint.
float footprint(vec2 dx, vec2 dy)
{
    return 0.5 * log2(max(dot(dx, dx), dot(dy, dy)));
}

// The projections along x (zy), y (xz) and z (xy), weighed by the fourth power of the normal's
// components: the strongest two, renormalised; a share below UNSEEN goes to the strongest.
void chooseProjections(vec3 n)
{
    vec3 weights = pow(abs(n), vec3(4.0));
    vec3 dx = dFdx(worldPosition);
    vec3 dy = dFdy(worldPosition);
    vec2 coordinates[3] = vec2[3](worldPosition.zy, worldPosition.xz, worldPosition.xy);
    float levels[3] = float[3](footprint(dx.zy, dy.zy), footprint(dx.xz, dy.xz), footprint(dx.xy, dy.xy));
    // Ties go to the lower index for the strongest and to the higher one for the weakest, so the
    // two always differ.
    int strongest = weights.x >= max(weights.y, weights.z) ? 0 : (weights.y >= weights.z ? 1 : 2);
    int weakest = weights.z <= min(weights.x, weights.y) ? 2 : (weights.y <= weights.x ? 1 : 0);
    int middle = 3 - strongest - weakest;
    float share = weights[middle] / (weights[strongest] + weights[middle]);
    share *= step(UNSEEN, share);
    strong = Projection(coordinates[strongest], levels[strongest], 1.0 - share);
    weak = Projection(coordinates[middle], levels[middle], share);
}

void main()
{
    vec3 n = normalize(worldNormal);
    chooseProjections(n);

    // A coarse look-up of the grass image breaks the blend lines up so they do not follow contours.
    float jitterLevel = footprint(dFdx(worldPosition.xz), dFdy(worldPosition.xz))
                      + log2(JITTER_TILE * float(textureSize(tex1, 0).x));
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
