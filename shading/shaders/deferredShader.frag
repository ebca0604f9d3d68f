#version 430 core
// Lights the G-buffer's geometry into the window, or shows it in one of the debug views 1 to 6.
// Drawn only where the depth pre-pass found geometry (deferredDepthShader.frag); the sky draw
// (deferredSkyShader.frag) fills the rest and the whole window in view 7.

uniform sampler2D diffuseTexture;
uniform sampler2D normalTexture;
uniform sampler2D positionTexture;
uniform sampler2D ssaoTexture;
uniform int views;

layout(location = 0) out vec4 colour;

// ---- shared lighting: begin ----
// Sun, moon, ambient and point lights with their shadows, for a surface given in view space.
const int MAX_POINT_LIGHTS = 4;

uniform sampler2D cameraDepthTexture;
uniform sampler2D mapDepthTexture;
uniform samplerCube depthMap;
uniform mat4 lightViewMatrix;
uniform mat4 lightMapViewMatrix;
uniform mat4 viewToModelMatrix;
uniform int numPointLights;
uniform vec3 pointLightPositions[MAX_POINT_LIGHTS];
uniform vec3 pointLightColors[MAX_POINT_LIGHTS];
uniform float pointLightRanges[MAX_POINT_LIGHTS];
// Place in the point-light arrays of the light whose cube "depthMap" holds; -1: none.
uniform int shadowLightIndex;

flat in vec3 sunTravel;
flat in vec3 sunColour;
flat in float moonStrength;
flat in float daylight;
flat in vec2 shadowDepthPerUnit;
flat in vec2 shadowTexelWorld;
flat in vec3 shadowLightWorld;

const vec3 MOON_COLOUR = vec3(0.2, 0.25, 0.4);
const vec3 DAY_AMBIENT = vec3(0.3, 0.33, 0.38);
const vec3 NIGHT_AMBIENT = vec3(0.08, 0.09, 0.14);
// Point lights fade as 1 / (1 + k d^2): a fire lights the ground a few units around it.
const float POINT_FALLOFF = 1.5;
const float CUBE_BIAS = 0.003;

struct PointLight {
    vec3 position; // view space
    vec3 colour;
    float range;
    float inverseRangeSquared;
};

struct Lighting {
    vec3 colour;
    vec2 mapShadows; // light 0's map, light 1's map: 1 lit, 0 shadowed
    vec3 pointLight;
};

// Orthographic map lookup with a 2 x 2 comparison; outside the map is lit. The bias grows with
// the slope towards the light and with the map's texel size, against acne at grazing sunlight.
float mapShadow(sampler2D map, float depthScale, float texel, vec3 s, float cosine)
{
    if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) {
        return 1.0;
    }
    float c = max(cosine, 0.05);
    float slope = min(sqrt(1.0 - c * c) / c, 10.0);
    float bias = depthScale * (0.01 + 1.5 * texel * (1.0 + slope));
    vec4 stored = textureGather(map, s.xy);
    return dot(step(vec4(s.z - bias), stored), vec4(0.25));
}

// Light 0's and light 1's map factors: 1 lit, 0 shadowed.
vec2 mapShadows(vec3 cameraMap, vec3 map, float sunCosine)
{
    return vec2(
        mapShadow(cameraDepthTexture, shadowDepthPerUnit.x, shadowTexelWorld.x, cameraMap, sunCosine),
        mapShadow(mapDepthTexture, shadowDepthPerUnit.y, shadowTexelWorld.y, map, sunCosine));
}

// The cube stores distance / range per direction from its light.
float cubeShadow(vec3 fromLight, float range)
{
    float stored = texture(depthMap, fromLight).r;
    return length(fromLight) / range <= stored + CUBE_BIAS ? 1.0 : 0.0;
}

// Point light i, 0 <= i < MAX_POINT_LIGHTS.
PointLight pointLight(int i)
{
    float range = max(pointLightRanges[i], 1e-4);
    return PointLight(pointLightPositions[i], pointLightColors[i], range, 1.0 / (range * range));
}

// The shadow light's share is kept apart so that its cube is read once, not once per light.
// The loop runs over every place of the arrays, so that it unrolls and each light's uniforms are
// read once for all pixels (indexed by a loop variable, llvmpipe reads them lane by lane); the
// places from numPointLights on add nothing.
vec3 pointLighting(vec3 p, vec3 n, vec3 fromCubeLight)
{
    vec3 unshadowed = vec3(0.0);
    vec3 shadowed = vec3(0.0);
    float shadowRange = 1.0;
    for (int i = 0; i < MAX_POINT_LIGHTS; ++i) {
        PointLight light = pointLight(i);
        vec3 toLight = light.position - p;
        float d2 = dot(toLight, toLight);
        float r2 = d2 * light.inverseRangeSquared;
        float edge = clamp(1.0 - r2 * r2, 0.0, 1.0);
        // The cosine's division by the distance and the attenuation, in one division.
        float lit = max(dot(n, toLight), 0.0) * edge * edge / (max(sqrt(d2), 1e-4) * (1.0 + POINT_FALLOFF * d2));
        vec3 share = i < numPointLights ? light.colour * lit : vec3(0.0);
        if (i == shadowLightIndex) {
            shadowed = share;
            shadowRange = light.range;
        } else {
            unshadowed += share;
        }
    }
    return unshadowed + shadowed * cubeShadow(fromCubeLight, shadowRange);
}

// The three shadow inputs are those of shadowCoordinates at p.
Lighting lightSurface(vec3 albedo, vec3 p, vec3 n, float occlusion, vec3 cameraMap, vec3 map, vec3 fromCubeLight)
{
    float sunCosine = dot(n, -sunTravel);
    vec2 shadows = mapShadows(cameraMap, map, sunCosine);
    float sun = max(sunCosine, 0.0) * min(shadows.x, shadows.y);
    float moon = moonStrength * max(dot(n, sunTravel), 0.0);
    vec3 points = pointLighting(p, n, fromCubeLight);
    vec3 ambient = mix(NIGHT_AMBIENT, DAY_AMBIENT, daylight) * occlusion;
    vec3 irradiance = ambient + sunColour * sun + MOON_COLOUR * moon + points;
    return Lighting(albedo * irradiance, shadows, points);
}
// ---- shared lighting: end ----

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
    // The viewport has the G-buffer's size, whatever the window's, so the pixel is the texel: no
    // filtering needed.
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 diffuse = texelFetch(diffuseTexture, pixel, 0);
    vec3 p = texelFetch(positionTexture, pixel, 0).xyz;
    vec3 n = normalize(texelFetch(normalTexture, pixel, 0).xyz);
    // The occlusion has the G-buffer's size (its target borrows the G-buffer's depth), so the
    // nearest texel at the pixel's centre is the pixel's own.
    float occlusion = texture(ssaoTexture, gl_FragCoord.xy / vec2(textureSize(diffuseTexture, 0))).r;
    vec3 cameraMap, map, fromCubeLight;
    shadowCoordinates(p, cameraMap, map, fromCubeLight);
    Lighting lit = lightSurface(diffuse.rgb, p, n, occlusion, cameraMap, map, fromCubeLight);
    vec3 shown;
    switch (views) {
    case 1: shown = diffuse.rgb; break;
    case 2: shown = n * 0.5 + 0.5; break;
    case 3: shown = clamp(abs(p) * 0.05, 0.0, 1.0); break;
    case 4: shown = vec3(occlusion); break;
    case 5: shown = vec3(lit.mapShadows, 0.0); break;
    case 6: shown = lit.pointLight; break;
    default: shown = lit.colour; break;
    }
    colour = vec4(shown, 1.0);
}
