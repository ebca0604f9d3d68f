/*
 * Builds a depth-only program on a geometry program's vertex stage and, per model, makes it
 * current with that model's own model, view and projection matrices.
 */
#include "renderer/passes/DepthPrepass.h"

#include "renderer/drawables/Model.h"
#include "renderer/drawables/WaterPlane.h"
#include "renderer/programs/MatrixUniforms.h"

DepthPrepass::DepthPrepass(const std::string& vertexName) : Shader(vertexName, "depthOnly")
{
    modelLocation_ = uniform("model");
    viewLocation_ = uniform("view");
    projectionLocation_ = uniform("projection");
    // The water constants are set once here through glProgramUniform, so use() neither binds the
    // program for them nor uploads them per model.
    glProgramUniform1f(program(), uniform("waterLevel"), WATER_LEVEL);
    glProgramUniform1f(program(), uniform("waterHalfSize"), WATER_HALF_SIZE);
}

void DepthPrepass::use(Model& model) const
{
    glUseProgram(program());
    uploadMatrix(modelLocation_, model.modelMatrix());
    uploadMatrix(viewLocation_, model.transform().view());
    uploadMatrix(projectionLocation_, model.transform().projection());
}
