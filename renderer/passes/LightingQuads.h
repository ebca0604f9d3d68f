// The lighting quad in three draws over the window's depth, cleared to 1.0 before them: a depth
// pre-pass lays down the geometry's depth and leaves the sky at 1.0; the lighting program then
// draws the quad at depth 1.0 with GL_GREATER (only where there is geometry) and the sky program
// with GL_EQUAL (only on the sky), so that neither shades the other's pixels. In view 7 the sky
// program covers the whole window (GL_GEQUAL) and the lighting program is not drawn. Afterwards
// the window holds the geometry's depth and 1.0 on the sky, and the depth state is back at
// GL_LESS with writes on.
#pragma once

#include "platform/gl/GlLoader.h"

struct LightingQuadPrograms {
    GLuint depth;
    GLuint lit;
    GLuint sky;
};

// The debug view that shows the sky boxes over the whole window.
constexpr int SKY_VIEW = 7;

// Each program's inputs must be set and the quad's six-vertex array bound; the program in use
// afterwards is the last one drawn.
void drawLightingQuads(const LightingQuadPrograms& programs, int debugView);
