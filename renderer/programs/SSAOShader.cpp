// Uniforms, units and the full-screen strip of the ambient-occlusion program.
#include "renderer/programs/SSAOShader.h"

#include <array>
#include <vector>

#include "app/ViewManager.h"
#include "renderer/passes/SsaoPass.h"
#include "renderer/programs/MatrixUniforms.h"
#include "renderer/targets/GBuffer.h"
#include "renderer/textures/TextureBinding.h"
#include "renderer/textures/TextureUnits.h"

namespace {

// Places in the G-buffer's texture list.
constexpr std::size_t GBUFFER_NORMAL = 1;
constexpr std::size_t GBUFFER_POSITION = 2;

} // namespace

// An empty fragment name reads both stages from ssaoShader. The empty vertex array exists because
// a core-profile draw needs one bound even without attributes.
SSAOShader::SSAOShader() : Shader("ssaoShader", "")
{
    positionTextureLocation_ = uniform("positionTexture");
    normalTextureLocation_ = uniform("normalTexture");
    noiseTextureLocation_ = uniform("noiseTexture");
    kernelLocation_ = uniform("kernel");
    projectionLocation_ = uniform("projection");
    glGenVertexArrays(1, &vertexArray_);
}

void SSAOShader::draw(SsaoPass& pass, GBuffer& gBuffer, ViewManager& camera)
{
    glUseProgram(program());
    glBindVertexArray(vertexArray_);
    uploadMatrix(projectionLocation_, camera.projection());

    // Only x, y and z of each sample are packed; sample j fills places 3j to 3j+2, e.g. sample 2
    // fills 6, 7 and 8.
    std::array<float, 3 * SSAO_KERNEL_SIZE> kernel;
    for (std::size_t j = 0; j < pass.kernel().size(); ++j) {
        const Vector4& sample = pass.kernel()[j];
        kernel[3 * j + 0] = sample.x();
        kernel[3 * j + 1] = sample.y();
        kernel[3 * j + 2] = sample.z();
    }
    glUniform3fv(kernelLocation_, SSAO_KERNEL_SIZE, kernel.data());

    // Index 2 of the G-buffer list is the position target and index 1 the normal target.
    const std::vector<GLuint> textures = gBuffer.textures();
    glUniform1i(positionTextureLocation_, OcclusionUnits::POSITION);
    bindUnit(OcclusionUnits::POSITION, GL_TEXTURE_2D, textures[GBUFFER_POSITION]);
    glUniform1i(normalTextureLocation_, OcclusionUnits::NORMAL);
    bindUnit(OcclusionUnits::NORMAL, GL_TEXTURE_2D, textures[GBUFFER_NORMAL]);
    glUniform1i(noiseTextureLocation_, OcclusionUnits::NOISE);
    bindUnit(OcclusionUnits::NOISE, GL_TEXTURE_2D, pass.noiseTexture());

    // A strip of four vertices makes two triangles, 0-1-2 and 1-2-3.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Clears only the 2D target of the active unit.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}
