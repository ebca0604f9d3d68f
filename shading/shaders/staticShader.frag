#version 430 core
// Opaque model surfaces into the G-buffer, from one texture or from a layered set.

in vec3 viewPosition;
in vec3 viewNormal;
in vec2 texCoord;

uniform int isLayeredTexture;
layout(binding = 0) uniform sampler2D textureMap;
// The first layer has no "tex0" uniform on purpose: a program with an active "tex0" gets the
// terrain's dirt image bound over its own texture on unit 0 for every plain entry.
layout(binding = 1) uniform sampler2D firstLayer;
layout(binding = 2) uniform sampler2D tex1;
layout(binding = 3) uniform sampler2D tex2;
layout(binding = 4) uniform sampler2D tex3;
layout(binding = 5) uniform sampler2D alphatex0;

layout(location = 0) out vec4 gDiffuse;
layout(location = 1) out vec3 gNormal;
layout(location = 2) out vec3 gPosition;

// The mask's red, green and blue weigh the first three layers; its alpha is one minus the weight
// of the fourth, so an opaque mask (a set of four) never reads unit 4.
vec3 layeredAlbedo()
{
    vec4 mask = texture(alphatex0, texCoord);
    vec4 weights = vec4(mask.rgb, 1.0 - mask.a);
    float total = weights.x + weights.y + weights.z + weights.w;
    vec3 first = texture(firstLayer, texCoord).rgb;
    if (total < 1e-4) {
        return first;
    }
    vec3 sum = first * weights.x
             + texture(tex1, texCoord).rgb * weights.y
             + texture(tex2, texCoord).rgb * weights.z
             + texture(tex3, texCoord).rgb * weights.w;
    return sum / total;
}

void main()
{
    vec3 albedo = isLayeredTexture != 0 ? layeredAlbedo() : texture(textureMap, texCoord).rgb;
    gDiffuse = vec4(albedo, 1.0);
    gNormal = normalize(viewNormal);
    gPosition = viewPosition;
}
