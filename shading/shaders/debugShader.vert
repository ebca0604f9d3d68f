#version 430 core
// Line and point overlays in clip space; nothing draws with it.

layout(location = 0) in vec3 position;

void main()
{
    gl_Position = vec4(position, 1.0);
}
