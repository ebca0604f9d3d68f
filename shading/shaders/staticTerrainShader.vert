#version 430 core
// Terrain into the G-buffer; also hands world position and normal on for the ground blend, and
// clips the ground that the water hides.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec2 vertexUv;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 normal;
uniform float waterLevel;
uniform float waterHalfSize;

// Ground this far under the water plane is clipped when the water hides it; the margin keeps the
// water's own depth test, not the clip, deciding at the waterline.
const float HIDDEN_DEPTH = 0.01;

out vec3 viewPosition;
out vec3 viewNormal;
out vec3 worldPosition;
out vec3 worldNormal;

invariant gl_Position;

void main()
{
    vec4 world = model * vec4(position, 1.0);
    vec4 eye = view * world;
    worldPosition = world.xyz;
    // The terrain's model matrix is a uniform scale, so mat3(model) keeps normals' directions.
    worldNormal = mat3(model) * vertexNormal;
    viewPosition = eye.xyz;
    viewNormal = mat3(normal) * worldNormal;
    // Seen from above the water and over its square, every ray to the terrain (which lies inside
    // the square) that reaches under the plane crosses the water first: the water draws over it.
    vec3 camera = inverse(view)[3].xyz;
    bool overWater = camera.y > waterLevel && max(abs(camera.x), abs(camera.z)) < waterHalfSize;
    gl_ClipDistance[0] = overWater ? world.y - (waterLevel - HIDDEN_DEPTH) : 1.0;
    gl_Position = projection * eye;
}
