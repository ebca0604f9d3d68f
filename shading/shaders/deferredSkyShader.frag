#version 430 core
// The sky of the lighting quad (with deferredShader.vert): the day and night sky boxes blended by
// the sun's height along the world view ray. Drawn where the depth pre-pass left the sky, and over
// the whole window in view 7; the debug views 1 to 6 show the sky black.

in vec3 worldRay;
flat in float daylight;

uniform samplerCube skyboxDayTexture;
uniform samplerCube skyboxNightTexture;
uniform int views;

layout(location = 0) out vec4 colour;

void main()
{
    vec3 ray = normalize(worldRay);
    vec3 sky = mix(texture(skyboxNightTexture, ray).rgb, texture(skyboxDayTexture, ray).rgb, daylight);
    colour = vec4(views == 0 || views == 7 ? sky : vec3(0.0), 1.0);
}
