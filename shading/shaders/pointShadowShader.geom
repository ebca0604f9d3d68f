#version 430 core
// Routes each triangle to all six cube faces in one draw: invocation i renders layer i. A triangle
// that lies wholly beyond one plane of a face's frustum would be clipped away, so it is not sent.

layout(triangles, invocations = 6) in;
layout(triangle_strip, max_vertices = 3) out;

uniform mat4 shadowMatrices[6];

in vec3 vertexLightOffset[];
out vec3 lightOffset;

// Whether the three clip-space corners all lie beyond the same plane of the clip volume.
bool beyondOnePlane(vec4 a, vec4 b, vec4 c)
{
    bvec3 low = lessThan(max(max(a.xyz + a.w, b.xyz + b.w), c.xyz + c.w), vec3(0.0));
    bvec3 high = greaterThan(min(min(a.xyz - a.w, b.xyz - b.w), c.xyz - c.w), vec3(0.0));
    return any(low) || any(high);
}

void main()
{
    mat4 face = shadowMatrices[gl_InvocationID];
    vec4 clip[3] = vec4[3](face * gl_in[0].gl_Position, face * gl_in[1].gl_Position, face * gl_in[2].gl_Position);
    if (beyondOnePlane(clip[0], clip[1], clip[2])) {
        return;
    }
    for (int corner = 0; corner < 3; ++corner) {
        lightOffset = vertexLightOffset[corner];
        gl_Layer = gl_InvocationID;
        gl_Position = clip[corner];
        EmitVertex();
    }
    EndPrimitive();
}
