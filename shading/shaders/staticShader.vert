#version 430 core
// Opaque model surfaces into the G-buffer: view-space position and normal, texture coordinate.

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

void main()
{
    vec4 eye = view * (model * vec4(position, 1.0));
    viewPosition = eye.xyz;
    viewNormal = mat3(normal) * (mat3(model) * vertexNormal);
    texCoord = vertexUv;
    gl_Position = projection * eye;
}
