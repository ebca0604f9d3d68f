// One dispatch of the occlusion blur over the fixed 1920 x 1080 target.
#include "renderer/programs/ComputeShader.h"

#include "renderer/passes/SsaoBlur.h"
#include "renderer/passes/SsaoPass.h"
#include "renderer/targets/GBuffer.h"
#include "renderer/textures/TextureBinding.h"
#include "renderer/textures/TextureUnits.h"

ComputeShader::ComputeShader() : Shader("computeShader", "")
{
    ssaoTextureLocation_ = uniform("ssaoTexture");
    blurredSsaoTextureLocation_ = uniform("blurredSSAOTexture");
}

void ComputeShader::dispatch(SsaoBlur& blur, SsaoPass& pass)
{
    glUseProgram(program());
    glUniform1i(ssaoTextureLocation_, BlurUnits::SOURCE);
    bindUnit(BlurUnits::SOURCE, GL_TEXTURE_2D, pass.texture());
    glUniform1i(blurredSsaoTextureLocation_, static_cast<GLint>(BlurUnits::OUTPUT_IMAGE));
    glBindImageTexture(BlurUnits::OUTPUT_IMAGE, blur.texture(), 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_R8);
    glDispatchCompute(blurGroupCount(GBUFFER_WIDTH), blurGroupCount(GBUFFER_HEIGHT), 1);
    // The lighting pass samples the stores in the same frame.
    glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT);
    glUseProgram(0);
}
