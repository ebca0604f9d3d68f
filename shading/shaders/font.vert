#version 430 core
// Text quads arrive in clip space; the page coordinates pass through.

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 vertexUv;

out vec2 texCoord;

void main()
{
    texCoord = vertexUv;
    gl_Position = vec4(position, 1.0);
}
