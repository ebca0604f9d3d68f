#version 430 core
// Alpha-textured model parts lit straight into the window, as the deferred pass lights the rest.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec2 vertexUv;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 normal;

out vec3 viewPosition;
out vec3 viewNormal;
out vec2 texCoord;
out vec3 cameraMapCoordinates;
out vec3 mapCoordinates;
out vec3 cubeLightOffset;
// The depth pre-pass shares this stage; its depth must match the lit draw's bit for bit.
invariant gl_Position;

// ---- shared lighting setup: begin ----
// Per-draw lighting constants, derived once per vertex and passed on flat.
uniform vec3 light;
uniform mat4 lightViewMatrix;
uniform mat4 lightMapViewMatrix;
uniform mat4 viewToModelMatrix;
uniform sampler2D cameraDepthTexture;
uniform sampler2D mapDepthTexture;
uniform int numPointLights;
const int MAX_POINT_LIGHTS = 4;
uniform vec3 pointLightPositions[MAX_POINT_LIGHTS];
uniform int shadowLightIndex;

flat out vec3 sunTravel;
flat out vec3 sunColour;
flat out float moonStrength;
flat out float daylight;
flat out vec2 shadowDepthPerUnit;
flat out vec2 shadowTexelWorld;
flat out vec3 shadowLightWorld;

const vec3 HIGH_SUN = vec3(1.0, 0.98, 0.94);
const vec3 LOW_SUN = vec3(1.0, 0.62, 0.38);

// Direction in which a view-to-light-clip matrix's depth grows: where its light shines.
vec3 travelDirection(mat4 viewToLight)
{
    vec3 right = vec3(viewToLight[0][0], viewToLight[1][0], viewToLight[2][0]);
    vec3 up = vec3(viewToLight[0][1], viewToLight[1][1], viewToLight[2][1]);
    vec3 depth = vec3(viewToLight[0][2], viewToLight[1][2], viewToLight[2][2]);
    vec3 d = normalize(cross(right, up));
    return dot(d, depth) < 0.0 ? -d : d;
}

// Window depth per view-space unit along the light: the scale of a bias given in world units.
float depthPerUnit(mat4 viewToLight)
{
    return 0.5 * length(vec3(viewToLight[0][2], viewToLight[1][2], viewToLight[2][2]));
}

// World units per texel of a shadow map, along its coarser axis.
float mapTexelWorld(mat4 viewToLight, sampler2D map)
{
    vec2 worldPerMap = 2.0 / vec2(length(vec3(viewToLight[0][0], viewToLight[1][0], viewToLight[2][0])),
                                  length(vec3(viewToLight[0][1], viewToLight[1][1], viewToLight[2][1])));
    return max(worldPerMap.x, worldPerMap.y) / float(textureSize(map, 0).x);
}

void setUpLighting()
{
    // Lit faces must agree with the shadow maps, so the sun shines along the shadow camera's axis.
    sunTravel = travelDirection(lightViewMatrix);
    float elevation = -light.y;
    // The sun fades out below the horizon and reddens towards it.
    sunColour = mix(LOW_SUN, HIGH_SUN, smoothstep(0.0, 0.35, elevation)) * smoothstep(-0.02, 0.12, elevation);
    moonStrength = smoothstep(-0.02, 0.12, -elevation);
    daylight = smoothstep(-0.15, 0.2, elevation);
    shadowDepthPerUnit = vec2(depthPerUnit(lightViewMatrix), depthPerUnit(lightMapViewMatrix));
    shadowTexelWorld = vec2(mapTexelWorld(lightViewMatrix, cameraDepthTexture),
                            mapTexelWorld(lightMapViewMatrix, mapDepthTexture));
    vec3 shadowLight = pointLightPositions[clamp(shadowLightIndex, 0, MAX_POINT_LIGHTS - 1)];
    shadowLightWorld = (viewToModelMatrix * vec4(shadowLight, 1.0)).xyz;
}
// ---- shared lighting setup: end ----

// ---- shadow coordinates: begin ----
// Where a view-space point meets the shadow maps: light 0's and light 1's map coordinates, inside
// [0, 1] where a map covers it, and the world offset from the cube's light. Each is affine in the
// point, so a vertex stage may work them out for its fragments to interpolate.
void shadowCoordinates(vec3 p, out vec3 cameraMap, out vec3 map, out vec3 fromCubeLight)
{
    cameraMap = (lightViewMatrix * vec4(p, 1.0)).xyz * 0.5 + 0.5;
    map = (lightMapViewMatrix * vec4(p, 1.0)).xyz * 0.5 + 0.5;
    fromCubeLight = (viewToModelMatrix * vec4(p, 1.0)).xyz - shadowLightWorld;
}
// ---- shadow coordinates: end ----

void main()
{
    vec4 eye = view * (model * vec4(position, 1.0));
    viewPosition = eye.xyz;
    viewNormal = mat3(normal) * (mat3(model) * vertexNormal);
    texCoord = vertexUv;
    setUpLighting();
    shadowCoordinates(viewPosition, cameraMapCoordinates, mapCoordinates, cubeLightOffset);
    gl_Position = projection * eye;
}
