#version 430 core
// World positions for the cube-map depth pass; the geometry stage projects them per face. The
// offset from the light over the far plane is affine in the position, so the fragments may
// interpolate it and need only its length.

layout(location = 0) in vec3 position;

uniform mat4 model;
uniform vec3 lightPos;
uniform float farPlane;

out vec3 vertexLightOffset;

void main()
{
    gl_Position = model * vec4(position, 1.0);
    vertexLightOffset = (gl_Position.xyz - lightPos) / farPlane;
}
