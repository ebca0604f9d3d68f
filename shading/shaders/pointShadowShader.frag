#version 430 core
// Stores the distance to the light over the far plane, the value the lighting programs compare.

in vec3 worldPosition;

uniform vec3 lightPos;
uniform float farPlane;

void main()
{
    gl_FragDepth = distance(worldPosition, lightPos) / farPlane;
}
