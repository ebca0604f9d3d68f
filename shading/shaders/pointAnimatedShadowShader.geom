#version 430 core
// Routes each triangle to all six cube faces in one draw: invocation i renders layer i.

layout(triangles, invocations = 6) in;
layout(triangle_strip, max_vertices = 3) out;

uniform mat4 shadowMatrices[6];

out vec3 worldPosition;

void main()
{
    for (int corner = 0; corner < 3; ++corner) {
        worldPosition = gl_in[corner].gl_Position.xyz;
        gl_Layer = gl_InvocationID;
        gl_Position = shadowMatrices[gl_InvocationID] * gl_in[corner].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
