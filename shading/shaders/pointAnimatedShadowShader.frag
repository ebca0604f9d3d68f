#version 430 core
// Stores the distance to the light over the far plane, the value the lighting programs compare.

in vec3 lightOffset;

void main()
{
    gl_FragDepth = length(lightOffset);
}
