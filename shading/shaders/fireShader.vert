#version 430 core
// Camera-facing flame billboard at the light: the camera's rotation is undone before "mv".

layout(location = 0) in vec3 corner;

uniform mat4 mv;
uniform mat4 p;
uniform mat4 inverseViewNoTrans;

out vec2 flameUv;

// Flames keep a camp-fire size whatever the quad's scale: a 0.1 quad would not read at a distance
// and a 2 x 2 one would hide the hill behind it.
const float MIN_HALF_WIDTH = 0.18;
const float MAX_HALF_WIDTH = 0.3;
// The flame is taller than wide; its base sits at the light.
const float HEIGHT_PER_WIDTH = 1.5;

void main()
{
    float quadScale = max(length(mv[0].xyz), 1e-6);
    float resize = clamp(quadScale, MIN_HALF_WIDTH, MAX_HALF_WIDTH) / quadScale;
    vec3 local = vec3(corner.x, (corner.y + 1.0) * HEIGHT_PER_WIDTH - 0.3, 0.0) * resize;
    flameUv = vec2(corner.x, corner.y * 0.5 + 0.5);
    gl_Position = p * (mv * (inverseViewNoTrans * vec4(local, 1.0)));
}
