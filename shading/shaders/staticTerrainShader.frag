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

layout(location = 0) out vec4 gDiffuse;
layout(location = 1) out vec3 gNormal;
layout(location = 2) out vec3 gPosition;

const float WATER_LEVEL = 0.2;
// Repeats per world unit; the mesh's own uv is (x, height), useless for tiling.
const float TILE = 0.45;

void main()
{
    vec2 tileUv = worldPosition.xz * TILE;
    vec3 dirt = texture(tex0, tileUv).rgb;
    vec3 grass = texture(tex1, tileUv).rgb;
    vec3 rock = texture(tex2, tileUv * 0.7).rgb;
    vec3 snow = texture(tex3, tileUv).rgb;

    // A coarse look-up of the grass image breaks the blend lines up so they do not follow contours.
    float jitter = (dot(texture(tex1, worldPosition.xz * 0.061).rgb, vec3(0.333)) - 0.4) * 0.3;
    float height = worldPosition.y + jitter;
    float steepness = 1.0 - clamp(normalize(worldNormal).y, 0.0, 1.0);

    float shore = 1.0 - smoothstep(WATER_LEVEL + 0.03, WATER_LEVEL + 0.2, height);
    float cliff = smoothstep(0.3, 0.5, steepness);
    float highRock = smoothstep(1.7, 2.0, height);
    float snowCover = smoothstep(2.3, 2.6, height) * (1.0 - smoothstep(0.4, 0.65, steepness));

    vec3 albedo = mix(grass, dirt, shore);
    albedo = mix(albedo, rock, max(cliff, highRock));
    albedo = mix(albedo, snow, snowCover);

    gDiffuse = vec4(albedo, 1.0);
    gNormal = normalize(viewNormal);
    gPosition = viewPosition;
}
