#version 430 core
// Depth of the cut-out shapes of alpha-textured model parts, drawn before they are lit so that
// the forward program lights only the texels in front; shared by the plain and instanced programs.

in vec2 texCoord;

uniform sampler2D textureMap;

void main()
{
    // The forward program draws no shape of its own: this is the cut-out.
    if (texture(textureMap, texCoord).a < 0.5) {
        discard;
    }
}
