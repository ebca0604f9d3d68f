#version 430 core
// World positions of skinned models for the cube-map depth pass, and their offsets from the light
// over the far plane, as in pointShadowShader.vert.

layout(location = 0) in vec3 position;
layout(location = 1) in ivec4 boneIndices;
layout(location = 2) in vec4 boneWeights;

uniform mat4 model;
uniform vec3 lightPos;
uniform float farPlane;

out vec3 vertexLightOffset;

// ---- shared skinning: begin ----
const int MAX_BONES = 64;
uniform mat4 bones[MAX_BONES];

vec4 skinned(vec3 p)
{
    float total = boneWeights.x + boneWeights.y + boneWeights.z + boneWeights.w;
    if (total <= 0.0) {
        return vec4(p, 1.0);
    }
    ivec4 index = clamp(boneIndices, ivec4(0), ivec4(MAX_BONES - 1));
    mat4 skin = bones[index.x] * boneWeights.x + bones[index.y] * boneWeights.y
              + bones[index.z] * boneWeights.z + bones[index.w] * boneWeights.w;
    return skin * vec4(p, 1.0) / total;
}
// ---- shared skinning: end ----

void main()
{
    gl_Position = model * skinned(position);
    vertexLightOffset = (gl_Position.xyz - lightPos) / farPlane;
}
