#version 430 core
// Camera-facing flame billboard at the light: the camera's rotation is undone before "mv".

layout(location = 0) in vec3 corner;

uniform mat4 mv;
uniform mat4 p;
uniform mat4 inverseViewNoTrans;

out vec2 flameUv;

// Half width in world units below which a flame is enlarged, so a camp fire reads at a distance.
const float MIN_HALF_WIDTH = 0.2;
// The flame is taller than wide; its base sits at the light.
const float HEIGHT_PER_WIDTH = 1.5;

void main()
{
    float quadScale = length(mv[0].xyz);
    float enlarge = max(1.0, MIN_HALF_WIDTH / max(quadScale, 1e-6));
    vec3 local = vec3(corner.x, (corner.y + 1.0) * HEIGHT_PER_WIDTH - 0.3, 0.0) * enlarge;
    flameUv = vec2(corner.x, corner.y * 0.5 + 0.5);
    gl_Position = p * (mv * (inverseViewNoTrans * vec4(local, 1.0)));
}
