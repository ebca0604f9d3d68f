#version 430 core
// Terrain into the G-buffer; also hands world position and normal on for the ground blend.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec2 vertexUv;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 normal;

out vec3 viewPosition;
out vec3 viewNormal;
out vec3 worldPosition;
out vec3 worldNormal;

void main()
{
    vec4 world = model * vec4(position, 1.0);
    vec4 eye = view * world;
    worldPosition = world.xyz;
    // The terrain's model matrix is a uniform scale, so mat3(model) keeps normals' directions.
    worldNormal = mat3(model) * vertexNormal;
    viewPosition = eye.xyz;
    viewNormal = mat3(normal) * worldNormal;
    gl_Position = projection * eye;
}
