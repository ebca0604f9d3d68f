/*
 * Supplies light fixtures for GL tests: it writes the fire program's stage files, builds transform
 * blocks from three matrices, and allocates lights on the heap.
 */
#include "tests/gl/LightFixtures.h"

namespace {

// Every uniform feeds gl_Position or tint. A uniform the stage never used could be dropped by the
// compiler, and then its location could not be queried.
const char* const FIRE_VERTEX = "#version 430 core\n"
                                "layout(location = 0) in vec3 position;\n"
                                "uniform float time;\n"
                                "uniform float farPlane;\n"
                                "uniform int fireType;\n"
                                "uniform vec3 fireColor;\n"
                                "uniform mat4 mv, p, inverseViewNoTrans;\n"
                                "out vec4 tint;\n"
                                "void main() {\n"
                                "    gl_Position = p * mv * inverseViewNoTrans * vec4(position, 1.0);\n"
                                "    tint = vec4(fireColor, time + farPlane + float(fireType));\n"
                                "}\n";
const char* const FIRE_FRAGMENT = "#version 430 core\n"
                                  "in vec4 tint;\n"
                                  "out vec4 colour;\n"
                                  "void main() { colour = tint; }\n";

} // namespace

void writeFireProgram(const ProgramFolder& folder)
{
    folder.writeStage("fireShader", "vert", FIRE_VERTEX);
    folder.writeStage("fireShader", "frag", FIRE_FRAGMENT);
}

TransformBlock lightBlock(const Matrix& model, const Matrix& view, const Matrix& projection)
{
    TransformBlock block;
    block.setModel(model);
    block.setView(view);
    block.setProjection(projection);
    return block;
}

// Returns a raw pointer that nothing here deletes. Each light registers with the given
// broadcaster.
ProbedLight* newLight(ViewBroadcaster* broadcaster, TransformBlock block, int type, int mode, Vector4 colour,
    bool castsShadow)
{
    return new ProbedLight(broadcaster, block, type, mode, colour, castsShadow);
}
