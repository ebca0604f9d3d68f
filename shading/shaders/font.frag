#version 430 core
// Glyph coverage from the font page, drawn blended in a warm white.

in vec2 texCoord;

uniform sampler2D tex;

layout(location = 0) out vec4 colour;

const vec3 TEXT_COLOUR = vec3(1.0, 0.97, 0.9);

void main()
{
    vec4 page = texture(tex, texCoord);
    // Coverage works for white glyphs in the alpha channel and for grey glyphs on opaque black.
    float coverage = page.a * max(page.r, max(page.g, page.b));
    colour = vec4(TEXT_COLOUR, coverage);
}
