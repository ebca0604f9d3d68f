#version 430 core
// Depth pre-pass of the lighting quad (with deferredShader.vert): the window depth that the camera
// projection gives the G-buffer's geometry; the sky keeps the cleared 1.0. The lit and sky draws
// that follow test against it, so that each shades only its own pixels.

flat in vec2 depthTerms;

uniform sampler2D diffuseTexture;
uniform sampler2D positionTexture;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    if (texelFetch(diffuseTexture, pixel, 0).a < 0.5) {
        discard;
    }
    float viewZ = texelFetch(positionTexture, pixel, 0).z;
    float ndc = (depthTerms.x * viewZ + depthTerms.y) / -viewZ;
    gl_FragDepth = ndc * 0.5 + 0.5;
}
