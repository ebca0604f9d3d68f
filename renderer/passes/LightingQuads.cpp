// The three draws of the lighting quad and the depth state around them.
#include "renderer/passes/LightingQuads.h"

namespace {

void drawQuad(GLuint program)
{
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

} // namespace

void drawLightingQuads(const LightingQuadPrograms& programs, int debugView)
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawQuad(programs.depth);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    if (debugView != SKY_VIEW) {
        glDepthFunc(GL_GREATER);
        drawQuad(programs.lit);
    }
    glDepthFunc(debugView == SKY_VIEW ? GL_GEQUAL : GL_EQUAL);
    drawQuad(programs.sky);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}
