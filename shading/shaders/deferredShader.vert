#version 430 core
// Full-screen lighting quad: sky rays and the camera's depth terms, derived once per vertex. The
// quad lies at the far depth 1.0: over the depth that deferredDepthShader.frag lays down, GL_GREATER
// keeps a draw to the geometry and GL_EQUAL to the sky.

layout(location = 0) in vec3 corner;

uniform mat4 inverseProjection;
uniform mat4 inverseView;

out vec3 worldRay;
// (a, b) of the camera projection's depth row: clip z = a * z + b, clip w = -z.
flat out vec2 depthTerms;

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

void main()
{
    // Points on the far plane interpolate linearly across the screen, so the ray can be per vertex.
    vec4 farPoint = inverseProjection * vec4(corner.xy, 1.0, 1.0);
    worldRay = mat3(inverseView) * (farPoint.xyz / farPoint.w);
    depthTerms = vec2(inverseProjection[3][3], 1.0) / inverseProjection[2][3];
    setUpLighting();
    gl_Position = vec4(corner.xy, 1.0, 1.0);
}
