#version 430 core
// The effect quad as the water plane: view-space position and plane coordinates in world units.

layout(location = 0) in vec3 corner;

uniform mat4 mv;
uniform mat4 p;

out vec3 viewPosition;
out vec2 surface;

// "mv" scales the unit quad to world size; the quad's own x and y then count in world units.
void main()
{
    vec4 eye = mv * vec4(corner, 1.0);
    viewPosition = eye.xyz;
    surface = corner.xy * length(mv[0].xyz);
    gl_Position = p * eye;
}
