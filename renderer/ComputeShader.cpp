// One dispatch of the occlusion blur over the fixed 1920 x 1080 target.
#include "renderer/ComputeShader.h"

#include "renderer/GBuffer.h"
#include "renderer/SsaoBlur.h"
#include "renderer/SsaoPass.h"

namespace {

constexpr GLint SOURCE_UNIT = 0;
constexpr GLuint OUTPUT_IMAGE_UNIT = 1;

} // namespace

ComputeShader::ComputeShader() : Shader("computeShader", "")
{
    ssaoTextureLocation_ = uniform("ssaoTexture");
    blurredSsaoTextureLocation_ = uniform("blurredSSAOTexture");
}

void ComputeShader::dispatch(SsaoBlur& blur, SsaoPass& pass)
{
    glUseProgram(program());
    glUniform1i(ssaoTextureLocation_, SOURCE_UNIT);
    glActiveTexture(GL_TEXTURE0 + SOURCE_UNIT);
    glBindTexture(GL_TEXTURE_2D, pass.texture());
    glUniform1i(blurredSsaoTextureLocation_, static_cast<GLint>(OUTPUT_IMAGE_UNIT));
    glBindImageTexture(OUTPUT_IMAGE_UNIT, blur.texture(), 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_R8);
    glDispatchCompute(blurGroupCount(GBUFFER_WIDTH), blurGroupCount(GBUFFER_HEIGHT), 1);
    // The lighting pass samples the stores in the same frame.
    glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT);
    glUseProgram(0);
}
