#version 430 core
// Full-screen quad from a four-vertex triangle strip without attributes, at the far depth 1.0:
// tested GL_GREATER against the G-buffer's depth, it covers only the pixels that hold geometry.

out vec2 uv;

void main()
{
    uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(uv * 2.0 - 1.0, 1.0, 1.0);
}
